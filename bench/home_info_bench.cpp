// The tile home page's live figures over a busy shop (50,000 goods, 200,000 sales of three
// lines over 13 months, a tenth of the goods under their minimum), in the real retail window:
// `_home_info` whole (the dashboard record from the store's warm cache, the user count and the
// open shift asked of the store, the low-stock walk over the in-memory list), its goods
// figure alone, the store's own reading of the dashboard record, and beside them their floor, a
// bare loop over the same product list counting the low goods.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/home/home_info.h"
#include "busy_shop.h"
#include "store/store_interface.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

struct HomeShop {
    BusyShop shop{"home_info_bench"};  // made first and gone last: it owns the data folder
    std::unique_ptr<app::MainWindow> window;

    HomeShop() {
        shop.store->conn().run("UPDATE products SET min_stock = 60 WHERE rowid % 10 = 0");
        app::module_setup();
        app::apply_design("");
        window = std::make_unique<app::MainWindow>("market");
        window->replace_store(window->open_local_store("market"));
        window->set_signed_in_user(Record{{"username", "admin1"},
                                          {"role", "Admin"},
                                          {"role_name", "Admin"},
                                          {"full_name", "Aysel Quliyeva"}});
        window->shop_store()->open_shift("admin1", "Aysel Quliyeva", 0.0);
        ui::Tk::get().update();
        // The page is built again and again on a shop whose dashboard record the store has
        // made once: the first reading, over the whole year of sales, stays out of the timing.
        app::_home_info(*window);
    }
    ~HomeShop() {
        window.reset();
        ui::Tk::shutdown();
    }
};

HomeShop* g_home = nullptr;

void BM_HomeInfo(benchmark::State& state) {
    size_t figures = 0;
    for (auto _ : state) figures = app::_home_info(*g_home->window).figures.size();
    state.counters["figures"] = static_cast<double>(figures);
}

// What the store itself takes for the dashboard record the figures start from.
void BM_DashboardRecord(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_home->window->shop_store()->dashboard_data());
}

void BM_HomeGoodsFigure(benchmark::State& state) {
    for (auto _ : state) {
        const ProductList products = g_home->window->shop_store()->products();
        benchmark::DoNotOptimize(app::home_products_figure(*products));
    }
}

// The floor: the same list walked once, the two fields read and the low goods counted.
void BM_BareLoop(benchmark::State& state) {
    size_t low = 0;
    for (auto _ : state) {
        const ProductList products = g_home->window->shop_store()->products();
        low = 0;
        for (const Record& p : *products) {
            const auto min = p.find("min_stock"), stock = p.find("stock");
            const double m = min != p.end() && min->is_number() ? min->get<double>() : 0;
            const double s = stock != p.end() && stock->is_number() ? stock->get<double>() : 0;
            if (m > 0 && s <= m) ++low;
        }
        benchmark::DoNotOptimize(low);
    }
    state.counters["low"] = static_cast<double>(low);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<HomeShop>(
        argc, argv, g_home, [] { return new HomeShop(); },
        {{"home_info_50000_goods", BM_HomeInfo, benchmark::kMicrosecond},
         {"store_dashboard_record_200000_sales", BM_DashboardRecord, benchmark::kMicrosecond},
         {"home_goods_figure_50000_goods", BM_HomeGoodsFigure, benchmark::kMicrosecond},
         {"bare_loop_50000_goods", BM_BareLoop, benchmark::kMicrosecond}},
        {{"home_info_50000_goods", "bare_loop_50000_goods"},
         {"home_goods_figure_50000_goods", "bare_loop_50000_goods"}});
}
