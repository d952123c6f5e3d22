// The suggestion sources behind the type-ahead of the goods screens: products for a typed
// name or code (an exact name first, then names that begin with it, then names and codes
// that hold it), with price and stock, and suppliers with their debt or advance.
//
// Each item is a record of its shown `label` and its `product` or `supplier` record, in
// the order to show; cutting the list is the drop-down's work. Pure functions over the
// lists given.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// `q` as typed (the drop-down gives it trimmed and lower-cased); `loc` "Mağaza" or "Anbar"
// shows that place's stock, anything else the whole stock.
Records product_suggestions(const Records& products, const std::string& q, const std::string& loc = "");
// `q` lower-cased; an empty one keeps every supplier in the list's order.
Records supplier_suggestions(const Records& suppliers, const std::string& q);

}  // namespace varokan::app
