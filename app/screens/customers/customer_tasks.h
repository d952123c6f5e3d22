// What the customers screen's small tasks show, apart from their windows: the import's
// report, the customer card's contact line and sale rows. No widgets.
#pragma once

#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// How long reading and planning an import's file may take on its worker; a file that
// takes longer (a share that no longer answers) is reported as not read.
inline constexpr int CUSTOMERS_IMPORT_LIMIT_MS = 120000;

// The report of a customer import: created, updated and wholesale counts; the debts when
// any were recorded; the first 10 row errors.
std::string customers_import_report(const Record& result);

// The card's contact line: the phone, and the bonus page's code and address when there is
// a code.
std::string customer_contact_line(const std::string& phone, const std::string& code,
                                  const std::string& page);

// The card's columns and one sale of the customer (a refunded sale tagged "red").
ColumnDefs customer_sale_columns();
TableRow customer_sale_row(const Record& sale);

}  // namespace varokan::app
