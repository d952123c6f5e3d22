// Whether the sale screen is the live view, and the repeating job that brings goods changed
// on other computers or screens into the tiles and into every held cart.
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/entry.h"

namespace varokan::app {

bool SaleTill::_pos_alive() const {
    if (ctx_.view_now() != "pos" || !ctx_.signed_in_user().is_object()) return false;
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    return p && p->search_entry;
}

void SaleTill::_pos_sync() {
    if (!_pos_alive()) {
        _pos_sync_on = false;
        return;
    }
    try {
        store().reload_if_changed();
        const int64_t ver = store().products_ver();
        if (ver != _pos_seen_pver) {
            _pos_seen_pver = ver;
            _pos_apply_fresh();
        }
    } catch (const std::exception&) {
        // The next run tries again.
    }
    host_.schedule("_pos_sync", 3000, [this] { _pos_sync(); });
}

void SaleTill::_pos_apply_fresh() {
    _pos_chips_sync();
    _refresh_product_grid();
}

}  // namespace varokan::app
