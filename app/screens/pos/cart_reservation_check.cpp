// Reserved goods at the till: before a line is made or grown, the cart asks whether the
// new quantity still leaves enough for the reservations this sale has not taken. The
// active reservations are read from the store at most every 15 seconds (at once when
// asked fresh, and whenever the window's store object was replaced).
#include <chrono>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

namespace {

constexpr auto RES_CACHE_FOR = std::chrono::seconds(15);

}  // namespace

Record SaleTill::_res_map(bool fresh) {
    const auto now = std::chrono::steady_clock::now();
    const StoreInterface* st = ctx_.shop_store();
    if (!fresh && _res_cache.is_object() && _res_cache_store == st && now - _res_cache_at < RES_CACHE_FOR)
        return _res_cache;
    Record map = Record::object();
    try {
        if (st) map = const_cast<StoreInterface*>(st)->reserved_map();
        if (!map.is_object()) map = Record::object();
    } catch (const std::exception&) {
        map = Record::object();  // a store that cannot answer holds no reservation back
    }
    _res_cache = map;
    _res_cache_at = now;
    _res_cache_store = st;
    return map;
}

std::pair<bool, Record> SaleTill::_res_check(const Record& product, double new_qty) {
    const Record map = _res_map();
    const Record& all = member(map, text_of(member(product, "id")));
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
    return _res_warn_dialog(product, open);
}

// The reservations module brings the full warning (which of the holders buys, or an
// Admin's approval for another buyer); until then the cashier says whether the buyer is
// the holder of the oldest open reservation, and otherwise the goods stay held.
std::pair<bool, Record> SaleTill::_res_warn_dialog(const Record& product, const Record& open) {
    const Record& first = open.front();
    const std::string who = text_of(member(first, "customer_name"));
    const std::string unit = text_of(member(product, "unit"));
    const std::string text = text_of(member(product, "name")) + " bron olunub (" + fmt_qty(member(first, "qty")) +
                             (unit.empty() ? "" : " " + unit) + ")." +
                             (who.empty() ? "" : "\nBron edən: " + who) + "\n\nAlıcı bron edən müştəridir?";
    if (!ctx_.dialogs().ask_yes_no("Bron olunmuş mal", text)) return {false, nullptr};
    return {true, member(first, "id")};
}

}  // namespace varokan::app
