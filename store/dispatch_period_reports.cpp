// The LAN dispatch entries of the period reports.
#include "store/dispatch_table.h"
#include "store/period_report_operations.h"

namespace varokan::ops {

VAROKAN_DISPATCH_AREA(add_period_report_operations, VAROKAN_PERIOD_REPORT_OPERATIONS)

}  // namespace varokan::ops
