// The reorder list's lines and what is made of them, without a window: a line per listed
// product (its supplier group, the store's item, ticked or not and the quantity text), the
// search and the check box that show it, its table cells, the tick rule for several lines,
// the counts under the table, the order text for a message and the A4 order sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/a4/a4_document.h"
#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

inline constexpr const char* REORDER_UNKNOWN_SUPPLIER = "Firma məlum deyil";

struct ReorderLine {
    std::string sup;   // the supplier group the item came under
    Record it;         // the item as the store gave it
    bool on = true;    // included in the order
    std::string qty;   // the quantity to order, as shown and written out

    std::string pid() const { return text_of(member(it, "product_id")); }
    // An item without the mark counts as one to show.
    bool relevant() const;
};
using ReorderLines = std::vector<ReorderLine>;

// One line per item of the store's grouped list, groups and items in their order, every
// line ticked with the suggested quantity.
ReorderLines reorder_lines(const Record& grouped);

// The table: tick, supplier, product, stock with unit, minimum, quantity with unit.
ColumnDefs reorder_columns();
Record reorder_row_vals(const ReorderLine& line);
// Whether the line passes the search `query` (already trimmed and lower-cased) and the
// check box that also shows the goods without a minimum that did not sell lately.
bool reorder_visible(const ReorderLine& line, const std::string& query, bool all);
// The search text as compared: blanks at both ends dropped, lower case.
std::string reorder_query(const std::string& typed);

// The new tick of lines chosen together: off when all are on, else on.
bool reorder_toggle_to(const std::vector<const ReorderLine*>& lines);
// A typed quantity: a number of at least 0 (a comma reads as the point), else none.
std::optional<double> reorder_typed_qty(const std::string& typed);

// The counts under the table for `visible` lines of which `ticked` are on, and `hidden`
// lines without relevance when the check box `all` is off.
std::string reorder_info(size_t visible, size_t ticked, size_t hidden, bool all);

// The order for a message: the shop's name and date, then per supplier (by plain character
// order of the names) its heading in asterisks and its lines. Empty when nothing is chosen.
std::string reorder_text(const ReorderLines& chosen, const std::string& shop, const std::string& dmy);

// The A4 order sheet of the chosen lines, by supplier and then product name in any case;
// `dmy` the date shown, `ymd` the file's date part.
A4Request reorder_a4(const ReorderLines& chosen, const std::string& dmy, const std::string& ymd);

}  // namespace varokan::app
