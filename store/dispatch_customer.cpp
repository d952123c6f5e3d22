// The LAN dispatch entries of the customers and gifts operations.
#include "store/customer_operations.h"
#include "store/dispatch_table.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_customer_operations, VAROKAN_CUSTOMER_OPERATIONS)

}  // namespace varokan::ops
