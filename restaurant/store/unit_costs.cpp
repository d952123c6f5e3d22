// Unit costs: what one unit of every product costs, from its recipe (nested, divided by the
// yield) or from its stored cost; and writing the recipe costs into the catalogue after
// every recipe save and goods receipt, so that sales record the current cost. The costs may
// also be found by a worker on a connection of its own and written here afterwards.
#include <algorithm>
#include <unordered_map>

#include "restaurant/store/recipe_costs.h"
#include "restaurant/store/restoran_store.h"
#include "store/audited.h"
#include "store/database.h"
#include "store/db_files.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// A cost written differs from the stored one by more than this.
constexpr double COST_EPSILON = 1e-6;
constexpr double MIN_YIELD = 1e-9;
// The product list takes back at most this many changed rows at a time.
constexpr size_t RELOAD_CHUNK = 200;

struct CostRow {
    double cost;
    double yield;
};

// The divisor of a recipe's quantities: its yield, an empty or zero one counting as 1.
double yield_divisor(double yield) { return std::max(yield == 0.0 ? 1.0 : yield, MIN_YIELD); }

// The unit costs of the products as the product and recipe tables hold them now, each
// valued once, when first asked for. Every product row is read up front, or, for valuing a
// few products (`lazy`), each row when first needed.
class UnitCosts {
  public:
    UnitCosts(Database& db, RecipeMap recipes) : recipes_(std::move(recipes)) {
        db.each_row("SELECT id, cost, rs_yield FROM products", {}, [&](sqlite3_stmt* st) {
            rows_[text_of(Database::value_at(st, 0))] = row_at(st, 1);
        });
    }
    static UnitCosts lazy(Database& db, RecipeMap recipes) {
        return UnitCosts(&db, std::move(recipes));
    }

    bool has(const std::string& pid) { return row_of(pid) != nullptr; }

    double of(const std::string& pid) { return value(pid); }

    Record all() {
        // Appended straight to the object's entries: its own insert searches the entries
        // for the key first, which would make a large catalogue's map quadratic. The keys
        // come from a map, so none repeats.
        Record out = Record::object();
        auto& entries = static_cast<std::vector<std::pair<const std::string, Record>>&>(
            out.get_ref<Record::object_t&>());
        entries.reserve(rows_.size());
        for (const auto& [pid, row] : rows_) entries.emplace_back(pid, value(pid));
        return out;
    }

    // Every recipe owner that has a product row, with its cost rounded as it is stored.
    RecipeCosts owners() {
        RecipeCosts out;
        for (const auto& [pid, lines] : recipes_)
            if (has(pid)) out.emplace_back(pid, py_round(value(pid), 4));
        return out;
    }

  private:
    explicit UnitCosts(Database* lazy_db, RecipeMap recipes)
        : recipes_(std::move(recipes)), lazy_db_(lazy_db) {}

    static CostRow row_at(sqlite3_stmt* st, int first) {
        return {number_of(Database::value_at(st, first)),
                number_of(Database::value_at(st, first + 1), 1.0)};
    }

    // The stored cost and yield of `pid`, or null when the table has no such product.
    const CostRow* row_of(const std::string& pid) {
        if (auto row = rows_.find(pid); row != rows_.end()) return &row->second;
        if (!lazy_db_ || !absent_.insert(pid).second) return nullptr;
        const CostRow* found = nullptr;
        lazy_db_->each_row("SELECT cost, rs_yield FROM products WHERE id = ?", {pid},
                           [&](sqlite3_stmt* st) { found = &(rows_[pid] = row_at(st, 0)); });
        if (found) absent_.erase(pid);
        return found;
    }

    double value(const std::string& pid) {
        if (auto m = memo_.find(pid); m != memo_.end()) return m->second;
        const CostRow* row = row_of(pid);
        if (!row) return 0.0;
        auto recipe = recipes_.find(pid);
        double v = row->cost;
        // A product met again on its own path (a stored cycle) is worth its stored cost.
        if (recipe != recipes_.end() && !path_.count(pid)) {
            path_.insert(pid);
            double sum = 0.0;
            for (const Record& line : recipe->second)
                sum += number_of(line["qty_gross"]) * value(text_of(line["ingredient_id"]));
            path_.erase(pid);
            v = sum / yield_divisor(row->yield);
        }
        memo_[pid] = v;
        return v;
    }

    std::unordered_map<std::string, CostRow> rows_;
    RecipeMap recipes_;
    Database* lazy_db_ = nullptr;
    std::set<std::string> absent_;  // looked up lazily and not there
    std::unordered_map<std::string, double> memo_;
    std::set<std::string> path_;
};

}  // namespace

RecipeCosts recipe_costs_in(Database& db) {
    RecipeMap recipes = recipe_rows_in(db);
    if (recipes.empty()) return {};
    return UnitCosts(db, std::move(recipes)).owners();
}

