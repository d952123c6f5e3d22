// Whether the sale screen is the live view, and the repeating job that brings goods changed
// on other computers or screens into the tiles and into every held cart.
//
// On this computer's own database a run costs one query of the change counter. A LAN
// client's store learns of changes from its server's replies, so each run sends it one small
// request; that request runs on a thread of its own (the window never waits for the
// network), and the window thread takes the outcome over when the thread has ended. The
// product list is read only on the window thread: the worker makes the request and nothing
// else.
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/background/background_work.h"
#include "app/screens/pos/cart_fresh_products.h"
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
    StoreInterface* st = ctx_.shop_store();
    if (st && !st->is_local()) {
        _pos_sync_ask_server(*st);
        return;
    }
    try {
        if (st) st->reload_if_changed();
        _pos_take_version();
    } catch (const std::exception&) {
        // The next run tries again.
    }
    _pos_sync_next();
}

void SaleTill::_pos_note_database() {
    StoreInterface* st = ctx_.shop_store();
    if (!st || !st->is_local()) return;
    try {
        st->reload_if_changed();
    } catch (const std::exception&) {
        // The sync's runs look again.
    }
}

void SaleTill::_pos_sync_next() { host_.schedule("_pos_sync", SYNC_EVERY_MS, [this] { _pos_sync(); }); }

void SaleTill::_pos_sync_ask_server(StoreInterface& st) {
    // Any reply of the server carries its product version; the client store brings its list
    // up to date with it before the read returns. The value itself is not needed.
    auto job = std::make_shared<BackgroundJob>([&st] {
        (void)st.get_meta("business_name");
        return Record(true);
    });
    _pos_sync_wait(std::move(job), &st);
}

void SaleTill::_pos_sync_wait(std::shared_ptr<BackgroundJob> job, StoreInterface* asked) {
    if (job->running()) {
        host_.schedule("_pos_sync_wait", SYNC_POLL_MS,
                       [this, job, asked] { _pos_sync_wait(job, asked); });
        return;
    }
    // A failed request (the server gone and nothing remembered) changes nothing; a store
    // replaced meanwhile has its own version, taken over by the next run.
    if (ctx_.shop_store() == asked && !job->result().contains("err") && _pos_alive()) {
        try {
            _pos_take_version();
        } catch (const std::exception&) {
        }
    }
    _pos_sync_next();
}

void SaleTill::_pos_take_version() {
    StoreInterface* st = ctx_.shop_store();
    const int64_t ver = st ? st->products_ver() : 0;
    if (ver == _pos_seen_pver) return;
    // Taken first: a refresh that fails part-way is not tried again for this version.
    _pos_seen_pver = ver;
    _pos_apply_fresh();
}

void SaleTill::_pos_apply_fresh() {
    StoreInterface* st = ctx_.shop_store();
    if (!st) return;
    // The carts to walk: the live one, then every held sale's (the list of the current
    // tab may be the live cart itself, walked once).
    std::vector<Cart*> carts{&cart().lines};
    if (held_sales_._pos_tabs)
        for (HeldSale& held : *held_sales_._pos_tabs)
            if (&held.cart != &cart()) carts.push_back(&held.cart.lines);
    std::unordered_set<std::string> ids;
    for (const Cart* lines : carts) add_line_ids(*lines, ids);
    bool changed = false;
    const ProductList products = ids.empty() ? nullptr : st->products();  // a snapshot
    if (products) {
        const ProductIndex index = index_products(*products, ids);
        for (Cart* lines : carts) changed = put_fresh_products(*lines, index) || changed;
    }
    _pos_chips_sync();
    grid_._refresh_product_grid();
    if (changed) _refresh_cart();
}

}  // namespace varokan::app
