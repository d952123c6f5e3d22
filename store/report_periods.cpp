/*
 * Adds up sales over a period and takes off the refunds made on a later day than the sale. Two
 * queries share the same columns and bounds: one selects by sale time, the other by refund time,
 * and the second result is subtracted from the first. A sale of 50 refunded two days later gives
 * 50 for its sale day, -50 for the refund day and 0 for a period holding both.
 */
#include "store/report_periods.h"

#include <sqlite3.h>

#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan {

namespace report_sql {
// A CASE without a match yields null, so COALESCE moves on to the next source; the order of the
// entries is the order of preference.
const char* const CAT =
    "COALESCE("
    "CASE WHEN p.id IS NOT NULL AND p.archived = 0 THEN p.category END, "
    "CASE WHEN COALESCE(i.barcode, '') != '' THEN (SELECT b.category FROM products b "
    "WHERE b.archived = 0 AND b.barcode = i.barcode LIMIT 1) END, "
    "(SELECT n.category FROM products n WHERE n.archived = 0 AND n.name = i.name LIMIT 1), "
    "p.category, 'Digər')";
}  // namespace report_sql

namespace {

std::string bound_text(const Record& v) {
    if (v.is_string()) {
        const std::string& t = v.get_ref<const std::string&>();
        // The bounds are compared as text, so another form would select wrong rows without an
        // error. A day alone sorts before every time on that day: as a start it takes in midnight,
        // as an end it leaves the whole day out.
        if (is_iso_datetime(t) || (t.size() == 10 && iso_day(t))) return t;
    }
    throw ValidationError("Hesabat dövrünün tarixi düzgün deyil: " + text_of(v));
}

std::string selection(const std::vector<std::string>& cols) {
    std::string out;
    for (const std::string& c : cols) out += (out.empty() ? "" : ", ") + c;
    return out;
}

std::string source(bool items) { return items ? report_sql::ITEMS_SRC : "FROM sales s"; }

// Sales refunded later are kept here because refunds_where takes them off again. One refunded on
// its own day fits neither condition.
std::string sales_where() {
    return std::string(
               " WHERE s.created_at >= ? AND s.created_at < ? AND (s.status = 'completed' OR ") +
           report_sql::LATER + ")";
}

std::string refunds_where() {
    return std::string(" WHERE ") + report_sql::LATER +
           " AND s.refunded_at >= ? AND s.refunded_at < ?";
}

// The values of one result row from column `first` on, a null counting 0.
std::vector<double> values_of(sqlite3_stmt* st, int first, size_t n) {
    std::vector<double> out(n, 0.0);
    // SQLite reads a null as 0.0 here, which is how the sum of no rows becomes 0.
    for (size_t k = 0; k < n; ++k) out[k] = sqlite3_column_double(st, first + static_cast<int>(k));
    return out;
}

}  // namespace

ReportBounds report_bounds(const Record& start, const Record& end) {
    return {bound_text(start), bound_text(end)};
}

std::vector<double> net_sums(Database& db, const std::vector<std::string>& cols,
                             const ReportBounds& a, bool items) {
    const std::string head = "SELECT " + selection(cols) + " " + source(items);
    std::vector<double> sold(cols.size(), 0.0), back(cols.size(), 0.0);
    db.each_row(head + sales_where(), a.params(),
                [&](sqlite3_stmt* st) { sold = values_of(st, 0, cols.size()); });
    db.each_row(head + refunds_where(), a.params(),
                [&](sqlite3_stmt* st) { back = values_of(st, 0, cols.size()); });
    // Rounding comes after the subtraction, so it also clears the binary noise that the
    // subtraction leaves.
    for (size_t k = 0; k < cols.size(); ++k) sold[k] = py_round(sold[k] - back[k], 4);
    return sold;
}

DaySums net_by_day(Database& db, const std::vector<std::string>& cols, const ReportBounds& a,
                   bool items) {
    const std::string tail = selection(cols) + " " + source(items);
    DaySums days;
    auto day_of = [](sqlite3_stmt* st) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    // Grouping yields each day once, so plain assignment is enough. This query must run before the
    // refunds, or it would overwrite what they subtracted.
    db.each_row("SELECT substr(s.created_at, 1, 10), " + tail + sales_where() + " GROUP BY 1",
                a.params(),
                [&](sqlite3_stmt* st) { days[day_of(st)] = values_of(st, 1, cols.size()); });
    db.each_row("SELECT substr(s.refunded_at, 1, 10), " + tail + refunds_where() + " GROUP BY 1",
                a.params(), [&](sqlite3_stmt* st) {
                    const std::vector<double> back = values_of(st, 1, cols.size());
                    // Zeros are put in only when the day is absent: sales of 80 and refunds of 50
                    // leave 30, while a day with refunds alone ends at -50.
                    auto [it, added] = days.try_emplace(day_of(st), cols.size(), 0.0);
                    for (size_t k = 0; k < cols.size(); ++k) it->second[k] -= back[k];
                });
    return days;
}

}  // namespace varokan
