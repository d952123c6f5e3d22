// Unit costs: what one unit of every product costs, from its recipe (nested, divided by the
// yield) or from its stored cost; and writing the recipe costs into the catalogue after
// every recipe save and goods receipt, so that sales record the current cost.
#include <algorithm>
#include <unordered_map>

#include "restaurant/store/restoran_store.h"
#include "store/audited.h"
#include "store/database.h"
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

// The unit costs of the products as the product and recipe tables hold them now, each
// valued once, when first asked for.
class UnitCosts {
  public:
    UnitCosts(Database& db, RecipeMap recipes) : recipes_(std::move(recipes)) {
        db.each_row("SELECT id, cost, rs_yield FROM products", {}, [&](sqlite3_stmt* st) {
            rows_[text_of(Database::value_at(st, 0))] = {number_of(Database::value_at(st, 1)),
                                                         number_of(Database::value_at(st, 2), 1.0)};
        });
    }

    bool has(const std::string& pid) const { return rows_.count(pid) > 0; }

    double of(const std::string& pid) { return value(pid); }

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
    const RecipeMap recipes_;
    std::unordered_map<std::string, double> memo_;
    std::set<std::string> path_;
};

}  // namespace

Record RestoranStore::rs_unit_costs() { return UnitCosts(conn(), _rs_recipe_rows()).all(); }

int64_t RestoranStore::rs_recalc_costs() {
    const Records owners = conn().column("SELECT DISTINCT product_id FROM rs_recipe_items");
    if (owners.empty()) return 0;
    // Only the owners are valued (and what they are made of): the whole map as a record
    // would cost more than the recalculation itself in a large catalogue.
    UnitCosts costs(conn(), _rs_recipe_rows());
    std::vector<std::pair<std::string, double>> changed;
    for (const Record& owner : owners) {
        const std::string pid = text_of(owner);
        if (!costs.has(pid)) continue;
        const double fresh = py_round(costs.of(pid), 4);
        const Record* listed = product_by_id(pid);
        const double old = listed ? number_of(member(*listed, "cost")) : 0.0;
        if (std::fabs(fresh - old) > COST_EPSILON) changed.emplace_back(pid, fresh);
    }
    if (changed.empty()) return 0;
    write_costs(changed);
    return static_cast<int64_t>(changed.size());
}

void RestoranStore::write_costs(const std::vector<std::pair<std::string, double>>& costs) {
    Records before;
    std::vector<Params> rows;
    for (const auto& [pid, cost] : costs) {
        const Record* listed = product_by_id(pid);
        before.push_back(listed ? *listed : Record());
        rows.push_back({cost, pid});
    }
    // One batch in one transaction keeps all the costs or none, and the product list is
    // read once for all of them; the journal shows every cost a recipe moved, as a product
    // edit of that cost would.
    const AuditRule* rule = audit_rule_for("update_product");
    try {
        conn().transaction([&] {
            conn().run_many("UPDATE products SET cost = ? WHERE id = ?", rows);
            reload_products();
            if (!rule) return;
            for (size_t i = 0; i < costs.size(); ++i)
                ops::write_audit_row(
                    *this, *rule,
                    {{"pid", costs[i].first}, {"patch", Record{{"cost", costs[i].second}}}},
                    before[i], nullptr);
        });
    } catch (...) {
        // The list was read from costs that are now undone.
        reload_products();
        throw;
    }
}

Record RestoranStore::delete_receipt(const Record& rid, const Record& restore_stock) {
    Record result = DataStore::delete_receipt(rid, restore_stock);
    rs_recalc_costs();
    return result;
}

}  // namespace varokan::restaurant
