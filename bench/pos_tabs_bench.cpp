// Switching between two held sales of 30 lines each on the retail sale screen in the real
// window, with 50,000 products in the store: the switch (store, load, the cart refresh
// with the tab strip), beside its floor measured in the same run: the two
// carts copied as a switch must copy them, and as many plain Tk buttons as the strip holds
// created, laid out and destroyed. Ends with the switch's time against that floor.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/pos/sale_till.h"
#include "bench_display.h"
#include "mean_reporter.h"
#include "platform/virtual_display.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/fonts.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 30;

struct HeldShop {
    fs::path dir;
    std::unique_ptr<app::MainWindow> window;

    HeldShop() {
        dir = fs::temp_directory_path() / ("varokan_pos_tabs_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        set_data_dir(dir.string());
        store_module_init(new_installation());
        app::module_setup();
        app::apply_design("");
        window = std::make_unique<app::MainWindow>("market");
        window->geometry("1366x768+0+0");
        window->store = window->open_local_store("market");
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        fill();
        window->current_user = Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
        window->store->open_shift("admin1", "Aysel Quliyeva", 0.0);
        window->_build_layout();
        window->_navigate("pos");
        ui::Tk::get().update();
        hold_two_sales();
    }
    ~HeldShop() {
        window.reset();
        ui::Tk::shutdown();
        fs::remove_all(dir);
    }
    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(window->till()); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->store); }

  private:
    void fill() {
        db().conn().transaction([&] {
            for (int i = 0; i < PRODUCTS; ++i)
                db().conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, type) "
                    "VALUES (?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                     1.5 + i % 100, 1.0, 1e9, std::to_string(4760000000000LL + i)});
        });
        db().reload_products();
    }
    // Two tabs of 30 lines each, goods taken from across the catalogue.
    void hold_two_sales() {
        const ProductList list = db().products();
        const Records& goods = *list;
        for (int tab = 0; tab < 2; ++tab) {
            if (tab) till()._pos_new_tab();
            Record cart = Record::array();
            for (int l = 0; l < LINES; ++l)
                cart.push_back({{"product", goods[(tab * LINES + l) * (PRODUCTS / (2 * LINES))]},
                                {"quantity", 1 + l % 3},
                                {"disc", nullptr}});
            till().cart() = cart;
        }
    }
};

HeldShop* g_shop = nullptr;

void BM_SwitchHeldTabs(benchmark::State& state) {
    app::SaleTill& till = g_shop->till();
    for (auto _ : state) {
        till._pos_switch_tab(1 - till._pos_tab_idx);  // its cart refresh draws the strip
        ui::Tk::get().update_idletasks();
    }
    state.counters["lines"] = static_cast<double>(till.cart().size());
}

void BM_CopyTwoCarts(benchmark::State& state) {
    app::SaleTill& till = g_shop->till();
    for (auto _ : state) {
        Record stored = till.cart();
        Record loaded = till._pos_tabs->at(1 - till._pos_tab_idx).cart;
        benchmark::DoNotOptimize(stored);
        benchmark::DoNotOptimize(loaded);
    }
}

// As many plain Tk buttons as the strip of two tabs holds (two tabs, close and hold).
void BM_PlainTkButtons(benchmark::State& state) {
    const std::string font = ui::plain_font(12, true, 1.0);
    for (auto _ : state) {
        auto* strip = g_shop->window->make<ui::TkWidget>("frame");
        strip->place(Record{{"x", 0}, {"y", 0}});
        for (const char* text : {"Satış 1 · 30", "Satış 2 · 30", "✕", "＋ Gözlət F8"})
            strip->make<ui::TkWidget>("button", ui::Words{"-text", text, "-font", font})
                ->pack(Record{{"side", "left"}});
        ui::Tk::get().update_idletasks();
        strip->destroy();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::VirtualDisplay xvfb;
    if (!bench::ensure_display(xvfb)) return 1;
    g_shop = new HeldShop();
    benchmark::RegisterBenchmark("switch_held_tabs_30", BM_SwitchHeldTabs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy_two_carts_30", BM_CopyTwoCarts)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_tk_buttons_4", BM_PlainTkButtons)->Unit(benchmark::kMillisecond);
    bench::MeanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sw = reporter.ms("switch_held_tabs_30");
    const double floor = reporter.ms("copy_two_carts_30") + reporter.ms("plain_tk_buttons_4");
    if (sw > 0 && floor > 0)
        std::printf(
            "switch of held tabs %.3f ms; floor (two carts copied %.3f ms + plain Tk buttons %.3f ms) "
            "%.3f ms: switch/floor = %.2fx\n",
            sw, reporter.ms("copy_two_carts_30"), reporter.ms("plain_tk_buttons_4"), floor, sw / floor);
    delete g_shop;
    benchmark::Shutdown();
    return 0;
}
