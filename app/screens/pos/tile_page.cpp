// Which goods the sale screen's product tiles show, and one page of them.
#include "app/screens/pos/tile_page.h"

#include <algorithm>
#include <unordered_map>

#include "app/tables.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool is_quick(const Record& product) { return truth_of(member(product, "quick")); }

bool in_chip(const Record& product, const std::string& chip) {
    if (chip == ALL_CHIP) return true;
    const Record& category = member(product, "category");
    return category.is_string() && category.get_ref<const std::string&>() == chip;
}

bool has_blank(const std::string& text) {
    return text.find_first_of(" \t\r\n\v\f") != std::string::npos;
}

// Whether `query` occurs in a stored text field, without making a copy of it.
bool field_holds(const Record& product, const char* key, const std::string& query) {
    const Record& v = member(product, key);
    if (v.is_string()) return v.get_ref<const std::string&>().find(query) != std::string::npos;
    return !v.is_null() && text_of(v).find(query) != std::string::npos;
}

// Whether `query` occurs in the product's codes joined by single spaces. A query without a
// blank cannot span two codes, and every code is a piece of the stored texts, so a field
// that does not hold it settles the question without joining the codes.
bool in_codes(const Record& product, const std::string& query) {
    if (!has_blank(query)) {
        if (field_holds(product, "barcode", query)) return true;
        if (!field_holds(product, "alt_barcodes", query)) return false;
    }
    return bc_text(product).find(query) != std::string::npos;
}

// The filter with its search text worked out once, for a pass over the whole list.
class Selection {
  public:
    explicit Selection(const TileFilter& f)
        : chip_(f.chip.empty() ? std::string(ALL_CHIP) : f.chip), query_(pylower(trim(f.query))) {}
    bool everything() const { return query_.empty() && chip_ == ALL_CHIP; }
    bool ordered() const { return query_.empty() && chip_ == QUICK_TAB; }
    bool operator()(const Record& product) const {
        if (chip_ == QUICK_TAB) {
            if (query_.empty()) return is_quick(product);
        } else if (!in_chip(product, chip_)) {
            return false;
        }
        if (query_.empty()) return true;
        return nmatch(query_, member(product, "name")) || in_codes(product, query_);
    }

  private:
    const std::string chip_;
    const std::string query_;
};

// Sorts the quick-pick goods by their place in the stored order; goods without a place
// keep their list order after the others.
void put_in_quick_order(std::vector<const Record*>& goods, const std::vector<std::string>& order) {
    if (order.empty()) return;
    std::unordered_map<std::string, size_t> place;
    for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
    const size_t last = place.size();
    auto rank = [&](const Record* p) {
        const auto it = place.find(text_of(member(*p, "id")));
        return it == place.end() ? last : it->second;
    };
    std::vector<std::pair<size_t, const Record*>> keyed;
    keyed.reserve(goods.size());
    for (const Record* p : goods) keyed.emplace_back(rank(p), p);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < goods.size(); ++i) goods[i] = keyed[i].second;
}

}  // namespace

bool TileFilter::matches(const Record& product) const { return Selection(*this)(product); }

std::vector<const Record*> filter_goods(const Records& products, const TileFilter& filter,
                                        const std::vector<std::string>& quick_order) {
    const Selection selected(filter);
    std::vector<const Record*> out;
    if (selected.everything()) {
        out.reserve(products.size());
        for (const Record& p : products) out.push_back(&p);
        return out;
    }
    for (const Record& p : products)
        if (selected(p)) out.push_back(&p);
    if (selected.ordered()) put_in_quick_order(out, quick_order);
    return out;
}

TilePage tile_page(const std::vector<const Record*>& goods, int page, int size) {
    size = std::max(1, size);
    TilePage out;
    out.total = static_cast<int>(goods.size());
    out.pages = std::max(1, (out.total + size - 1) / size);
    out.page = std::clamp(page, 0, out.pages - 1);
    const int first = out.page * size;
    const int last = std::min(out.total, first + size);
    if (first < last) out.items.assign(goods.begin() + first, goods.begin() + last);
    return out;
}

TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size) {
    return tile_page(filter_goods(products, filter), page, size);
}

bool has_quick_pick(const Records& products) {
    return std::any_of(products.begin(), products.end(), is_quick);
}

}  // namespace varokan::app
