// The LAN dispatch entries of the suppliers and goods documents operations.
#include "store/dispatch_table.h"
#include "store/supplier_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_supplier_operations, VAROKAN_SUPPLIER_OPERATIONS)

}  // namespace varokan::ops
