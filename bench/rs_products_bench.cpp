// The restaurant's product catalogue and home page in the real restaurant window, over a
// kitchen of 50,000 products: 5,000 menu dishes, each with a recipe of three lines over the
// raw materials, 2,000 ready goods, 3,000 semi-finished products and 40,000 raw materials,
// some of the stocked ones running low. Each figure is printed beside its floor measured in
// the same run:
//   - opening "Məhsullar" through the window's navigation until its list is filled and
//     drawn, beside the same 50,000 rows read by plain SQL and inserted one by one into a
//     plain ttk tree view through the Tcl interpreter;
//   - a search refill (the text set in the search field and the list refreshed), beside
//     the same found rows by plain SQL into the plain tree view;
//   - opening the home page through the navigation, beside its figures read by plain SQL;
//     the store's cost recalculation and overview, which the page reads, are measured by
//     themselves too;
//   - the unit costs of every product, which the costing screen reads to open a recipe,
//     suggest an ingredient or save, beside the same costs by one plain SQL query (every
//     recipe here is one level deep).
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "rs_bench_window.h"
#include "ui/entry.h"
#include "ui/tcl.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int DISHES = 5000;
constexpr int GOODS = 2000;
constexpr int SEMIS = 3000;
constexpr int RAWS = 40000;
constexpr int PRODUCTS = DISHES + GOODS + SEMIS + RAWS;
constexpr int RECIPE_LINES = 3;
constexpr int LOW_EVERY = 400;          // one stocked product in so many runs low
const char* const QUERY = "məhsul 12";  // 1,111 of the 50,000 names

RsBenchWindow* g_kitchen = nullptr;

std::string pid(int i) { return "p" + std::to_string(i); }

// The kind of the i-th product: dishes first, then goods, semi-finished, raw.
const char* kind_of(int i) {
    if (i < DISHES) return "dish";
    if (i < DISHES + GOODS) return "goods";
    if (i < DISHES + GOODS + SEMIS) return "semi";
    return "raw";
}

Params product_row(int i) {
    const std::string kind = kind_of(i);
    const bool sellable = kind == "dish" || kind == "goods";
    const bool low = kind != "dish" && i % LOW_EVERY == 0;
    const char* unit = kind == "dish" ? "porsiya" : kind == "goods" ? "ədəd" : "kq";
    return {pid(i),
            "Məhsul " + std::to_string(i),
            "Kateqoriya " + std::to_string(i % 40),
            sellable ? 1.5 + i % 100 : 0.0,
            kind == "dish" ? 0.0 : 0.4 + (i % 10) * 0.1,
            low ? static_cast<double>(i % 3) : 10.0 + i % 50,
            low ? 5.0 : 0.0,
            unit,
            kind};
}

// The catalogue: every product, and each dish's three lines over raw materials.
void fill_kitchen(Database& db) {
    std::vector<Params> products, lines;
    for (int i = 0; i < PRODUCTS; ++i) products.push_back(product_row(i));
    db.run_many(
        "INSERT INTO products(id, name, category, price, cost, stock, min_stock, unit, rs_kind, "
        "type) "
        "VALUES (?,?,?,?,?,?,?,?,?, 'market')",
        products);
    const int first_raw = PRODUCTS - RAWS;
    for (int d = 0; d < DISHES; ++d)
        for (int l = 0; l < RECIPE_LINES; ++l)
            lines.push_back({pid(d), pid(first_raw + (d * RECIPE_LINES + l) % RAWS), 0.1 * (l + 1),
                             0.08 * (l + 1), "kq", l});
    write_recipe_lines(db, lines);
}

// ----- The catalogue -----

restaurant::RsProductsScreen& open_catalogue() {
    return dynamic_cast<restaurant::RsProductsScreen&>(*g_kitchen->show("products"));
}

