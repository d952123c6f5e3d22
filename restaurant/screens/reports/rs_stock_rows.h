// What the stock movement report and a product's stock history show of the store's rows:
// the report's quantity cells, its kind, movement and search filters, its table rows, its
// five cost cards and its workbook sheet; the history's lines with their running balance.
// A row is an RsStockRow of `rs_report_stock`; a movement a record of `rs_stock_history`.
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "restaurant/screens/reports/rs_report_kit.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::restaurant {

// The kind filter's labels: "Hamısı", then the stocked kinds' plural titles.
Texts rs_stock_kind_labels();
// A quantity cell: "—" for a signed zero, "0" for a plain one; signed in the general form
// (+2, -0.25), plain through fmt_qty rounded to 3 decimals.
std::string rs_stock_num(double v, bool is_signed);
// Whether a row passes the kind label, the movement switch and the search text (trimmed
// and lower-cased: a name match as nmatch finds it, or a part of the category).
bool rs_stock_visible(const Record& row, const std::string& kind_label, bool moved_only,
                      const std::string& search);
Records rs_stock_visible_rows(const Records& rows, const std::string& kind_label, bool moved_only,
                              const std::string& search);

app::ColumnDefs rs_stock_report_columns();
// One table row keyed by the product id; tag "red" for a closing balance below 0.
app::TableRow rs_stock_row(const Record& row);
// The five cards over the visible rows, at the current unit cost.
std::vector<RsStat> rs_stock_cards(const Records& visible);
// The sheet "Stok hərəkəti" of the visible rows: raw signed values, money columns 11, 12.
RsSheet rs_stock_sheet(const Records& visible);

// ---- a product's history ----
app::ColumnDefs rs_history_columns();
// The line under the product's name: the period's days, the opening and closing stock.
std::string rs_history_period_line(const Record& row, Day start, Day end);
// The history's lines, oldest first, with the balance after each. When the store may have
// cut the list to its latest RS_HISTORY_LIMIT movements, the balance starts from the
// closing stock less the shown movements, so that it still ends on `close`.
struct RsHistory {
    std::vector<app::TableRow> rows;
    bool cut = false;
};
RsHistory rs_history(const Record& row, const Records& movements);

}  // namespace varokan::restaurant
