// The LAN dispatch entries of the users and audit operations.
#include "store/dispatch_table.h"
#include "store/user_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_user_operations, VAROKAN_USER_OPERATIONS)

}  // namespace varokan::ops
