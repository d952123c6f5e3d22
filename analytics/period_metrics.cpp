// A period's sales, receipts, profit, markup and refunds, and the percentage change of two
// figures.
#include "store/data_store.h"
#include "analytics/analysis_sql.h"
#include "analytics/smart_reports.h"

namespace varokan::analytics {

using smart::_between;
using smart::_q;

namespace {

// The first row's cells of a one-row query, an absent sum counting 0.
std::vector<double> sums(DataStore& st, const std::string& sql, const Params& args) {
    // No row gives an empty vector, so the callers' at() throws std::out_of_range instead of
    // reading past the end.
    std::vector<double> out;
    const std::vector<SmartRow> rows = _q(st, sql, args);
    if (rows.empty()) return out;
    for (const Record& cell : rows.front()) out.push_back(number_of(cell));
    return out;
}

}  // namespace

// Sales and lines are dated by created_at but refunds by refunded_at. A sale made in March and
// refunded in April counts in April's refunds and in neither month's sales, since its status is no
// longer 'completed'.
PeriodMetrics _metrics(DataStore& st, const std::optional<Day>& s, const std::optional<Day>& e) {
    PeriodMetrics m;
    Params a1;
    const std::string w1 = _between("s.created_at", s, e, a1);
    const auto head = sums(
        st, "SELECT COUNT(*), SUM(s.total) FROM sales s WHERE s.status = 'completed'" + w1, a1);
    m.checks = static_cast<long long>(head.at(0));
    m.sales = head.at(1);
    Params a2;
    const std::string w2 = _between("s.created_at", s, e, a2);
    const auto lines = sums(st,
                            std::string("SELECT SUM(") + smart::REV + "), SUM(" + smart::COST +
                                ") FROM " + SALES_FIRST + " WHERE s.status = 'completed'" + w2,
                            a2);
    const double revenue = lines.at(0), cost = lines.at(1);
    m.profit = revenue - cost;
    // Markup is measured on cost, not on revenue: revenue 150 over cost 100 gives 50. A period
    // without cost gives 0 instead of a division by zero.
    m.markup = cost > 0 ? (revenue - cost) / cost * 100 : 0;
    Params a3;
    const std::string w3 = _between("s.refunded_at", s, e, a3);
    m.refunds =
        sums(st, "SELECT SUM(s.total) FROM sales s WHERE s.status = 'refunded'" + w3, a3).at(0);
    return m;
}

std::optional<double> _pct(double a, const std::optional<double>& b) {
    // No base or a zero base has no percentage, so the caller gets none rather than infinity; 120
    // against 100 gives 20.
    if (!b || *b == 0) return std::nullopt;
    return (a - *b) / *b * 100;
}

}  // namespace varokan::analytics
