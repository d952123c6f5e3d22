// Bringing the product records that cart lines hold up to date with the store's current
// list, after goods were changed elsewhere. Pure functions; any thread.
//
// A line keeps what belongs to the line rather than to the product: a price typed at the
// till or set by the wholesale pricing (the line carries its price source `ws`), and on a
// box line its box name and box price. Everything else of the product (stock, barcode,
// category, the catalogue price of a plain line...) comes from the current record.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "store/cart.h"
#include "store/record.h"

namespace varokan::app {

// The current product records by id (as text); the records stay owned by the list they
// were taken from, which must outlive the index.
using ProductIndex = std::unordered_map<std::string, const Record*>;
// The product ids the lines of `lines` hold, added to `ids`.
void add_line_ids(const Cart& lines, std::unordered_set<std::string>& ids);
// The records of `products` whose id is one of `wanted`: one pass over the list, nothing
// at all when nothing is wanted.
ProductIndex index_products(const Records& products, const std::unordered_set<std::string>& wanted);

// The product record `line` should hold now that the catalogue's record is `current`:
// a copy of `current` with the line's own fields put back.
Record fresh_product_of(const CartLine& line, const Record& current);

// Replaces, in every line of `lines` whose product is in `index` and differs from what it
// should hold, the line's product with its fresh record. Lines of goods no longer in the
// index keep theirs. True when a line changed.
bool put_fresh_products(Cart& lines, const ProductIndex& index);

}  // namespace varokan::app
