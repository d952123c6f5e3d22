// The restaurant's stock list in the real restaurant window, over a kitchen of 50,000
// products: 5,000 menu dishes (never listed), 2,000 ready goods, 3,000 semi-finished
// products and 40,000 raw materials, some running low or out. Each figure is printed beside
// its floor measured in the same run:
//   - a key released in the search (the text set and the list and its four figures
//     refilled at once, as every key release does), beside the same found rows read by
//     plain SQL and inserted one by one into a plain ttk tree view;
//   - a key that empties the search, listing all 45,000 stocked products again, beside all
//     of them by plain SQL into the plain tree view;
//   - a click on the "Xammal" segment (the 40,000 raw materials), beside the same by plain
//     SQL.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/stock/rs_stock_rows.h"
#include "restaurant/screens/stock/rs_stock_screen.h"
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
constexpr int LOW_EVERY = 400;          // one stocked product in so many runs low or out
const char* const QUERY = "məhsul 12";  // 1,111 of the 50,000 names, 1,000 of them stocked

RsBenchWindow* g_kitchen = nullptr;

const char* kind_of(int i) {
    if (i < DISHES) return "dish";
    if (i < DISHES + GOODS) return "goods";
    if (i < DISHES + GOODS + SEMIS) return "semi";
    return "raw";
}

Params product_row(int i) {
    const std::string kind = kind_of(i);
    const bool low = kind != "dish" && i % LOW_EVERY == 0;
    return {"p" + std::to_string(i),
            "Məhsul " + std::to_string(i),
            "Kateqoriya " + std::to_string(i % 40),
            kind == "dish" ? 0.0 : 0.4 + (i % 10) * 0.1,
            low ? static_cast<double>(i % 3) - 1 : 10.0 + i % 50,
            low ? 5.0 : 0.0,
            kind == "goods" ? "ədəd" : "kq",
            kind};
}

void fill_kitchen(Database& db) {
    std::vector<Params> products;
    for (int i = 0; i < PRODUCTS; ++i) products.push_back(product_row(i));
    db.run_many(
        "INSERT INTO products(id, name, category, cost, stock, min_stock, unit, rs_kind, type) "
        "VALUES (?,?,?,?,?,?,?,?, 'market')",
        products);
}

restaurant::RsStockScreen& open_stock() {
    return dynamic_cast<restaurant::RsStockScreen&>(*g_kitchen->show("stock"));
}

// `text` typed into the stock list's search and the key released: the list refills.
void key(restaurant::RsStockScreen& s, const std::string& text) {
    set_text(*s.search(), text);
    s.fill();
    ui::Tk::get().update_idletasks();
}

void BM_StockKey(benchmark::State& state) {
    restaurant::RsStockScreen& s = open_stock();
    s.choose_kind("Hamısı");
    key(s, QUERY);  // the 45,000 rows of the opening go before the timing
    ui::Tk::get().update();
    for (auto _ : state) key(s, QUERY);
    state.counters["rows"] = static_cast<double>(s.tree()->items().size());
    g_kitchen->rest();
}

void BM_StockKeyAll(benchmark::State& state) {
    restaurant::RsStockScreen& s = open_stock();
    s.choose_kind("Hamısı");
    for (auto _ : state) key(s, "");
    state.counters["rows"] = static_cast<double>(s.tree()->items().size());
    g_kitchen->rest();
}

void BM_StockRawSegment(benchmark::State& state) {
    restaurant::RsStockScreen& s = open_stock();
    for (auto _ : state) {
        state.PauseTiming();
        s.choose_kind("Hamısı");
        ui::Tk::get().update_idletasks();
        state.ResumeTiming();
        s.choose_kind("Xammal");
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(s.tree()->items().size());
    s.choose_kind("Hamısı");
    g_kitchen->rest();
}

// The screen's rows and figures for the query, without the table: the part of a key that is
// the list's own work.
void BM_StockRows(benchmark::State& state) {
    const ProductList list = g_kitchen->rs().products();
    size_t rows = 0;
    for (auto _ : state) rows = restaurant::rs_stock_rows(*list, std::nullopt, QUERY).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}

// The list's seven cells by plain SQL, found and ordered as the screen finds and orders them.
const char* const STOCK_SQL =
    "SELECT id, name, category, stock || ' ' || unit, min_stock, printf('%.2f ₼', cost), "
    "printf('%.2f ₼', MAX(stock, 0) * cost), "
    "CASE WHEN stock < 0 THEN 'Mənfi' WHEN stock = 0 THEN 'Bitib' WHEN stock <= min_stock THEN 'Azdır' "
    "ELSE '' END "
    "FROM products WHERE archived = 0 AND rs_kind IN (?2, ?3, ?4) AND (?1 = '' OR "
    "instr(pylower(name), ?1) > 0 OR instr(pylower(category), ?1) > 0) "
    "ORDER BY pylower(category), pylower(name)";
constexpr int STOCK_CELLS = 7;

void BM_PlainKey(benchmark::State& state) {
    plain_refills(state, *g_kitchen, STOCK_CELLS, STOCK_SQL, {QUERY, "goods", "raw", "semi"});
}

void BM_PlainAll(benchmark::State& state) {
    plain_refills(state, *g_kitchen, STOCK_CELLS, STOCK_SQL, {"", "goods", "raw", "semi"});
}

void BM_PlainRaw(benchmark::State& state) {
    plain_refills(state, *g_kitchen, STOCK_CELLS, STOCK_SQL, {"", "raw", "raw", "raw"});
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, g_kitchen,
                                 [] {
                                     return new RsBenchWindow("rs_stock_list_bench", fill_kitchen,
                                                              std::to_string(PRODUCTS) + " products");
                                 },
                                 {{"stock_list_key", BM_StockKey},
                                  {"plain_sql_tree_key", BM_PlainKey},
                                  {"stock_list_key_all", BM_StockKeyAll},
                                  {"plain_sql_tree_all", BM_PlainAll},
                                  {"stock_list_raw_segment", BM_StockRawSegment},
                                  {"part_stock_rows_key", BM_StockRows},
                                  {"plain_sql_tree_raw", BM_PlainRaw}},
                                 {{"stock_list_key", "plain_sql_tree_key"},
                                  {"stock_list_key_all", "plain_sql_tree_all"},
                                  {"stock_list_raw_segment", "plain_sql_tree_raw"}});
}