void BM_CatalogueOpen(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_kitchen->rest();
        state.ResumeTiming();
        rows = open_catalogue()._rsp_tree->items().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_CatalogueSearch(benchmark::State& state) {
    restaurant::RsProductsScreen& s = open_catalogue();
    set_text(*s._rsp_q, QUERY);
    s._rsp_refresh();  // the 50,000 rows of the opening go before the timing
    ui::Tk::get().update();
    for (auto _ : state) {
        set_text(*s._rsp_q, QUERY);
        s._rsp_refresh();
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(s._rsp_tree->items().size());
    g_kitchen->rest();
}

// Parts of the catalogue's work, each by itself: the store's list of every product, the
// screen's found rows for the query (that list filtered and sorted), and the rail built
// again from the store's counts and categories.
void BM_StoreProducts(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_kitchen->rs().rs_products(nullptr).size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_FoundRows(benchmark::State& state) {
    restaurant::RsProductsScreen& s = open_catalogue();
    set_text(*s._rsp_q, QUERY);
    size_t rows = 0;
    for (auto _ : state) rows = s._rsp_rows().size();
    state.counters["rows"] = static_cast<double>(rows);
    g_kitchen->rest();
}

void BM_Rail(benchmark::State& state) {
    restaurant::RsProductsScreen& s = open_catalogue();
    time_redraws(state, [&] { s._rsp_build_rail(); });
    g_kitchen->rest();
}

// The catalogue's six cells by plain SQL, found as the screen finds them (name, category or
// barcode holding the lower-case query) and in its order: kind, category, name.
const char* const CATALOGUE_SQL =
    "SELECT id, name, CASE rs_kind WHEN 'goods' THEN 'Hazır mal' WHEN 'raw' THEN 'Xammal' "
    "WHEN 'semi' THEN 'Yarımfabrikat' ELSE 'Menyu yeməyi' END, category, "
    "CASE WHEN rs_kind IN ('dish', 'goods') THEN printf('%.2f ₼', price) ELSE '—' END, "
    "CASE WHEN cost != 0 THEN printf('%.2f ₼', cost) ELSE '—' END, "
    "CASE WHEN rs_kind IN ('goods', 'raw', 'semi') THEN stock || ' ' || unit ELSE '—' END "
    "FROM products WHERE archived = 0 AND (?1 = '' OR instr(pylower(name), ?1) > 0 "
    "OR instr(pylower(category), ?1) > 0 OR instr(barcode, ?1) > 0) "
    "ORDER BY CASE rs_kind WHEN 'goods' THEN 1 WHEN 'raw' THEN 2 WHEN 'semi' THEN 3 ELSE 0 END, "
    "pylower(category), pylower(name)";
constexpr int CATALOGUE_CELLS = 6;

// The floor of opening: the tree emptied before the timing, as a new page's list starts.
void BM_PlainOpen(benchmark::State& state) {
    const PlainSqlTree plain(*g_kitchen->window, CATALOGUE_CELLS);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain.clear();
        state.ResumeTiming();
        rows = plain.fill(g_kitchen->db(), CATALOGUE_SQL, {""});
        ui::Tk::get().update();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor of a search refill: the found rows replace the found rows.
void BM_PlainSearch(benchmark::State& state) {
    plain_refills(state, *g_kitchen, CATALOGUE_CELLS, CATALOGUE_SQL, {QUERY});
}

// ----- The home page -----

void BM_HomeOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_kitchen->rest();
        state.ResumeTiming();
        g_kitchen->show("home");
    }
    state.counters["widgets"] = widgets_under(".");
}

// The home page's figures by plain SQL: the sellable products on the menu, the raw
// materials, the stocked products at or below their minimum (used up first, then by name),
// the stock's worth at cost, and the dishes without a recipe.
void BM_PlainHomeFigures(benchmark::State& state) {
    Database& db = g_kitchen->db();
    size_t low = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            db.scalar("SELECT COUNT(*) FROM products WHERE archived = 0 AND rs_kind IN ('dish', "
                      "'goods') AND rs_menu"));
        benchmark::DoNotOptimize(
            db.scalar("SELECT COUNT(*) FROM products WHERE archived = 0 AND rs_kind = 'raw'"));
        low = db.query(
                    "SELECT name, stock, unit FROM products WHERE archived = 0 AND rs_kind IN "
                    "('goods', 'raw', 'semi') AND stock <= min_stock ORDER BY stock > 0, "
                    "pylower(name)")
                  .size();
        benchmark::DoNotOptimize(
            db.scalar("SELECT ROUND(SUM(MAX(stock, 0) * cost), 2) FROM products WHERE "
                      "archived = 0 AND rs_kind IN ('goods', 'raw', 'semi')"));
        benchmark::DoNotOptimize(db.column(
            "SELECT name FROM products p WHERE archived = 0 AND rs_kind = 'dish' AND NOT EXISTS "
            "(SELECT 1 FROM rs_recipe_items r WHERE r.product_id = p.id)"));
    }
    state.counters["low"] = static_cast<double>(low);
}

