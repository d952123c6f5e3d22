// In-store barcodes for the goods of the label dialog that have no main barcode.
//
// A new code must scan as this product alone, so it is drawn against every code the shop
// knows: main, additional and box barcodes of every product, archived goods included, the
// codes drawn in the same run, and whatever the store's own look-up already finds for it.
//
// Window thread only (it writes through the store).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

// Every main, additional and box barcode of `products`, empty ones left out.
std::set<std::string> known_codes(const Records& products);

// Gives each product of `products` whose main barcode is empty a new in-store EAN-13 code
// ("20", ten random digits, check digit), stores it with `update_product` (which writes the
// audit row) and sets it into the caller's record; `given(i)` runs after each stored code
// with that product's index. Returns the number of goods given a code. A failing store
// write stops the run there and reaches the caller; the codes stored before it stay.
int give_barcodes(StoreInterface& store, std::vector<Record*> products,
                  const std::function<void(std::size_t index)>& given = {});

}  // namespace varokan::app
