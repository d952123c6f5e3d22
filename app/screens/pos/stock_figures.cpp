// How much of a product the till may sell, whether warehouse mode is on, and how a stock
// figure is written on a tile.
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

#include "app/kits/text_format.h"
#include "app/screens/pos/sale_till.h"
#include "store/clock.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

namespace {

double clock_seconds() {
    return std::chrono::duration<double>(varokan::now().time_since_epoch()).count();
}

}  // namespace

double SaleTill::_sell_qty(const Record& p) {
    if (_wh_on()) return store_qty(p);
    return number_of(member(p, "stock"), 0.0);
}

bool SaleTill::_wh_on() {
    const double at = clock_seconds();
    if (_wh_cache && at - _wh_cache->second <= WH_KEEP_SECONDS) return _wh_cache->first;
    bool on = true;
    try {
        on = warehouse_on(store());
    } catch (const std::exception&) {
        // Without an answer the till must not sell goods that lie only in the warehouse:
        // the last answer stands, and with none yet the mode counts as on (the shop-floor
        // quantity is the whole stock when nothing is in a warehouse).
        on = _wh_cache ? _wh_cache->first : true;
    }
    _wh_cache = std::make_pair(on, at);
    return on;
}

std::string SaleTill::_where() { return _wh_on() ? "Mağazada" : "Stokda"; }

std::string SaleTill::_stock_txt(const Record& sq, const std::string& prefix) {
    const double v = number_of(sq, std::numeric_limits<double>::quiet_NaN());
    if (std::fabs(v) < 1e-9) return "Tükənib";
    return prefix + fmt_qty(sq);
}

}  // namespace varokan::app
