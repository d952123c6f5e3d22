// The product list on A4: the chosen products (all, or one category; optionally only those
// with stock) in reading order, optionally under a heading per category, with name,
// barcode, the purchase price when asked, the sale price and the stock with its unit, the
// number of products and the sale value of the stock. Pure; any thread.
#pragma once

#include <optional>
#include <string>

#include "app/a4/a4_document.h"
#include "store/record.h"

namespace varokan::app {

// The category of a product without one.
inline constexpr const char* A4_OTHER_CATEGORY = "Digər";

struct A4ListChoice {
    std::string category;   // "" for every product
    bool in_stock = false;  // only products with stock above 0
    bool grouped = true;    // a heading row before each category
    bool with_cost = false; // the purchase price column (an administrator's choice)
};

// The page of `products` (the store's product list) for `choice`, dated `today`
// ("dd.mm.yyyy"); none when the choice leaves no product.
std::optional<A4Request> a4_product_list_request(const Records& products, const A4ListChoice& choice,
                                                 const std::string& today);

}  // namespace varokan::app
