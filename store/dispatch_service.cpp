// The LAN dispatch entries of the backups and service tools operations.
#include "store/dispatch_table.h"
#include "store/service_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_service_operations, VAROKAN_SERVICE_OPERATIONS)

}  // namespace varokan::ops
