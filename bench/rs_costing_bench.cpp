// The costing screen ("Kalkulyasiya") in the real restaurant window, over 4,000 dishes and
// 1,000 semi-finished products made of 2,000 raw materials; 2,000 of the dishes and
// semi-finished products have a recipe, one of them of 40 lines and the others of 8. Each
// figure is printed beside its floor measured in the same run:
//   - a key released in the search field ("yemək 1" becomes "yemək 12") up to the refilled
//     list, beside the same found rows read by plain SQL and inserted one by one into a
//     plain ttk tree view through the Tcl interpreter;
//   - opening the 40-line recipe into the editor panel (its lines, table and summary),
//     beside its 40 rows by plain SQL into the plain tree view;
//   - committing one amount in it (the line's gross changed, the recipe marked unsaved and
//     its row refreshed), beside that one row rewritten in place in the plain tree view and
//     beside the 40 rows by plain SQL.
// The store's recipe read, which the opening makes, and the unit costs it reads are measured
// by themselves too.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "rs_bench_window.h"
#include "store/editions.h"
#include "ui/entry.h"
#include "ui/tcl.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int DISHES = 4000;
constexpr int SEMIS = 1000;
constexpr int OWNERS = DISHES + SEMIS;
constexpr int RAWS = 2000;
constexpr int LINES = 8;
constexpr int LONG_LINES = 40;
const char* const TYPED = "yemək 1";   // 1,111 of the dishes' names
const char* const KEY = "2";           // "yemək 12": 111 of them
const char* const LONG_RECIPE = "c0";  // the dish of 40 lines

RsBenchWindow* g_kitchen = nullptr;

std::string owner_id(int i) { return "c" + std::to_string(i); }
std::string raw_id(int i) { return "r" + std::to_string(i % RAWS); }

// Two of every five dishes and semi-finished products have a recipe.
bool has_recipe(int i) { return i % 5 < 2; }

Params owner_row(int i) {
    const bool dish = i < DISHES;
    return {owner_id(i),
            dish ? "Yemək " + std::to_string(i) : "Yarımfabrikat " + std::to_string(i - DISHES),
            "Kateqoriya " + std::to_string(i % 20),
            dish ? 3.0 + i % 20 : 0.0,
            dish ? "porsiya" : "kq",
            dish ? "dish" : "semi"};
}

void fill_kitchen(Database& db) {
    std::vector<Params> products, lines;
    for (int i = 0; i < OWNERS; ++i) products.push_back(owner_row(i));
    db.run_many(
        "INSERT INTO products(id, name, category, price, unit, rs_kind, type) VALUES (?,?,?,?,?,?, "
        "'market')",
        products);
    products.clear();
    for (int i = 0; i < RAWS; ++i)
        products.push_back({raw_id(i), "Xammal " + std::to_string(i),
                            "Xammal " + std::to_string(i % 10), 0.5 + (i % 10) * 0.3, 100.0});
    db.run_many(
        "INSERT INTO products(id, name, category, cost, stock, unit, rs_kind, type) "
        "VALUES (?,?,?,?,?, 'kq', 'raw', 'market')",
        products);
    for (int i = 0; i < OWNERS; ++i) {
        if (!has_recipe(i)) continue;
        const int count = owner_id(i) == LONG_RECIPE ? LONG_LINES : LINES;
        for (int l = 0; l < count; ++l)
            lines.push_back({owner_id(i), raw_id(i * 7 + l * 13), 0.05 * (l % 6 + 1),
                             0.04 * (l % 6 + 1), "kq", l});
    }
    write_recipe_lines(db, lines);
}

restaurant::RsCostingScreen& open_costing() {
    return dynamic_cast<restaurant::RsCostingScreen&>(*g_kitchen->show("recipes"));
}

// ----- A key released in the search field -----

