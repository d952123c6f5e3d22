// What the dashboard's figures share with their tests: a guarded net sum, for a figure that
// is shown as unread rather than as a false zero when it cannot be computed.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"
#include "store/report_periods.h"

namespace varokan {

// The sales of the period net of later refunds (the sum of their totals), rounded as money;
// null when it cannot be read, and the failure is logged under `what`.
Record net_sales_or_unread(Database& db, const ReportBounds& a, const std::string& what);

}  // namespace varokan
