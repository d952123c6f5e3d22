// The LAN dispatch entries of the phone till's devices and PINs.
#include "store/dispatch_table.h"
#include "store/mobile_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_mobile_operations, VAROKAN_MOBILE_OPERATIONS)

}  // namespace varokan::ops
