// Recipes: the lines of every dish and semi-finished product, the test that keeps them free
// of cycles, showing one recipe with its costs and saving one after checking every line.
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/roles.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// Longer unit and note texts are cut when saved, not refused.
constexpr size_t LINE_UNIT_MAX = 10;
constexpr size_t LINE_NOTE_MAX = 100;
// Lets through a net that floating-point arithmetic left a hair above the gross. The comparison
// uses the values before they are rounded to 6 places.
constexpr double NET_TOLERANCE = 1e-9;

// A number of a recipe form: a number, or a text that reads wholly as a decimal number with
// a point (blanks around it allowed). Nothing for anything else.
std::optional<double> point_number(const Record& v) {
    // Numbers pass without a range check, zero and negatives included; the callers set the limits.
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const std::string text = trim(v.get<std::string>());
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't read, so "12abc" ends early and is refused. The
    // finite test refuses "inf", "nan" and overflows such as "1e999", which strtod reads to the
    // end.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Only null and the empty text count as left out. A quantity of spaces is not blank here, so it
// goes on to point_number and is refused.
bool blank(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

// The yield of a save: a comma counts as the decimal point, an empty text as 1.
double read_yield(const Record& yield_qty) {
    if (yield_qty.is_null()) throw ValidationError("Çıxış rəqəm olmalıdır");
    std::string text = yield_qty.is_string() ? yield_qty.get<std::string>() : text_of(yield_qty);
    // Every comma becomes a point: "1,5" reads as 1.5, while "1,234.5" turns into "1.234.5" and is
    // refused, as strtod stops at the second point.
    for (char& c : text)
        if (c == ',') c = '.';
    if (trim(text).empty()) return 1.0;
    const std::optional<double> y = point_number(Record(text));
    if (!y) throw ValidationError("Çıxış rəqəm olmalıdır");
    if (*y <= 0) throw ValidationError("Çıxış 0-dan böyük olmalıdır");
    return *y;
}

// A yield as the journal shows it: whole numbers without a fraction, others in full.
std::string yield_text(double y) {
    // The limit keeps the cast within int64_t. A yield of 12.0 gives "12"; 2.5 goes to text_of.
    if (y == std::floor(y) && std::fabs(y) < 1e15) return std::to_string(static_cast<int64_t>(y));
    return text_of(Record(y));
}

// One checked line, ready to insert. The quantities are already rounded; `unit` is only stored
// beside them and converts nothing here.
struct NewLine {
    std::string ingredient_id;
    double gross;
    double net;
    std::string unit;
    std::string note;
};

// Gross and net of one save item, checked; `name` is the ingredient's.
std::pair<double, double> line_quantities(const Record& item, const std::string& name) {
    const std::string not_number = name + ": miqdar rəqəm olmalıdır";
    // A gross left out stays 0 and is refused below as not positive, so it is in effect required.
    double gross = 0.0;
    if (!blank(item, "qty_gross")) {
        const auto g = point_number(item["qty_gross"]);
        if (!g) throw ValidationError(not_number);
        gross = *g;
    }
    // A net left out equals the gross, meaning no loss: gross 0.25 alone gives 0.25 and 0.25.
    // Gross 1 with net 1.2 is refused, net 0 is allowed.
    double net = gross;
    if (!blank(item, "qty_net")) {
        const auto n = point_number(item["qty_net"]);
        if (!n) throw ValidationError(not_number);
        net = *n;
    }
    if (gross <= 0) throw ValidationError(name + ": brutto 0-dan böyük olmalıdır");
    if (net < 0 || net > gross + NET_TOLERANCE)
        throw ValidationError(name + ": netto 0 ilə brutto arasında olmalıdır");
    return {gross, net};
}

// The index points into `list`, which must outlive it and stay unchanged. If an id occurs twice,
// the first record wins.
std::unordered_map<std::string, const Record*> index_by_id(const Records& list) {
    std::unordered_map<std::string, const Record*> index;
    index.reserve(list.size());
    for (const Record& p : list) index.emplace(text_of(member(p, "id")), &p);
    return index;
}

}  // namespace

RecipeMap recipe_rows_in(Database& db) {
    RecipeMap recipes;
    // Rows are appended as they come, so this ORDER BY is what puts each product's lines in recipe
    // order.
    for (Record& row : db.query("SELECT * FROM rs_recipe_items ORDER BY product_id, sort, id"))
        recipes[text_of(row["product_id"])].push_back(std::move(row));
    return recipes;
}

RecipeMap recipe_rows_from(Database& db, const Texts& roots) {
    RecipeMap recipes;
    // Ids are marked when queued, so an ingredient shared by several recipes is queried once, and
    // the walk ends even if the stored rows form a cycle.
    std::unordered_set<std::string> seen(roots.begin(), roots.end());
    std::vector<std::string> pending(roots.begin(), roots.end());
    while (!pending.empty()) {
        const std::string pid = pending.back();
        pending.pop_back();
        Records rows = db.query("SELECT * FROM rs_recipe_items WHERE product_id = ? ORDER BY sort, id", {pid});
        // A product without lines gets no entry; look-ups in the map read a missing key as "no
        // recipe".
        if (rows.empty()) continue;
        for (const Record& row : rows) {
            std::string ing = text_of(row["ingredient_id"]);
            if (seen.insert(ing).second) pending.push_back(std::move(ing));
        }
        recipes.emplace(pid, std::move(rows));
    }
    return recipes;
}

RecipeMap RestoranStore::_rs_recipe_rows() { return recipe_rows_in(conn()); }

bool RestoranStore::rs_has_recipe(const std::string& pid) {
    return !conn()
                .query_one("SELECT 1 FROM rs_recipe_items WHERE product_id = ? LIMIT 1", {pid})
                .is_null();
}

Texts RestoranStore::rs_recipe_owner_ids() {
    Texts ids;
    for (const Record& row : conn().query("SELECT DISTINCT product_id FROM rs_recipe_items"))
        ids.push_back(text_of(row["product_id"]));
    return ids;
}

// Searches depth-first for `target` anywhere below `pid`. The outer call passes no `seen` and gets
// a set of its own, which the recursion then shares. `pid` itself is not compared with `target`,
// so the caller must test that case.
bool RestoranStore::_rs_uses(const std::string& pid, const std::string& target,
                             const RecipeMap& recipes, std::set<std::string>* seen) {
    std::set<std::string> own;
    if (!seen) seen = &own;
    auto it = recipes.find(pid);
    if (it == recipes.end()) return false;
    for (const Record& line : it->second) {
        const std::string ing = text_of(line["ingredient_id"]);
        if (ing == target) return true;
        // An ingredient met before has been searched or is being searched further up, so skipping
        // it loses no answer and stops endless recursion.
        if (seen->insert(ing).second && _rs_uses(ing, target, recipes, seen)) return true;
    }
    return false;
}

Records RestoranStore::rs_recipe(const std::string& pid) {
    RecipeMap recipes = recipe_rows_from(conn(), {pid});
    auto it = recipes.find(pid);
    if (it == recipes.end()) return {};
    Record ids = Record::array();
    for (const Record& line : it->second) ids.push_back(line["ingredient_id"]);
    const Record costs = rs_unit_costs_of(ids);
    Records out;
    for (Record line : it->second) {
        const std::string ing = text_of(line["ingredient_id"]);
        const Record p = conn().query_one(
            "SELECT name, unit, rs_kind, archived FROM products WHERE id = ?", {ing});
        const std::string name = text_of(member(p, "name"));
        // An ingredient without a known cost counts as 0, which lowers the cost shown for the
        // recipe.
        const double unit_cost = costs.contains(ing) ? number_of(costs[ing]) : 0.0;
        // The line outlives its product: with no product row it still appears, under this
        // placeholder name and as kind "raw".
        line["name"] = name.empty() ? "— silinib —" : name;
        line["ing_unit"] = text_of(member(p, "unit"));
        line["ing_kind"] = p.is_null() ? "raw" : restaurant::rs_kind_of(p);
        line["archived"] = truth_of(member(p, "archived"));
        line["unit_cost"] = unit_cost;
        // The cost follows the gross, so trimming loss is paid for: 0.25 gross at 8 a unit costs
        // 2, whatever the net.
        line["line_cost"] = py_round(number_of(line["qty_gross"]) * unit_cost, 4);
        out.push_back(std::move(line));
    }
    return out;
}

double RestoranStore::rs_save_recipe(const std::string& pid, const Record& items,
                                     const Record& yield_qty) {
    check_back_office_actor(*this);  // whoever asks, the session's user must cost recipes
    // `active` holds pointers into this list, so `list` must stay in scope while they are used.
    const ProductList list = products();
    const auto active = index_by_id(*list);
    auto owner_it = active.find(pid);
    if (owner_it == active.end() || !is_recipe_owner_kind(rs_kind_of(*owner_it->second)))
        throw ValidationError("Resept yalnız yemək və yarımfabrikat üçün yazılır");
    const Record& owner = *owner_it->second;
    const std::string owner_name = text_of(member(owner, "name"));
    const double yield = read_yield(yield_qty);
    if (!items.is_null() && !items.is_array())
        throw ValidationError("Reseptin tərkibi siyahı olmalıdır");

    const RecipeMap recipes = _rs_recipe_rows();
    std::vector<NewLine> lines;
    std::set<std::string> seen;
    // Null items count as an empty list: the save then removes all lines of the recipe and still
    // writes the yield.
    for (const Record& item : items.is_array() ? items : Record::array()) {
        if (!item.is_object() || blank(item, "ingredient_id"))
            throw ValidationError("Reseptin sətrində tərkib göstərilməyib");
        const std::string ing = text_of(item["ingredient_id"]);
        auto ing_it = active.find(ing);
        if (ing_it == active.end()) throw ValidationError("Tərkibdə tapılmayan məhsul var");
        const std::string name = text_of(member(*ing_it->second, "name"));
        if (ing == pid) throw ValidationError(owner_name + " öz reseptinə tərkib ola bilməz");
        if (rs_kind_of(*ing_it->second) == "dish")
            throw ValidationError(name +
                                  " yeməkdir — tərkib yalnız xammal, yarımfabrikat və ya hazır "
                                  "mal ola bilər");
        if (seen.count(ing)) throw ValidationError(name + " reseptdə iki dəfə var");
        // If cake uses dough, adding cake to dough finds dough below cake and is refused. The
        // form's own `seen` is not passed on, since its ids would make the search skip branches.
        if (_rs_uses(ing, pid, recipes))
            throw ValidationError(name + " özü " + owner_name + "-dan hazırlanır — dövrə alınır");
        seen.insert(ing);
        const auto [gross, net] = line_quantities(item, name);
        lines.push_back({ing, py_round(gross, 6), py_round(net, 6),
                         cut_chars(text_of(member(item, "unit")), LINE_UNIT_MAX),
                         cut_chars(text_of(member(item, "note")), LINE_NOTE_MAX)});
    }

    // All checks are done by now, so a refused form changes nothing. Old lines, new lines and
    // yield are replaced in one transaction, so that no recipe is left half written.
    conn().transaction([&] {
        conn().run("DELETE FROM rs_recipe_items WHERE product_id = ?", {pid});
        for (size_t i = 0; i < lines.size(); ++i)
            conn().run(
                "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, unit, "
                "note, sort) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {pid, lines[i].ingredient_id, lines[i].gross, lines[i].net, lines[i].unit,
                 lines[i].note, static_cast<int64_t>(i)});
        conn().run("UPDATE products SET rs_yield = ? WHERE id = ?", {yield, pid});
    });
    audit("Kalkulyasiya", owner_name + ": " + std::to_string(lines.size()) + " tərkib, çıxış " +
                              yield_text(yield) + " " + text_of(member(owner, "unit")));
    // The yield was written straight to the table, so when no cost is reported as changed the
    // product list is reloaded here.
    if (rs_recalc_costs() == 0) reload_products();
    const Record costs = rs_unit_costs_of(Record::array({pid}));
    return costs.contains(pid) ? number_of(costs[pid]) : 0.0;
}

}  // namespace varokan::restaurant
