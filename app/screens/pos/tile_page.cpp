// Which goods one page of the sale screen's product tiles shows.
#include "app/screens/pos/tile_page.h"

#include <algorithm>

#include "app/tables.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool blank(const std::string& text) { return trim(text).empty(); }

std::string field_text(const Record& product, const char* key) {
    const auto it = product.find(key);
    return it == product.end() ? std::string() : text_of(*it);
}

bool in_chip(const Record& product, const std::string& chip) {
    if (chip == ALL_CHIP) return true;
    if (chip == QUICK_TAB) return truth_of(product.value("quick", Record(false)));
    return field_text(product, "category") == chip;
}

bool finds(const std::string& query, const Record& product) {
    const auto name = product.find("name");
    if (name != product.end() && nmatch(query, *name)) return true;
    const std::string code = trim(query);
    return field_text(product, "barcode").starts_with(code);
}

}  // namespace

bool TileFilter::matches(const Record& product) const {
    if (blank(query)) return in_chip(product, chip);
    if (chip != QUICK_TAB && !in_chip(product, chip)) return false;
    return finds(query, product);
}

TilePage tile_page(const Records& products, const TileFilter& filter, int page, int size) {
    size = std::max(1, size);
    TilePage out;
    // Count first, cut the page out in a second pass: only the page's records are kept.
    const bool all = blank(filter.query) && filter.chip == ALL_CHIP;
    if (all) {
        out.total = static_cast<int>(products.size());
    } else {
        for (const Record& p : products)
            if (filter.matches(p)) ++out.total;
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
        if (!filter.matches(p)) continue;
        if (seen++ >= first) out.items.push_back(&p);
    }
    return out;
}

bool has_quick_pick(const Records& products) {
    return std::any_of(products.begin(), products.end(),
                       [](const Record& p) { return truth_of(p.value("quick", Record(false))); });
}

}  // namespace varokan::app
