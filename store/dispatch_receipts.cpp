// The LAN dispatch entries of the goods receipt operations.
#include "store/dispatch_table.h"
#include "store/receipt_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_receipt_operations, VAROKAN_RECEIPT_OPERATIONS)

}  // namespace varokan::ops
