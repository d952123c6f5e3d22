// Reserved goods at the till: before a line is made or grown, the cart asks whether the
// new quantity still leaves enough for the reservations this sale has not taken. The
// active reservations are read from the store at most every 15 seconds (at once when
// asked fresh, and whenever the window's store object was replaced); a failed read keeps
// the last good map.
#include <chrono>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/reservations/reserve_warning.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

namespace {

constexpr auto RES_CACHE_FOR = std::chrono::seconds(15);
// After a failed read the next check tries again, but not on every scan of a burst.
constexpr auto RES_RETRY_AFTER = std::chrono::seconds(3);
constexpr int REFOCUS_AFTER_MS = 80;

}  // namespace

const Record& SaleTill::_res_map(bool fresh) {
    const auto now = std::chrono::steady_clock::now();
    const StoreInterface* st = ctx_.shop_store();
    const auto keep_for = _res_cache_good ? RES_CACHE_FOR : RES_RETRY_AFTER;
    if (!fresh && _res_cache.is_object() && _res_cache_store == st && now - _res_cache_at < keep_for)
        return _res_cache;
    Record map;
    try {
        if (st) map = const_cast<StoreInterface*>(st)->reserved_map();
    } catch (const std::exception&) {
        map = nullptr;
    }
    _res_cache_at = now;
    _res_cache_store = st;
    if (map.is_object()) {
        _res_cache = std::move(map);
        _res_cache_good = true;
        _res_ever_read = true;
        return _res_cache;
    }
    // A failed read never frees reserved goods: the last good map stays in force, and the
    // next check reads again a few seconds later. With none ever read the till says once
    // that reservations could not be checked.
    _res_cache_good = false;
    if (!_res_cache.is_object()) _res_cache = Record::object();
    if (!_res_ever_read && !_res_unread_told) {
        _res_unread_told = true;
        _flash("⚠ Bronları yoxlamaq alınmadı — bron edilmiş mallar tanınmır", COLOR_AMBER);
    }
    return _res_cache;
}
std::pair<bool, Record> SaleTill::_res_check(const Record& product, double new_qty) {
    // The cached map itself: a scan copies only the reservations of its own product.
    const Record& all = member(_res_map(), text_of(member(product, "id")));
    if (!all.is_array() || all.empty()) return {true, nullptr};
    std::set<std::string> taken;
    for (const CartLine& line : cart().lines)
        if (const Record& res = member(line.rest, "res"); res.is_array())
            for (const Record& id : res) taken.insert(text_of(id));
    Record open = Record::array();
    double held = 0.0;
    for (const Record& r : all)
        if (!taken.count(text_of(member(r, "id")))) {
            open.push_back(r);
            held += number_of(member(r, "qty"));
        }
    if (open.empty()) return {true, nullptr};
    if (new_qty <= _sell_qty(product) - held + QTY_EPS) return {true, nullptr};
    // While the cashier answers, timers and queued work still run: the cart stays as it is
    // (other adds queue behind this one, see _add_to_cart).
    _res_waiting = true;
    try {
        const std::pair<bool, Record> answer = _res_warn_dialog(product, open);
        _res_waiting = false;
        return answer;
    } catch (...) {
        _res_waiting = false;
        throw;
    }
}

std::pair<bool, Record> SaleTill::_res_warn_dialog(const Record& product, const Record& open) {
    ReserveWarnFacts facts{product, open, _sell_qty(product), _where()};
    const std::pair<bool, Record> answer = ReserveWarning::ask(ctx_, host_.till_window(), facts, &_res_warn_open);
    host_.schedule("_refocus_pos", REFOCUS_AFTER_MS, [this] { _refocus_pos(); });
    return answer;
}

}  // namespace varokan::app
