// The sale screen's product grid with a shop-sized catalogue (50,000 products): the grid
// filter for all goods, a category chip, a name search, a barcode fragment and the ordered
// quick-pick chip, each beside its floor, the same selection by one plain SQL query on the
// store's own database; then a page of tiles built anew in the real window and a redraw
// that only rewrites the stock texts in place.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/tile_page.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/product_folds.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

namespace fs = std::filesystem;

constexpr int PRODUCTS = 50000;
constexpr int QUICK_EVERY = 100;  // every hundredth product is starred

struct Shop : RetailBenchWindow {
    std::vector<std::string> quick_order;

    Shop() : RetailBenchWindow("tile_bench", fill) {
        // The stored quick-pick order: the starred goods from the last one back.
        const ProductList list = window->shop_store()->products();
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (truth_of(member(*it, "quick"))) quick_order.push_back(text_of(member(*it, "id")));
    }
    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(window->till()); }
    void settle() { ui::Tk::get().update(); }

  private:
    static void fill(DataStore& store) {
        store.conn().transaction([&] {
            for (int i = 0; i < PRODUCTS; ++i)
                store.conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, "
                    "alt_barcodes, quick, type) VALUES (?,?,?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                     1.5 + i % 100, 1.0, 1000, std::to_string(4760000000000LL + i),
                     std::to_string(2000000000000LL + 7 * i), i % QUICK_EVERY == 0 ? 1 : 0});
        });
        store.reload_products();
    }
};

Shop* g_shop = nullptr;

// ----- The filter beside plain SQL -----

void run_filter(benchmark::State& state, const std::string& chip, const std::string& query) {
    const ProductList list = g_shop->window->shop_store()->products();
    const ProductFoldList folds = g_shop->window->shop_store()->product_folds();
    const bool quick = chip == app::QUICK_TAB && query.empty();
    size_t found = 0;
    for (auto _ : state) {
        const auto goods = app::filter_goods(*list, app::TileFilter{chip, query},
                                             quick ? g_shop->quick_order : std::vector<std::string>{},
                                             folds.get());
        found = goods.size();
        benchmark::DoNotOptimize(goods.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

void run_sql(benchmark::State& state, const std::string& sql, const Params& params) {
    size_t found = 0;
    for (auto _ : state) {
        const Records ids = g_shop->db().conn().column(sql, params);
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

const char* const ACTIVE = "SELECT id FROM products WHERE archived = 0";

void BM_FilterAll(benchmark::State& s) { run_filter(s, "Hamısı", ""); }
void BM_SqlAll(benchmark::State& s) { run_sql(s, std::string(ACTIVE) + " ORDER BY rowid", {}); }
void BM_FilterCategory(benchmark::State& s) { run_filter(s, "Kateqoriya 7", ""); }
void BM_SqlCategory(benchmark::State& s) {
    run_sql(s, std::string(ACTIVE) + " AND category = ? ORDER BY rowid", {"Kateqoriya 7"});
}
void BM_FilterName(benchmark::State& s) { run_filter(s, "Hamısı", "məhsul 4999"); }
void BM_SqlName(benchmark::State& s) {
    run_sql(s,
            std::string(ACTIVE) +
                " AND (name LIKE ? OR instr(barcode || ' ' || alt_barcodes, ?) > 0) ORDER BY rowid",
            {"%məhsul 4999%", "məhsul 4999"});
}
void BM_FilterCode(benchmark::State& s) { run_filter(s, "Hamısı", "0004999"); }
void BM_SqlCode(benchmark::State& s) {
    run_sql(s,
            std::string(ACTIVE) +
                " AND (name LIKE ? OR instr(barcode || ' ' || alt_barcodes, ?) > 0) ORDER BY rowid",
            {"%0004999%", "0004999"});
}
void BM_FilterQuick(benchmark::State& s) { run_filter(s, std::string(app::QUICK_TAB), ""); }
void BM_SqlQuick(benchmark::State& s) {
    run_sql(s, std::string(ACTIVE) + " AND quick = 1 ORDER BY rowid DESC", {});
}

// ----- The page in the window -----

void open_pos() {
    g_shop->window->_navigate("pos");
    g_shop->settle();
    g_shop->till().pos_cat_filter = "Hamısı";
    g_shop->till()._refresh_product_grid();
    g_shop->settle();
}

// A page of tiles built anew: the signature is forgotten, so the redraw rebuilds.
void BM_PageBuild(benchmark::State& state) {
    open_pos();
    app::SaleTill& till = g_shop->till();
    for (auto _ : state) {
        till.live_page()->_grid_sig.clear();
        till._refresh_product_grid();
        ui::Tk::get().update_idletasks();
    }
    state.counters["tiles"] = static_cast<double>(till.live_page()->_grid_stock.size());
    g_shop->settle();
}

// The redraw after a sale: the same page, only the stock texts brought up to date.
void BM_PageInPlace(benchmark::State& state) {
    open_pos();
    app::SaleTill& till = g_shop->till();
    time_redraws(state, [&] { till._refresh_product_grid(); });
    g_shop->settle();
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new Shop();
    struct Pair {
        const char* name;
        void (*filter)(benchmark::State&);
        void (*sql)(benchmark::State&);
    };
    const Pair pairs[] = {
        {"all", BM_FilterAll, BM_SqlAll},
        {"category", BM_FilterCategory, BM_SqlCategory},
        {"name_search", BM_FilterName, BM_SqlName},
        {"code_fragment", BM_FilterCode, BM_SqlCode},
        {"quick_ordered", BM_FilterQuick, BM_SqlQuick},
    };
    for (const Pair& p : pairs) {
        in_ms((std::string("filter_") + p.name).c_str(), p.filter);
        in_ms((std::string("sql_") + p.name).c_str(), p.sql);
    }
    in_ms("page_build_50000", BM_PageBuild);
    in_ms("page_in_place_50000", BM_PageInPlace);
    const MeanReporter& reporter = run.run();
    for (const Pair& p : pairs) {
        const double f = reporter.ms(std::string("filter_") + p.name);
        const double q = reporter.ms(std::string("sql_") + p.name);
        if (f > 0 && q > 0)
            std::printf("filter %-14s %.3f ms; floor (plain SQL) %.3f ms: filter/floor = %.2fx\n",
                        p.name, f, q, f / q);
    }
    std::printf("page build %.2f ms; in-place redraw %.2f ms\n", reporter.ms("page_build_50000"),
                reporter.ms("page_in_place_50000"));
    delete g_shop;
    return 0;
}
