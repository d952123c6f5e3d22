// The percent cells of the reports screen's tables: a share of a total and the markup on
// purchase cost, the cost being turnover less profit. Pure functions; any thread.
#pragma once

#include <string>

namespace varokan::app {

// `a` as a percentage of `b`, one decimal and a point, then "%" ("25.0%", "-12.5%"); "—" when
// `b` is zero.
std::string report_pct(double a, double b);

// The markup of a row with `revenue` and `profit`: report_pct(profit, revenue − profit) while
// that cost is above zero, else "—" (goods sold with no purchase cost).
std::string report_markup(double revenue, double profit);

}  // namespace varokan::app
