// The lines of a move between warehouse and shop floor as its screen keeps them: one per
// product, each the product's record and the quantity typed, kept in the screen memory of the
// window so that they outlive the screen. Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// Adds one of `product` to `lines` (an array; null counts as empty), or one more to its
// line when it has one already. Gives the index of the product's line.
size_t whm_add(Record& lines, const Record& product);

// The items the store's move takes: product id and quantity of each line. A quantity that
// is not a number is handed on as typed, for the store to refuse with the product's name.
Record whm_items(const Record& lines);

// The table rows: name, warehouse part, shop-floor part, quantity moved; the iid is the
// line's index.
std::vector<TableRow> whm_rows(const Record& lines);

// The lines of the stored move `doc` (as get_stock_doc gives it) over the current catalogue
// `products`, and the names of the goods left out because their product is no longer in it.
struct WhmReopened {
    Record lines = Record::array();
    Texts missing;
};
WhmReopened whm_lines_of(const Record& doc, const Records& products);

}  // namespace varokan::app
