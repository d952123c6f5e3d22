// Which goods one page of the sale screen's product tiles shows.
#include "app/screens/pos/tile_page.h"

#include <algorithm>

#include "app/tables.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// The text field `key` of a product, read in place; empty when it is missing or no text.
const std::string& text_field(const Record& product, const char* key) {
    static const std::string none;
    const auto it = product.find(key);
    return it != product.end() && it->is_string() ? it->get_ref<const std::string&>() : none;
}

bool in_chip(const Record& product, const std::string& chip) {
    if (chip == ALL_CHIP) return true;
    if (chip == QUICK_TAB) return truth_of(product.value("quick", Record(false)));
    return text_field(product, "category") == chip;
}

// The filter with its trimmed search text worked out once, for a pass over the whole list.
class Selection {
  public:
    explicit Selection(const TileFilter& f)
        : chip_(f.chip), query_(f.query), code_(trim(f.query)) {}
    bool everything() const { return code_.empty() && chip_ == ALL_CHIP; }
    bool operator()(const Record& product) const {
        if (code_.empty()) return in_chip(product, chip_);
        if (chip_ != QUICK_TAB && !in_chip(product, chip_)) return false;
        const auto name = product.find("name");
        if (name != product.end() && nmatch(query_, *name)) return true;
        return text_field(product, "barcode").starts_with(code_);
    }

  private:
    const std::string& chip_;
    const std::string& query_;
    const std::string code_;
};

}  // namespace

bool TileFilter::matches(const Record& product) const { return Selection(*this)(product); }

TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size) {
    size = std::max(1, size);
    TilePage out;
    // Count first, cut the page out in a second pass: only the page's records are kept.
    const Selection selected(filter);
    const bool all = selected.everything();
    if (all) {
        out.total = static_cast<int>(products.size());
    } else {
        for (const Record& p : products)
            if (selected(p)) ++out.total;
    }
    out.pages = std::max(1, (out.total + size - 1) / size);
    out.page = std::clamp(page, 0, out.pages - 1);
    const int first = out.page * size;
    const int last = std::min(out.total, first + size);
    if (all) {
        for (int i = first; i < last; ++i) out.items.push_back(&products[i]);
        return out;
    }
    int seen = 0;
    for (const Record& p : products) {
        if (seen >= last) break;
        if (!selected(p)) continue;
        if (seen++ >= first) out.items.push_back(&p);
    }
    return out;
}

bool has_quick_pick(const Records& products) {
    return std::any_of(products.begin(), products.end(),
                       [](const Record& p) { return truth_of(p.value("quick", Record(false))); });
}

}  // namespace varokan::app
