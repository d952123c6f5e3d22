// The period summary, the sales by time unit and the sales by group.
#include "store/smart_reports/period_sales_reports.h"

#include <algorithm>

#include "store/data_store.h"

namespace varokan::smart {
namespace {

// Turns completed sales, refunds and expenses into three read-only reports: fixed figures, a
// breakdown by time unit and a breakdown by group. Each one reads a period from the question, lets
// `_between` write the date condition and append its dates to a parameter list, runs the SQL
// through `_q` and rounds amounts with `_r`. `time_unit` and `grouping` turn the caller's word
// into SQL pieces and captions, and a word they don't know gets days or categories.
struct TimeUnit {
    const char* format;  // SQLite strftime of the stored local time
    const char* header;
    const char* title;
    const char* chart;
};
// The hour and weekday formats drop the date, so sales of different days share a row: 14:05 on
// Monday and 14:40 on Tuesday both count under "14".
TimeUnit time_unit(const std::string& unit) {
    if (unit == "month") return {"%Y-%m", "Ay", "Aylara görə satış", "line"};
    if (unit == "hour") return {"%H", "Saat", "Saatlara görə satış", "bar"};
    if (unit == "weekday") return {"%w", "Həftənin günü", "Həftənin günlərinə görə satış", "bar"};
    return {"%Y-%m-%d", "Gün", "Günlük satış", "line"};
}

// Weekday names by SQLite's number, 0 for Sunday.
constexpr const char* WEEKDAYS[] = {
    "Bazar", "Bazar ertəsi", "Çərşənbə axşamı", "Çərşənbə", "Cümə axşamı", "Cümə", "Şənbə"};

std::string key_label(const std::string& unit, const std::string& key) {
    if (unit == "month") return key;
    if (unit == "hour") return key + ":00";
    if (unit == "weekday") {
        // Only one digit from 0 to 6 becomes an index, which keeps the lookup inside the seven
        // names; another key is shown as it is.
        const int n = key.size() == 1 && key[0] >= '0' && key[0] <= '6' ? key[0] - '0' : -1;
        return n < 0 ? key : WEEKDAYS[n];
    }
    // "2025-03-07" becomes "07.03". The length check matters because `substr` throws when it
    // starts past the end.
    return key.size() >= 10 ? key.substr(8, 2) + "." + key.substr(5, 2) : key;
}

struct Grouping {
    const char* label;  // SQL of the group's label
    const char* second;
    const char* source;
    Texts cols;
    const char* title;
    // The sign also picks the amount in `rep_group`: negative sums `s.total`, otherwise the line
    // revenue `REV`.
    int second_decimals;  // -1: a count, not rounded
};
Grouping grouping(const std::string& by) {
    if (by == "cashier")
        return {"COALESCE(s.cashier, '—')",
                "COUNT(*)",
                "sales s",
                {"Kassir", "Çek sayı", "Satış ₼"},
                "Kassirlərə görə satış",
                -1};
    if (by == "payment")
        return {"s.payment_method",
                "COUNT(*)",
                "sales s",
                {"Ödəniş növü", "Çek sayı", "Satış ₼"},
                "Ödəniş növlərinə görə satış",
                -1};
    // Categories belong to sale lines, and one sale may span several. The join repeats a sale once
    // per line, so summing `s.total` here would count it repeatedly.
    return {"CASE WHEN COALESCE(p.category, '') = '' THEN '—' ELSE p.category END",
            "SUM(i.quantity)",
            SRC,
            {"Kateqoriya", "Say", "Satış ₼"},
            "Kateqoriyalara görə satış",
            3};
}

}  // namespace

SmartResult rep_summary(DataStore& st, const std::string& q) {
    const SmartPeriod period = parse_period(q);
    // Each statement has its own placeholders, so each needs its own list; a shared one would
    // collect the dates of earlier conditions.
    Params sale_args, line_args, refund_args, expense_args;
    const SmartRow sales = _q(st,
                              "SELECT COUNT(*), SUM(total) FROM sales s WHERE s.status = "
                              "'completed'" +
                                  _between("s.created_at", period, sale_args),
                              sale_args)
                               .front();
    const SmartRow lines =
        _q(st,
           std::string("SELECT SUM(") + REV + ") - SUM(" + COST + ") FROM " + SRC +
               " WHERE s.status = 'completed'" + _between("s.created_at", period, line_args),
           line_args)
            .front();
    // Refunds go by the refund day: a March sale refunded in April appears among April's refunds
    // and no longer in March's sales.
    const SmartRow refunds = _q(st,
                                "SELECT COUNT(*), SUM(total) FROM sales s WHERE s.status = "
                                "'refunded'" +
                                    _between("s.refunded_at", period, refund_args),
                                refund_args)
                                 .front();
    // `1 = 1` gives the condition something to follow, as `_between` returns text starting with "
    // AND " or nothing. A sum without GROUP BY yields one row even when nothing matches, so
    // `front()` has a row.
    const SmartRow expenses = _q(st,
                                 "SELECT SUM(amount) FROM expenses WHERE 1 = 1" +
                                     _between("created_at", period, expense_args),
                                 expense_args)
                                  .front();
    // Unrounded values are kept for the net figure, which is rounded once: 10.004 − 5.006 gives
    // 5.00, not 4.99.
    const double profit = number_of(lines[0]), spent = number_of(expenses[0]);
    SmartResult res;
    res.rows = {{"Satış", _r(sales[1], 2)},
                {"Çek sayı", sales[0]},
                {"Xeyir (satış − maya)", _r(lines[0], 2)},
                {"Qaytarma", _r(refunds[1], 2)},
                {"Qaytarılan çek", refunds[0]},
                {"Sair xərclər", _r(expenses[0], 2)},
                {"Xalis xeyir (xeyir − xərclər)", _r(profit - spent, 2)}};
    res.title = "Ümumi vəziyyət (" + period.name + ")";
    res.cols = {"Göstərici", "Dəyər"};
    return res;
}

SmartResult rep_daily(DataStore& st, const std::string& q, const std::string& unit) {
    SmartPeriod period = parse_period(q, unit == "day" ? "30" : "month");
    // A single month would give just one monthly point, so the span widens to January 1 through
    // today. The test is on the period's name, so an explicit "bu ay" widens too.
    if (unit == "month" && (period.name == "bu ay" || period.name == "son 30 gün")) {
        const Day today = local_today();
        period = {Day{today.year(), std::chrono::January, std::chrono::day{1}}, today, "bu il"};
    }
    const TimeUnit u = time_unit(unit);
    // The format goes first because its placeholder precedes those of the dates.
    Params args{u.format};
    SmartResult res;
    for (const SmartRow& r :
         _q(st,
            "SELECT strftime(?, s.created_at) AS k, COUNT(*), SUM(s.total) FROM sales s "
            "WHERE s.status = 'completed'" +
                _between("s.created_at", period, args) + " GROUP BY k ORDER BY k",
            args))
        res.rows.push_back({key_label(unit, text_of(r[0])), r[1], _r(r[2], 2)});
    // Sunday's key 0 sorts first; the stable partition moves that row to the end and keeps the
    // others in order.
    if (unit == "weekday")  // Monday first, Sunday last
        std::stable_partition(res.rows.begin(), res.rows.end(),
                              [](const SmartRow& r) { return r[0] != WEEKDAYS[0]; });
    res.title = std::string(u.title) + " (" + period.name + ")";
    res.cols = {u.header, "Çek sayı", "Satış ₼"};
    res.chart = {u.chart, u.header, "Satış ₼"};
    // Totals come from the rounded rows, so they match the table; the cast prints the count
    // without decimals.
    res.note = "Cəmi: " + note_amount(column_sum(res.rows, 2)) + " ₼ · " +
               std::to_string(static_cast<long long>(column_sum(res.rows, 1))) + " çek";
    return res;
}

SmartResult rep_group(DataStore& st, const std::string& q, const std::string& by) {
    const SmartPeriod period = parse_period(q);
    const Grouping g = grouping(by);
    Params args;
    SmartResult res;
    for (const SmartRow& r :
         _q(st,
            std::string("SELECT ") + g.label + ", " + g.second + ", SUM(" +
                (g.second_decimals < 0 ? "s.total" : REV) + ") FROM " + g.source +
                " WHERE s.status = 'completed'" + _between("s.created_at", period, args) +
                " GROUP BY 1 ORDER BY 3 DESC, 1",
            args))
        res.rows.push_back(
            {r[0], g.second_decimals < 0 ? r[1] : _r(r[1], g.second_decimals), _r(r[2], 2)});
    res.title = std::string(g.title) + " (" + period.name + ")";
    res.cols = g.cols;
    res.chart = {"bar", g.cols[0], "Satış ₼"};
    return res;
}

}  // namespace varokan::smart
