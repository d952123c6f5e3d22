/*
 * Formats two percentage cells: markup first derives cost as revenue less profit, then goes
 * through the share formatter, so both round alike.
 */
#include "app/screens/reports/report_percents.h"

#include <cstdio>

namespace varokan::app {

std::string report_pct(double a, double b) {
    if (b == 0) return "—";
    char out[64];
    std::snprintf(out, sizeof out, "%.1f%%", a / b * 100);
    return out;
}

std::string report_markup(double revenue, double profit) {
    const double cost = revenue - profit;
    return cost > 0 ? report_pct(profit, cost) : "—";
}

}  // namespace varokan::app
