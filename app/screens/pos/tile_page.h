// Which goods the sale screen's product tiles show: the chip and the search text select
// from the store's product list, the quick-pick chip puts its goods in the shop's order,
// and a page is cut out of the selection. Plain values over the list the store keeps:
// nothing is copied but pointers to its records, so a shop with tens of thousands of goods
// draws a page as fast as one with a few.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace varokan {
struct ProductFolds;  // store/product_folds.h
}

namespace varokan::app {

// The chip of all goods.
inline constexpr std::string_view ALL_CHIP = "Hamısı";

// What selects the goods of the grid. No chip counts as "Hamısı". The quick-pick chip holds the goods flagged for quick
// pick, "Hamısı" every product, any other chip the goods of that exact category. A search
// text (trimmed and in lower case; blank counts as none) keeps the goods whose name it
// finds (text folding as everywhere) or that it occurs in the codes of (main and other
// barcodes, as stored); under the quick-pick chip it looks through all goods, since the
// quick-pick list is a short cut, not a place to search in.
struct TileFilter {
    std::string chip;
    std::string query;
    bool matches(const Record& product) const;
};

// The selection of `filter` over `products`, in list order, except under the quick-pick
// chip with no search: there the goods with a place in `quick_order` (product ids; an id
// listed twice takes its later place) come first in that order, the others after them in
// list order. The search compares the folded texts of `folds` when they were made for
// `products`, and the quick-pick chip without a search takes the places of its goods from
// them; without them each product is read itself: the same goods either way.
std::vector<const Record*> filter_goods(const Records& products, const TileFilter& filter,
                                        const std::vector<std::string>& quick_order = {},
                                        const ProductFolds* folds = nullptr);

// The goods of the grid and the product list their pointers point into: holding the list
// keeps the records alive even when the store loads a new list meanwhile.
struct GridGoods {
    std::shared_ptr<const Records> list;
    std::vector<const Record*> items;
};

// One page of the selection: the page shown (the asked one, held between the first and the
// last page), how many goods and pages the selection has in all (at least one page, even
// empty) and the records of the page, in display order.
struct TilePage {
    int page = 0;
    int total = 0;
    int pages = 1;
    std::vector<const Record*> items;
};

// Page `page` of `size` tiles (size at least 1) of the selected goods `goods`.
TilePage tile_page(const std::vector<const Record*>& goods, int page, int size);
// The same straight from the list and a filter (with the list's folds, as filter_goods).
TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size,
                   const ProductFolds* folds = nullptr);

// Whether some product is flagged for quick pick.
bool has_quick_pick(const Records& products);

}  // namespace varokan::app
