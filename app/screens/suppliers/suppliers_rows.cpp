/*
 * Turns the store's supplier records into what the list displays. A row becomes table texts plus
 * at most one colour tag, while the search picks rows by pointer and the totals add up the picked
 * ones. Debt is signed throughout: positive is owed to the supplier, negative is an advance.
 * Values that are not numbers count as 0, so an incomplete record still gives a row.
 */
#include "app/screens/suppliers/suppliers_rows.h"

#include <cmath>

#include "app/periods/date_range.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

double amount_of(const Record& v) {
    return v.is_number() ? number_of(v) : 0.0;
}

std::string or_dash(const Record& v) {
    const std::string text = v.is_null() ? std::string() : text_of(v);
    return text.empty() ? "—" : text;
}

std::string lowered(const Record& row, const char* key) {
    const Record& v = member(row, key);
    return v.is_null() ? std::string() : pylower(text_of(v));
}

// The day is a count of days since 1970-01-01; an unset side gives a null record.
Record day_bound(const std::optional<long>& day) {
    if (!day) return nullptr;
    return day_start_iso(Day{std::chrono::sys_days{std::chrono::days{*day}}});
}

}  // namespace

// The end goes through unchanged, so the range already holds the day after its last.
std::pair<Record, Record> period_records(const DayRange& period) {
    return {day_bound(period.start), day_bound(period.end)};
}

std::string supplier_money(const Record& amount) {
    const double x = amount_of(amount);
    return std::fabs(x) > SUPPLIER_CENT_EPS ? fmt_money(x) : "—";
}

std::string supplier_tag(const Record& row) {
    const Record& active = member(row, "active");
    // A missing "active" counts as active; just an explicit false value gives "off".
    if (!active.is_null() && !truth_of(active)) return "off";
    const double debt = amount_of(member(row, "debt"));
    if (debt > SUPPLIER_CENT_EPS) return "debt";
    if (debt < -SUPPLIER_CENT_EPS) return "adv";
    return "";
}

TableRow supplier_table_row(const Record& row) {
    TableRow out;
    out.iid = text_of(member(row, "id"));
    out.values = Record::array({text_of(member(row, "name")), supplier_money(member(row, "purchases")),
                                supplier_money(member(row, "paid")),
                                supplier_money(member(row, "returns")),
                                supplier_money(member(row, "debt")), or_dash(member(row, "phone")),
                                or_dash(member(row, "address"))});
    if (std::string tag = supplier_tag(row); !tag.empty()) out.tags = {std::move(tag)};
    return out;
}

// The pointers lead into `rows`, which must stay alive and unchanged while they are used.
std::vector<const Record*> suppliers_matching(const Records& rows, const std::string& typed) {
    const std::string q = pylower(trim(typed));
    std::vector<const Record*> kept;
    kept.reserve(rows.size());
    for (const Record& row : rows)
        if (q.empty() || lowered(row, "name").find(q) != std::string::npos ||
            lowered(row, "phone").find(q) != std::string::npos)
            kept.push_back(&row);
    return kept;
}

// Rounded once, after the sums. Debts of 120, −30 and 50 give debt 170 and advance 30.
SupplierTotals supplier_totals(const std::vector<const Record*>& shown) {
    SupplierTotals totals;
    totals.count = shown.size();
    for (const Record* row : shown) {
        const double debt = amount_of(member(*row, "debt"));
        if (debt > 0) totals.debt += debt;
        if (debt < 0) totals.advance -= debt;
    }
    totals.debt = money(totals.debt);
    totals.advance = money(totals.advance);
    return totals;
}

}  // namespace varokan::app
