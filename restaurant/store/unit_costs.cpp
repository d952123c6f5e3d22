// Unit costs: what one unit of every product costs, from its recipe (nested, divided by the
// yield) or from its stored cost; and writing the recipe costs into the catalogue after
// every recipe save and goods receipt, so that sales record the current cost.
#include <algorithm>
#include <unordered_map>

#include "restaurant/store/restoran_store.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// A cost written differs from the stored one by more than this.
constexpr double COST_EPSILON = 1e-6;
constexpr double MIN_YIELD = 1e-9;

struct CostRow {
    double cost;
    double yield;
};

// The divisor of a recipe's quantities: its yield, an empty or zero one counting as 1.
double yield_divisor(double yield) { return std::max(yield == 0.0 ? 1.0 : yield, MIN_YIELD); }

class UnitCosts {
  public:
    UnitCosts(std::unordered_map<std::string, CostRow> rows, const RecipeMap& recipes)
        : rows_(std::move(rows)), recipes_(recipes) {}

    Record all() {
        Record out = Record::object();
        for (const auto& [pid, row] : rows_) out[pid] = value(pid);
        return out;
    }

  private:
    double value(const std::string& pid) {
        if (auto m = memo_.find(pid); m != memo_.end()) return m->second;
        auto row = rows_.find(pid);
        if (row == rows_.end()) return 0.0;
        auto recipe = recipes_.find(pid);
        double v = row->second.cost;
        // A product met again on its own path (a stored cycle) is worth its stored cost.
        if (recipe != recipes_.end() && !path_.count(pid)) {
            path_.insert(pid);
            double sum = 0.0;
            for (const Record& line : recipe->second)
                sum += number_of(line["qty_gross"]) * value(text_of(line["ingredient_id"]));
            path_.erase(pid);
            v = sum / yield_divisor(row->second.yield);
        }
        memo_[pid] = v;
        return v;
    }

    std::unordered_map<std::string, CostRow> rows_;
    const RecipeMap& recipes_;
    std::unordered_map<std::string, double> memo_;
    std::set<std::string> path_;
};

}  // namespace

Record RestoranStore::rs_unit_costs() {
    std::unordered_map<std::string, CostRow> rows;
    for (const Record& r : conn().query("SELECT id, cost, rs_yield FROM products"))
        rows[text_of(r["id"])] = {number_of(r["cost"]), number_of(r["rs_yield"], 1.0)};
    const RecipeMap recipes = _rs_recipe_rows();
    return UnitCosts(std::move(rows), recipes).all();
}

int64_t RestoranStore::rs_recalc_costs() {
    const Records owners = conn().column("SELECT DISTINCT product_id FROM rs_recipe_items");
    if (owners.empty()) return 0;
    const Record costs = rs_unit_costs();
    std::vector<std::pair<std::string, double>> changed;
    for (const Record& owner : owners) {
        const std::string pid = text_of(owner);
        if (!costs.contains(pid)) continue;
        const double fresh = py_round(number_of(costs[pid]), 4);
        const Record* listed = product_by_id(pid);
        const double old = listed ? number_of(member(*listed, "cost")) : 0.0;
        if (std::fabs(fresh - old) > COST_EPSILON) changed.emplace_back(pid, fresh);
    }
    if (changed.empty()) return 0;
    // Through the product update, so that the journal shows every cost a recipe moved; one
    // transaction keeps all of them or none.
    conn().transaction([&] {
        for (const auto& [pid, cost] : changed) update_product(pid, Record{{"cost", cost}});
    });
    return static_cast<int64_t>(changed.size());
}

Record RestoranStore::delete_receipt(const Record& rid, const Record& restore_stock) {
    Record result = DataStore::delete_receipt(rid, restore_stock);
    rs_recalc_costs();
    return result;
}

}  // namespace varokan::restaurant
