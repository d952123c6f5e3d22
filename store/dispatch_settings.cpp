// The LAN dispatch entries of the settings and meta operations.
#include "store/dispatch_table.h"
#include "store/settings_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_settings_operations, VAROKAN_SETTINGS_OPERATIONS)

}  // namespace varokan::ops