RecipeCosts recipe_costs_apart(const std::string& path) {
    const std::unique_ptr<Database> db = db_connect_read_only(path);
    // One read transaction: the recipes and the costs are seen as of one moment. A failure
    // leaves it to the connection's closing, which ends it.
    db->exec("BEGIN");
    RecipeCosts costs = recipe_costs_in(*db);
    db->exec("COMMIT");
    return costs;
}

Record RestoranStore::rs_unit_costs() { return UnitCosts(conn(), _rs_recipe_rows()).all(); }

Record RestoranStore::rs_unit_costs_of(const Record& ids) {
    // Only the asked products are valued (and what they are made of), each row read when
    // first needed: a recipe's few lines never pay for the whole catalogue.
    Record out = Record::object();
    if (!ids.is_array()) return out;
    Texts roots;
    for (const Record& id : ids) roots.push_back(text_of(id));
    UnitCosts costs = UnitCosts::lazy(conn(), recipe_rows_from(conn(), roots));
    for (const Record& id : ids) {
        const std::string pid = text_of(id);
        if (!out.contains(pid) && costs.has(pid)) out[pid] = costs.of(pid);
    }
    return out;
}

RecipeCosts RestoranStore::moved_costs(const RecipeCosts& costs) const {
    RecipeCosts moved;
    for (const auto& [pid, cost] : costs) {
        const Record* listed = product_by_id(pid);
        const double old = listed ? number_of(member(*listed, "cost")) : 0.0;
        if (std::fabs(cost - old) > COST_EPSILON) moved.emplace_back(pid, cost);
    }
    return moved;
}

int64_t RestoranStore::rs_recalc_costs() {
    // Only the owners are valued (and what they are made of): the whole map as a record
    // would cost more than the recalculation itself in a large catalogue.
    const RecipeCosts changed = moved_costs(recipe_costs_in(conn()));
    if (changed.empty()) return 0;
    write_costs(changed);
    return static_cast<int64_t>(changed.size());
}

int64_t RestoranStore::rs_apply_recipe_costs(const RecipeCosts& found) {
    int64_t written = 0;
    conn().transaction([&] {
        const RecipeCosts candidates = moved_costs(found);
        if (candidates.empty()) return;
        // Valued again inside the write transaction, from the tables as they are now.
        UnitCosts now = UnitCosts::lazy(conn(), _rs_recipe_rows());
        RecipeCosts current;
        for (const auto& [pid, cost] : candidates)
            if (now.has(pid)) current.emplace_back(pid, py_round(now.of(pid), 4));
        const RecipeCosts changed = moved_costs(current);
        if (changed.empty()) return;
        write_costs(changed);
        written = static_cast<int64_t>(changed.size());
    });
    return written;
}

void RestoranStore::write_costs(const std::vector<std::pair<std::string, double>>& costs) {
    Records before;
    std::vector<Params> rows;
    Texts ids;
    for (const auto& [pid, cost] : costs) {
        const Record* listed = product_by_id(pid);
        before.push_back(listed ? *listed : Record());
        rows.push_back({cost, pid});
        ids.push_back(pid);
    }
    // One batch in one transaction keeps all the costs or none, and the product list takes
    // back only the rows written; the journal shows every cost a recipe moved, as a product
    // edit of that cost would.
    const AuditRule* rule = audit_rule_for("update_product");
    try {
        conn().transaction([&] {
            conn().run_many("UPDATE products SET cost = ? WHERE id = ?", rows);
            for (size_t i = 0; i < ids.size(); i += RELOAD_CHUNK)
                reload_products_of(Texts(ids.begin() + static_cast<std::ptrdiff_t>(i),
                                         ids.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           ids.size(), i + RELOAD_CHUNK))));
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

Record RestoranStore::add_receipt(const Record& items, const Record& supplier,
                                  const Record& invoice_no, const Record& note, const Record& user,
                                  const Record& username, const Record& supplier_id,
                                  const Record& paid, const Record& location,
                                  const Record& numbered) {
    Record result = DataStore::add_receipt(items, supplier, invoice_no, note, user, username,
                                           supplier_id, paid, location, numbered);
    rs_recalc_costs();
    return result;
}

Record RestoranStore::edit_receipt(const Record& rid, const Record& items, const Record& supplier,
                                   const Record& invoice_no, const Record& note,
                                   const Record& user, const Record& username,
                                   const Record& supplier_id, const Record& paid,
                                   const Record& location) {
    Record result = DataStore::edit_receipt(rid, items, supplier, invoice_no, note, user,
                                            username, supplier_id, paid, location);
    rs_recalc_costs();
    return result;
}

Record RestoranStore::cancel_receipt(const Record& rid, const Record& by_user) {
    Record result = DataStore::cancel_receipt(rid, by_user);
    rs_recalc_costs();
    return result;
}

Record RestoranStore::restore_receipt(const Record& rid, const Record& by_user) {
    Record result = DataStore::restore_receipt(rid, by_user);
    rs_recalc_costs();
    return result;
}

}  // namespace varokan::restaurant
