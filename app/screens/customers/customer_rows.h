// What the customers list shows of the customers the store gives: the table row with its
// colour tag and the totals line. No widgets; the screen (customers_screen.h) draws them.
#pragma once

#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// Amounts within a fraction of a cent of zero count as none.
inline constexpr double CUSTOMER_CENT_EPS = 0.004;

// A money field of a store record; anything that is no number counts as 0.
inline double customer_amount(const Record& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

// The table's columns: name, kind, phone, bonus, debt, limit, registration date.
ColumnDefs customer_columns();

// The colour tag of a customer row: "debt" for a debt above 0.004, else "bonus" for a bonus
// above 0.004, else "".
std::string customer_tag(const Record& c);
// The table row of a customer: id, then the seven cells ("Topdan" for a wholesale customer,
// "—" for an empty phone, a debt within a cent of zero or no limit).
TableRow customer_table_row(const Record& c);

// The line under the table for the store's overview (`count`, `bonus`, `debt` of every
// matching customer, `rows` the ones shown): the count and bonus total, the debt total
// when it is not zero, and a note when the table shows fewer rows than there are.
std::string customers_totals_line(const Record& overview);

}  // namespace varokan::app
