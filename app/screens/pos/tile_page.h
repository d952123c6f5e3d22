// Which goods one page of the sale screen's product tiles shows: the chip and the search
// text select from the store's product list, and the page is cut out of the selection.
// Plain values over the list the store keeps: nothing is copied but the pointers of the
// page's own records, so a shop with tens of thousands of goods draws a page as fast as
// one with a few.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The chip of all goods.
inline constexpr std::string_view ALL_CHIP = "Hamısı";

// What selects the goods of the grid. The quick-pick chip holds the goods flagged for quick
// pick, "Hamısı" every product, any other chip the goods of that category. A search text
// (blank counts as none) narrows the selection to names that match it (text folding as
// everywhere) and to barcodes that start with it; under the quick-pick chip it looks
// through all goods, since the quick-pick list is a short cut, not a place to search in.
struct TileFilter {
    std::string chip;
    std::string query;
    bool matches(const Record& product) const;
};

// One page of the selection: the page shown (the asked one, moved back to the last page
// when the selection is shorter), how many goods and pages the selection has in all
// (at least one page, even empty) and the records of the page, in list order.
struct TilePage {
    int page = 0;
    int total = 0;
    int pages = 1;
    std::vector<const Record*> items;
};

// Page `page` of `size` tiles (size at least 1) of the goods `filter` selects.
TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size);

// Whether some product is flagged for quick pick.
bool has_quick_pick(const Records& products);

}  // namespace varokan::app
