// The figures of the restaurant's home page: what is on the menu, which dishes still lack a
// recipe, which stocked products are running low or used up, and what the stock is worth at
// cost. Menu dishes hold no stock of their own, so only the stocked kinds count there.
#include <algorithm>
#include <unordered_set>

#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/reading_order.h"

namespace varokan::restaurant {

namespace {

bool is_low(const Record& p) {
    return number_of(member(p, "stock")) <= number_of(member(p, "min_stock"));
}

// Used up first, then those still above zero; in the reading order of their names within
// each (stably).
Records sorted_low(const std::vector<const Record*>& stocked) {
    std::vector<std::pair<std::pair<bool, std::string>, const Record*>> keyed;
    for (const Record* p : stocked)
        if (is_low(*p))
            keyed.push_back(
                {{number_of(member(*p, "stock")) > 0, reading_key(text_of(member(*p, "name")))}, p});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Records out;
    for (const auto& [key, p] : keyed) out.push_back(*p);
    return out;
}

double stock_value(const std::vector<const Record*>& stocked) {
    double sum = 0;
    for (const Record* p : stocked)
        sum += std::max(number_of(member(*p, "stock")), 0.0) * number_of(member(*p, "cost"));
    return money(sum);
}

}  // namespace

Record RestoranStore::rs_overview() {
    std::unordered_set<std::string> owners;
    for (const Record& id : conn().column("SELECT DISTINCT product_id FROM rs_recipe_items"))
        owners.insert(text_of(id));
    // One pass over the loaded list, nothing copied: a large catalogue is read once.
    const ProductList list = products();
    const auto is = [](const Texts& kinds, const std::string& kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    std::vector<const Record*> stocked;
    int64_t menu = 0, dishes = 0, raw = 0;
    Record no_recipe = Record::array();
    for (const Record& p : *list) {
        const std::string kind = restaurant::rs_kind_of(p);
        if (is(RS_SELLABLE, kind) && truth_of(member(p, "rs_menu"))) ++menu;
        if (is(RS_STOCKED, kind)) stocked.push_back(&p);
        if (kind == "raw") ++raw;
        if (kind != "dish") continue;
        ++dishes;
        if (!owners.count(text_of(member(p, "id")))) no_recipe.push_back(member(p, "name"));
    }
    return {{"menu", menu},
            {"dishes", dishes},
            {"no_recipe", no_recipe},
            {"raw", raw},
            {"low", sorted_low(stocked)},
            {"stock_value", stock_value(stocked)},
            {"today", iso_seconds(now())}};
}

}  // namespace varokan::restaurant
