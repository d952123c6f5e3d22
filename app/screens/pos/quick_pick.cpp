// The quick-pick list: goods starred for the quick-pick chip, in an order kept for the
// whole shop.
//
// Membership is the product's `quick` flag alone; the order is the shop setting
// `quick_order` alone (a JSON array of product ids, leftmost tile first). A starred product
// the order does not name follows the placed ones, in product-list order; an id of a
// product no longer starred is passed over and dropped at the next move, which writes the
// order of the starred goods whole.
#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <map>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "app/screens/pos/pos_notice_texts.h"

namespace varokan::app {

namespace {

std::string id_text(const Record& product) { return text_of(product.value("id", Record(""))); }

// The target place of a move from `cur`: one left, one right, or the place written in
// `where` (digits, maybe signed; out of range reads as the far end on its side). None
// when `where` is none of these.
std::optional<long long> move_target(const std::string& where, size_t cur) {
    if (where == "left") return static_cast<long long>(cur) - 1;
    if (where == "right") return static_cast<long long>(cur) + 1;
    long long n = 0;
    const char* end = where.data() + where.size();
    const auto [ptr, ec] = std::from_chars(where.data(), end, n);
    if (ptr != end || where.empty()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return where[0] == '-' ? LLONG_MIN : LLONG_MAX;
    if (ec != std::errc()) return std::nullopt;
    return n;
}

// The ids as a JSON array of texts, items parted by a comma and a blank.
std::string order_json(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + Record(ids[i]).dump();
    return out + "]";
}

}  // namespace

std::vector<std::string> SaleTill::_quick_order() {
    try {
        std::string text = text_of(store().get_meta("quick_order", ""));
        if (text.empty()) text = "[]";
        const Record order = Record::parse(text, nullptr, false);
        if (!order.is_array()) return {};
        std::vector<std::string> ids;
        for (const Record& id : order) ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
        return ids;
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> SaleTill::_quick_ids() {
    std::map<std::string, size_t> place;
    const std::vector<std::string> order = _quick_order();
    for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;  // a repeat takes its last place
    std::vector<std::string> ids;
    if (const ProductList products = store().products())
        for (const Record& p : *products)
            if (truth_of(p.value("quick", Record(false)))) ids.push_back(id_text(p));
    const auto key = [&](const std::string& id) {
        const auto it = place.find(id);
        return it == place.end() ? place.size() : it->second;
    };
    std::stable_sort(ids.begin(), ids.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return ids;
}

void SaleTill::_quick_move(const std::string& pid, const std::string& where) {
    std::vector<std::string> ids = _quick_ids();
    const auto at = std::find(ids.begin(), ids.end(), pid);
    if (at == ids.end()) return;
    const size_t cur = static_cast<size_t>(at - ids.begin());
    const std::optional<long long> target = move_target(where, cur);
    if (!target) return;
    const auto last = static_cast<long long>(ids.size()) - 1;
    const auto to = static_cast<size_t>(std::max(std::min(*target, last), 0LL));
    if (to == cur) return;
    ids.erase(at);
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(to), pid);
    store().set_meta("quick_order", Record(order_json(ids)));
    grid_._refresh_product_grid();
    _focus_search();
}

void SaleTill::_pos_toggle_quick(const std::string& pid) {
    const ProductList products = store().products();
    if (!products) return;
    const auto it = std::find_if(products->begin(), products->end(),
                                 [&](const Record& p) { return id_text(p) == pid; });
    if (it == products->end()) return;
    const bool on = !truth_of(it->value("quick", Record(false)));
    const std::string name = cut_chars(text_of(it->value("name", Record(""))), FLASH_NAME_CHARS);
    store().update_product(pid, Record{{"quick", on ? 1 : 0}});
    if (on)
        _flash("⭐ Tez seçimə əlavə olundu: " + name, COLOR_EMERALD);
    else
        _flash("Tez seçimdən çıxarıldı: " + name, ctx_.look()._muted());
    grid_._refresh_product_grid();
    _focus_search();
}

}  // namespace varokan::app
