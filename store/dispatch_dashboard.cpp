// The LAN dispatch entries of the dashboard operations.
#include "store/dashboard_operations.h"
#include "store/dispatch_table.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_dashboard_operations, VAROKAN_DASHBOARD_OPERATIONS)

}  // namespace varokan::ops
