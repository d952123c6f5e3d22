// The LAN dispatch entries of the shifts and cash operations.
#include "store/dispatch_table.h"
#include "store/shift_cash_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_shift_cash_operations, VAROKAN_SHIFT_CASH_OPERATIONS)

}  // namespace varokan::ops
