// The LAN dispatch entries of the sales and pricing operations.
#include "store/dispatch_table.h"
#include "store/sales_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_sales_operations, VAROKAN_SALES_OPERATIONS)

}  // namespace varokan::ops
