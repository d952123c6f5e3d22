/*
 * Turns product records into what the costing screen's dish list shows. rc_listed filters and
 * orders the products, rc_dish_row makes the cells and colour tag of one product, and
 * rc_count_line words the total. The functions keep no state and work from their arguments alone.
 */
#include "restaurant/screens/costing/rc_dish_rows.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "restaurant/store/product_kinds.h"
#include "store/editions.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const NONE = "—";

}  // namespace

// rc_listed compares against these exact texts, so a renamed filter must change there too.
// "Hamısı" has no test of its own and therefore drops nothing.
const Texts RC_FILTERS = {"Hamısı", "Yeməklər", "Yarımfabrikat", "Reseptsiz"};

Records rc_listed(const Records& owners, const std::unordered_set<std::string>& has, const std::string& filter,
                  const std::string& q) {
    using Key = std::tuple<bool, std::string, std::string>;
    std::vector<std::pair<Key, const Record*>> kept;
    for (const Record& p : owners) {
        const std::string kind = rs_kind_of(p);
        if (filter == "Yeməklər" && kind != "dish") continue;
        if (filter == "Yarımfabrikat" && kind != "semi") continue;
        if (filter == "Reseptsiz" && has.count(text_of(member(p, "id")))) continue;
        // A product is dropped when both its name and its category miss. The category is lowered
        // before the search but q is not, so q must arrive in lower case.
        if (!q.empty() && !nmatch(q, member(p, "name")) &&
            pylower(text_of(member(p, "category"))).find(q) == std::string::npos)
            continue;
        // false sorts before true, so kind != "dish" puts dishes first. The pointer refers into
        // owners, and records are copied after sorting.
        kept.push_back({Key{kind != "dish", pylower(text_of(member(p, "category"))), pylower(text_of(member(p, "name")))}, &p});
    }
    // Texts compare by their code points: UTF-8 bytes order the same way.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Records out;
    out.reserve(kept.size());
    for (const auto& entry : kept) out.push_back(*entry.second);
    return out;
}

app::TableRow rc_dish_row(const Record& p, bool has_recipe, double target) {
    const double cost = number_of(member(p, "cost"));
    const double price = number_of(member(p, "price"));
    std::string name = text_of(member(p, "name"));
    if (rs_kind_of(p) != "dish") name += "  · yarımfabrikat";
    std::string fc = "yox";
    Texts tags;
    // A missing recipe outranks the price check: the cell stays "yox" and no food cost is judged,
    // even when a cost is stored.
    if (!has_recipe) {
        tags.push_back("off");
    } else if (price > 0 && cost > 0) {
        // With target 30, cost 3 and price 8 give 37.5, shown as "38%" and amber because it is not
        // above 40; cost 5 gives 62.5, shown as "62%" and red.
        const double pct = cost / price * 100;
        // A value halfway between two whole numbers goes to the even one.
        fc = std::to_string(static_cast<long long>(std::nearbyint(pct))) + "%";
        if (pct > target + 10)
            tags.push_back("red");
        else if (pct > target)
            tags.push_back("amber");
    } else {
        fc = NONE;
    }
    return {text_of(member(p, "id")), Record::array({name, cost != 0 ? fmt_money(cost) : NONE, fc}), tags};
}

std::string rc_count_line(size_t listed, int64_t dishes_without) {
    std::string line = std::to_string(listed) + " məhsul";
    if (dishes_without > 0) line += "  ·  " + std::to_string(dishes_without) + " yeməyin resepti yoxdur";
    return line;
}

}  // namespace varokan::restaurant
