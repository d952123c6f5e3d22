// What the suppliers list shows of the rows the store gives: the money texts, the row's
// colour tag, the table row, the narrowing by the search text and the summary figures.
// No widgets; the screen (app/screens/suppliers/suppliers_screen.h) draws what these give.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// The store's bounds of a period: 00:00 of its first day and 00:00 of the day after its
// last as local ISO times, null for an open side.
std::pair<Record, Record> period_records(const DayRange& period);

// Amounts within a fraction of a cent of zero count as none.
inline constexpr double SUPPLIER_CENT_EPS = 0.004;

// "—" for an amount whose absolute value is at most 0.004 (a missing value counts as 0),
// otherwise its money text.
std::string supplier_money(const Record& amount);
// The colour tag of a supplier row: "off" for an inactive supplier whatever it owes, then
// "debt" for a debt above 0.004, "adv" for an advance below −0.004, "" otherwise.
std::string supplier_tag(const Record& row);
// The table row of a supplier: its id, then name, purchases, paid, returns, debt, phone
// and address ("—" for an empty phone or address), tagged as above.
TableRow supplier_table_row(const Record& row);

// The rows whose lower-cased name or phone holds the search text (trimmed at both ends
// and lower-cased), in their order; every row when the text is blank.
std::vector<const Record*> suppliers_matching(const Records& rows, const std::string& typed);

// The figures of the summary cards over the rows shown: their count, the sum of the
// positive debts and the sum of the advances (as a positive amount).
struct SupplierTotals {
    size_t count = 0;
    double debt = 0;
    double advance = 0;
};
SupplierTotals supplier_totals(const std::vector<const Record*>& shown);

}  // namespace varokan::app
