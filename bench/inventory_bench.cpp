// The stock screen with a shop-sized catalogue (50,000 products, 10,000 of them at or below
// their minimum) in the real window: opening it (the figures, the build and the first
// fill) and one search refill, each beside its floor measured in the same run: the same
// rows, made beforehand, put into a plain tree view by the table kit's `_tree_fill`.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/inventory/inventory_rows.h"
#include "app/screens/inventory/inventory_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
const char* const QUERY = "məhsul 12";  // 1,111 of the 50,000 names

RetailBenchWindow* g_shop = nullptr;

app::InventoryScreen& open_inventory() { return g_shop->show<app::InventoryScreen>("inventory"); }

void BM_Open(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = open_inventory().inv_tree->items().size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Search(benchmark::State& state) {
    app::InventoryScreen& s = open_inventory();
    s.inv_search->insert("0", QUERY);
    s._refresh_inventory_table();  // the 50,000 rows of the opening go before the timing
    ui::Tk::get().update();
    time_redraws(state, [&s] { s._refresh_inventory_table(); });
    state.counters["rows"] = static_cast<double>(s.inv_tree->items().size());
}

// The floor: the rows the screen shows for `q`, made once, into a plain tree view.
void BM_PlainFill(benchmark::State& state, const std::string& q) {
    DataStore& db = g_shop->db();
    const ProductList list = db.products();
    const auto rows = app::inventory_rows(*list, db.product_folds().get(),
                                          app::InvFilters{q, "", app::INV_ALL_STOCK}, {}, false);
    fill_plain_tree(state, *g_shop->window, app::inventory_columns(false), rows);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("inventory_bench", [](DataStore& db) {
        fill_bench_goods(db, PRODUCTS, 5);
        // Every fifth product at or below its minimum.
        db.conn().run("UPDATE products SET stock = 20, min_stock = 5");
        db.conn().run("UPDATE products SET stock = 3 WHERE rowid % 5 = 0");
        db.reload_products();
    });
    in_ms("screen_open", BM_Open);
    in_ms("plain_fill_all", BM_PlainFill, std::string());
    in_ms("screen_search", BM_Search);
    in_ms("plain_fill_search", BM_PlainFill, std::string(QUERY));
    const MeanReporter& reporter = run.run();
    print_beside_floors(reporter,
                        {{"screen_open", "plain_fill_all"}, {"screen_search", "plain_fill_search"}},
                        "the same rows by _tree_fill", 14);
    delete g_shop;
    return 0;
}
