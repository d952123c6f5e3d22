// The end of a fresh build: the sales-race line, the old-shift and promotion notices, the
// first drawing of tiles and cart, the focus and the start of the product-version sync.
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"

namespace varokan::app {

void SaleTill::_pos_build_banners(ui::Frame*, const PosGrid&) {
    try {
        _promo_pct = store().promo_pct();
    } catch (const std::exception&) {
        _promo_pct = 0.0;
    }
    try {
        _cat_rules = store().cat_rules();
    } catch (const std::exception&) {
        _cat_rules = Record::object();
    }
    _refresh_product_grid();
    _refresh_cart();
    host_.schedule("_focus_search", 100, [this] { _focus_search(); });
    _pos_seen_pver = store().products_ver();
    if (!_pos_sync_on) {
        _pos_sync_on = true;
        host_.schedule("_pos_sync", 4000, [this] { _pos_sync(); });
    }
}

}  // namespace varokan::app
