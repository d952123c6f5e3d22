// The live figures the tile home page writes on its section tiles: one short line per view
// id ("bu gün 1,234.50 ₼" on the dashboard tile, "532 mal · 7 az qalıb" on the goods tile),
// and the dashboard record they were read from, which the same build of the page reuses
// for its "Bu gün" summary instead of asking the store again.
//
// Four groups are worked out on their own: a figure whose group fails is simply left out,
// with no message, and the other groups are computed all the same. The product figures
// come from the store's in-memory list and need no query.
//
// Window thread only (the store is asked synchronously).
#pragma once

#include <map>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

struct HomeInfo {
    // View id -> the tile's figure: at most "dashboard", "history", "products", "pos",
    // "shifts" and "users".
    std::map<std::string, std::string> figures;
    // The dashboard record the figures were read from; null when it could not be read (the
    // page then shows no summary).
    Record _home_dd;
};

HomeInfo _home_info(AppContext& ctx);

// "532 mal", or "532 mal · 7 az qalıb" when some of the products are low: a minimum stock
// above 0 and a stock (missing counts as 0) at or under it.
std::string home_products_figure(const Records& products);

}  // namespace varokan::app
