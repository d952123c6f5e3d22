// Which goods the sale screen's product tiles show, and one page of them.
#include "app/screens/pos/tile_page.h"

#include <algorithm>
#include <unordered_map>

#include "app/fixed_tables/tables.h"
#include "store/product_fields.h"
#include "store/product_folds.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// One field of the product records, found fast: the records of one list keep their fields
// in the same order, so the place found in one record is tried first in the next (a
// record is a list of fields searched from the front otherwise).
class Field {
  public:
    explicit Field(const char* key) : key_(key) {}
    const Record& operator()(const Record& p) const {
        static const Record none;
        if (!p.is_object()) return none;
        const auto& fields = p.get_ref<const Record::object_t&>();
        if (slot_ < fields.size()) {
            const auto& at = *(fields.begin() + static_cast<std::ptrdiff_t>(slot_));
            if (at.first == key_) return at.second;
        }
        size_t i = 0;
        for (const auto& [key, value] : fields) {
            if (key == key_) {
                slot_ = i;
                return value;
            }
            ++i;
        }
        return none;
    }

  private:
    std::string key_;
    mutable size_t slot_ = static_cast<size_t>(-1);
};

bool has_blank(const std::string& text) {
    return text.find_first_of(" \t\r\n\v\f") != std::string::npos;
}

// Whether `query` occurs in a stored text field, without making a copy of it.
bool holds(const Record& v, const std::string& query) {
    if (v.is_string()) return v.get_ref<const std::string&>().find(query) != std::string::npos;
    return !v.is_null() && text_of(v).find(query) != std::string::npos;
}

// The filter with its search text worked out once, for a pass over the whole list.
class Selection {
  public:
    explicit Selection(const TileFilter& f)
        : chip_(f.chip.empty() ? std::string(ALL_CHIP) : f.chip),
          query_(pylower(trim(f.query))),
          head_(query_.substr(0, query_.find_first_of(" \t\r\n\v\f"))),
          name_query_(query_),
          quick_chip_(chip_ == QUICK_TAB),
          all_chip_(chip_ == ALL_CHIP) {}
    bool everything() const { return query_.empty() && all_chip_; }
    bool ordered() const { return query_.empty() && quick_chip_; }
    // Whether `product` is selected; `fold`, when given, holds its folded search texts.
    bool operator()(const Record& product, const ProductFold* fold = nullptr) const {
        if (quick_chip_) {
            if (query_.empty()) return truth_of(quick_(product));
        } else if (!all_chip_) {
            const Record& category = category_(product);
            if (!category.is_string() || category.get_ref<const std::string&>() != chip_)
                return false;
        }
        if (query_.empty()) return true;
        if (fold)
            return fold->codes.find(query_) != std::string::npos || name_query_.finds(fold->name);
        return in_codes(product) || nmatch(query_, name_(product));
    }

  private:
    // Whether the query occurs in the product's codes joined by single spaces. Every code is
    // a piece of the stored barcode fields, so a field that does not hold the query's first
    // word settles the question without joining the codes.
    bool in_codes(const Record& product) const {
        const Record& barcode = barcode_(product);
        if (!has_blank(query_) && holds(barcode, query_)) return true;
        if (!holds(barcode, head_) && !holds(alt_(product), head_)) return false;
        return bc_text(product).find(query_) != std::string::npos;
    }

    const std::string chip_;
    const std::string query_;
    const std::string head_;  // the query up to its first blank
    const NameQuery name_query_;
    const bool quick_chip_, all_chip_;
    Field quick_{"quick"}, category_{"category"}, name_{"name"}, barcode_{"barcode"},
        alt_{"alt_barcodes"};
};

// Sorts the quick-pick goods by their place in the stored order; goods without a place
// keep their list order after the others.
void put_in_quick_order(std::vector<const Record*>& goods, const std::vector<std::string>& order) {
    if (order.empty()) return;
    std::unordered_map<std::string, size_t> place;
    for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
    const size_t last = place.size();
    const Field id("id");
    auto rank = [&](const Record* p) {
        const auto it = place.find(text_of(id(*p)));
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
                                        const std::vector<std::string>& quick_order,
                                        const ProductFolds* folds) {
    const Selection selected(filter);
    std::vector<const Record*> out;
    if (selected.everything()) {
        out.reserve(products.size());
        for (const Record& p : products) out.push_back(&p);
        return out;
    }
    if (folds && folds->fit(products) && selected.ordered()) {
        // The quick-pick goods without a search: the places the folds keep of them.
        for (size_t i : folds->quick) out.push_back(&products[i]);
    } else if (folds && folds->fit(products)) {
        for (size_t i = 0; i < products.size(); ++i)
            if (selected(products[i], &folds->folds[i])) out.push_back(&products[i]);
    } else {
        for (const Record& p : products)
            if (selected(p)) out.push_back(&p);
    }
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

TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size,
                   const ProductFolds* folds) {
    return tile_page(filter_goods(products, filter, {}, folds), page, size);
}

bool has_quick_pick(const Records& products) {
    const Field quick("quick");
    return std::any_of(products.begin(), products.end(),
                       [&](const Record& p) { return truth_of(quick(p)); });
}

}  // namespace varokan::app
