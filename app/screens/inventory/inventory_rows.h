// What the stock screen shows of the product list, worked out without a window: the figure
// cards' counts, the stock filters, each row's status and colour, the table's rows for the
// three filters and the line under the table.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/product_folds.h"
#include "store/record.h"

namespace varokan::app {

// The stock filter's values, in menu order.
inline constexpr const char* INV_ALL_STOCK = "Bütün stoklar";
inline constexpr const char* INV_LOW_STOCK = "Aşağı stok";
inline constexpr const char* INV_OUT_OF_STOCK = "Tükənmiş";
inline constexpr const char* INV_NEVER_RECEIVED = "Heç qəbul olunmayıb";
const Texts& INV_STOCK_FILTERS();

using UsedIds = std::set<std::string>;

// Where a stock stands against its minimum. The cards, the stock filters and the rows'
// statuses all read it, so that a card counts what its filter lists and the rows say.
enum class InvLevel { Out, Low, Normal };
// Out at or below zero, Low above zero up to the minimum (included), else Normal; plain
// comparisons with no tolerance.
InvLevel inv_level(double stock, double min_stock);

// The figures over the whole active catalogue.
struct InvFigures {
    int64_t total = 0;
    int64_t low = 0;    // InvLevel::Low
    int64_t out = 0;    // InvLevel::Out
    double value = 0;   // price x stock summed, unrounded (a stock below zero lowers it)
    int64_t soon = 0;   // expiring entries not yet past (today included)
    int64_t expired = 0;
    bool expiring = false;  // any expiring entry at all: the fifth card is shown
};

// `expiring` holds the rows of the expiry look-up, each with its whole days `left`.
InvFigures inventory_figures(const Records& products, const Records& expiring);

// Whether the product passes the stock filter `filter` (an unknown value passes all):
// "Aşağı stok" the low level, "Tükənmiş" the out level, "Heç qəbul olunmayıb" the out level
// of goods in no document line.
bool inv_stock_passes(const Record& product, const std::string& filter, const UsedIds& used);

// Whether the filter needs the used ids at all.
bool inv_filter_needs_used(const std::string& filter);

// The status text and row tag ("red", "amber" or "") of a stock against its minimum: the
// out level "Mənfi" below zero and "Tükənib" at zero, the low level "Azdır".
struct InvStatus {
    std::string text, tag;
};
InvStatus inv_status(double stock, double min_stock);

// The three filters of the screen.
struct InvFilters {
    std::string search;    // as typed: lower-cased here, not trimmed
    std::string category;  // "" or "Bütün kateqoriyalar" for every category
    std::string stock;     // a stock filter value
};

// The table's rows for the filters, in list order, numbered from 1; with `wh` the
// warehouse and shop-floor parts after the stock. `folds` are the list's search texts
// when they fit it (else null: each product is folded here).
std::vector<TableRow> inventory_rows(const Records& products, const ProductFolds* folds,
                                     const InvFilters& filters, const UsedIds& used, bool wh);

// The line under the table for `n` rows of which `k` are selected.
std::string inv_sel_text(size_t n, size_t k);

// The stock table's columns, with the warehouse pair in warehouse mode.
ColumnDefs inventory_columns(bool wh);

}  // namespace varokan::app