// The two store calls the home page makes, each by itself.
void BM_RecalcCosts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_kitchen->rs().rs_recalc_costs());
}

void BM_Overview(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_kitchen->rs().rs_overview());
}

// ----- The unit costs -----

void BM_UnitCosts(benchmark::State& state) {
    size_t costs = 0;
    for (auto _ : state) costs = g_kitchen->rs().rs_unit_costs().size();
    state.counters["costs"] = static_cast<double>(costs);
}

// A product's recipe cost divided by its yield, or its stored cost when it has no recipe.
void BM_PlainUnitCosts(benchmark::State& state) {
    size_t costs = 0;
    for (auto _ : state)
        costs = g_kitchen->db()
                    .query(
                        "SELECT p.id, CASE WHEN COUNT(r.id) > 0 THEN SUM(r.qty_gross * i.cost) / "
                        "MAX(CASE WHEN p.rs_yield = 0 THEN 1 ELSE p.rs_yield END, 1e-9) ELSE "
                        "p.cost END "
                        "FROM products p LEFT JOIN rs_recipe_items r ON r.product_id = p.id "
                        "LEFT JOIN products i ON i.id = r.ingredient_id GROUP BY p.id")
                    .size();
    state.counters["costs"] = static_cast<double>(costs);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, g_kitchen,
                                 [] {
                                     return new RsBenchWindow(
                                         "rs_products_bench", fill_kitchen,
                                         std::to_string(PRODUCTS) + " products");
                                 },
                                 {{"catalogue_open", BM_CatalogueOpen},
                                  {"plain_sql_tree_all", BM_PlainOpen},
                                  {"catalogue_search", BM_CatalogueSearch},
                                  {"plain_sql_tree_search", BM_PlainSearch},
                                  {"part_store_rs_products_all", BM_StoreProducts},
                                  {"part_catalogue_found_rows", BM_FoundRows},
                                  {"part_catalogue_rail", BM_Rail},
                                  {"home_open", BM_HomeOpen},
                                  {"plain_sql_home_figures", BM_PlainHomeFigures},
                                  {"store_rs_recalc_costs", BM_RecalcCosts},
                                  {"store_rs_overview", BM_Overview},
                                  {"store_rs_unit_costs", BM_UnitCosts},
                                  {"plain_sql_unit_costs", BM_PlainUnitCosts}},
                                 {{"catalogue_open", "plain_sql_tree_all"},
                                  {"catalogue_search", "plain_sql_tree_search"},
                                  {"home_open", "plain_sql_home_figures"},
                                  {"store_rs_recalc_costs", "plain_sql_home_figures"},
                                  {"store_rs_overview", "plain_sql_home_figures"},
                                  {"store_rs_unit_costs", "plain_sql_unit_costs"}});
}