void BM_SearchKey(benchmark::State& state) {
    restaurant::RsCostingScreen& s = open_costing();
    for (auto _ : state) {
        state.PauseTiming();
        set_text(*s._rc_q, TYPED);
        s._rc_fill();
        ui::Tk::get().update_idletasks();
        state.ResumeTiming();
        s._rc_q->insert("end", KEY);
        s._rc_fill();
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(s._rc_tree->items().size());
    g_kitchen->rest();
}

// The list's three cells by plain SQL, found and ordered as the screen finds and orders
// them, with the dishes without a recipe counted for the count line.
const char* const LIST_SQL =
    "WITH owners AS (SELECT DISTINCT product_id FROM rs_recipe_items) "
    "SELECT p.id, p.name || CASE WHEN p.rs_kind = 'dish' THEN '' ELSE '  · yarımfabrikat' END, "
    "CASE WHEN p.cost != 0 THEN printf('%.2f ₼', p.cost) ELSE '—' END, "
    "CASE WHEN o.product_id IS NULL THEN 'yox' WHEN p.price > 0 AND p.cost > 0 "
    "THEN printf('%.0f%%', p.cost / p.price * 100) ELSE '—' END "
    "FROM products p LEFT JOIN owners o ON o.product_id = p.id "
    "WHERE p.archived = 0 AND p.rs_kind IN ('dish', 'semi') AND (?1 = '' OR instr(pylower(p.name), "
    "?1) > 0 "
    "OR instr(pylower(p.category), ?1) > 0) "
    "ORDER BY p.rs_kind != 'dish', pylower(p.category), pylower(p.name)";
const char* const NO_RECIPE_SQL =
    "SELECT COUNT(*) FROM products p WHERE p.archived = 0 AND p.rs_kind = 'dish' AND NOT EXISTS "
    "(SELECT 1 FROM rs_recipe_items r WHERE r.product_id = p.id)";
constexpr int LIST_CELLS = 3;

size_t plain_list(const PlainSqlTree& plain, const std::string& q) {
    plain.clear();
    const size_t rows = plain.fill(g_kitchen->db(), LIST_SQL, {q});
    benchmark::DoNotOptimize(g_kitchen->db().scalar(NO_RECIPE_SQL));
    return rows;
}

void BM_PlainSearchKey(benchmark::State& state) {
    const PlainSqlTree plain(*g_kitchen->window, LIST_CELLS);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain_list(plain, TYPED);
        state.ResumeTiming();
        rows = plain_list(plain, std::string(TYPED) + KEY);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// ----- The 40-line recipe -----

restaurant::RsCostingScreen& open_long_recipe() {
    restaurant::RsCostingScreen& s = open_costing();
    s._rc_open(LONG_RECIPE);
    ui::Tk::get().update();
    return s;
}

void BM_RecipeOpen(benchmark::State& state) {
    restaurant::RsCostingScreen& s = open_costing();
    time_redraws(state, [&] { s._rc_open(LONG_RECIPE); });
    state.counters["lines"] = static_cast<double>(s._rc_lines.size());
    state.counters["rows"] = static_cast<double>(s._rc_lt ? s._rc_lt->items().size() : 0);
    g_kitchen->rest();
}

// The seven cells of the ingredient table by plain SQL: name, gross, net, unit, loss, the
// unit's cost and the line's sum (every ingredient here is a raw material, whose unit cost
// is its stored cost).
const char* const LINES_SQL =
    "SELECT r.ingredient_id, COALESCE(p.name, '— silinib —'), printf('%.3f', r.qty_gross), "
    "printf('%.3f', r.qty_net), r.unit, CASE WHEN r.qty_gross > 0 "
    "THEN printf('%.0f%%', (1 - r.qty_net / r.qty_gross) * 100) ELSE '' END, printf('%.2f ₼', "
    "p.cost), "
    "printf('%.2f ₼', r.qty_gross * p.cost) FROM rs_recipe_items r LEFT JOIN products p ON p.id "
    "= "
    "r.ingredient_id WHERE r.product_id = ? ORDER BY r.sort";
constexpr int LINE_CELLS = 7;

void BM_PlainRecipe(benchmark::State& state) {
    plain_refills(state, *g_kitchen, LINE_CELLS, LINES_SQL, {LONG_RECIPE});
}

void BM_StoreRecipe(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) lines = g_kitchen->rs().rs_recipe(LONG_RECIPE).size();
    state.counters["lines"] = static_cast<double>(lines);
}

// The unit costs of every product, which the recipe read takes its lines' costs from.
void BM_StoreUnitCosts(benchmark::State& state) {
    size_t costs = 0;
    for (auto _ : state) costs = g_kitchen->rs().rs_unit_costs().size();
    state.counters["costs"] = static_cast<double>(costs);
}

// The gross of the middle line, turn by turn between two amounts.
double next_gross(int turn) { return turn % 2 ? 0.125 : 0.25; }
constexpr size_t EDITED_LINE = LONG_LINES / 2;

void BM_AmountCommit(benchmark::State& state) {
    restaurant::RsCostingScreen& s = open_long_recipe();
    int turn = 0;
    for (auto _ : state) {
        restaurant::RcLine& ln = s._rc_lines.at(EDITED_LINE);
        ln.gross = next_gross(++turn);
        s._rc_mark_dirty();
        s._rc_update_row(ln);
        ui::Tk::get().update_idletasks();
    }
    s._rc_dirty = false;  // the screen is left with nothing to ask about
    g_kitchen->rest();
}

// The floor of a commit: the edited line's seven cells rewritten in place.
void BM_PlainRowInPlace(benchmark::State& state) {
    const PlainSqlTree plain(*g_kitchen->window, LINE_CELLS);
    plain.fill(g_kitchen->db(), LINES_SQL, {LONG_RECIPE});
    const std::string iid =
        ui::split_list(ui::Tk::get().call({plain.path(), "children", ""})).at(EDITED_LINE);
    ui::Tk& tk = ui::Tk::get();
    const double unit_cost = 1.1;
    int turn = 0;
    for (auto _ : state) {
        const double gross = next_gross(++turn);
        const Texts cells{"Xammal", std::to_string(gross), std::to_string(gross * 0.8), "kq",
                          "20%",    fmt_money(unit_cost),  fmt_money(gross * unit_cost)};
        tk.call({plain.path(), "item", iid, "-values", cells});
        tk.update_idletasks();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(
        argc, argv, g_kitchen,
        [] {
            return new RsBenchWindow("rs_costing_bench", fill_kitchen,
                                     std::to_string(OWNERS + RAWS) + " products and their recipes");
        },
        {{"search_key", BM_SearchKey},
         {"plain_sql_tree_search", BM_PlainSearchKey},
         {"recipe_open_40", BM_RecipeOpen},
         {"plain_sql_tree_recipe_40", BM_PlainRecipe},
         {"part_store_rs_recipe_40", BM_StoreRecipe},
         {"part_store_rs_unit_costs", BM_StoreUnitCosts},
         {"amount_commit", BM_AmountCommit},
         {"plain_tree_row_in_place", BM_PlainRowInPlace}},
        {{"search_key", "plain_sql_tree_search"},
         {"recipe_open_40", "plain_sql_tree_recipe_40"},
         {"part_store_rs_recipe_40", "plain_sql_tree_recipe_40"},
         {"amount_commit", "plain_tree_row_in_place"},
         {"amount_commit", "plain_sql_tree_recipe_40"}});
}
