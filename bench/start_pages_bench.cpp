// The two start pages built for an administrator in the real retail window, on the busy
// shop of 50,000 goods and 200,000 sales (the clock set inside its year, so that today and
// yesterday have sales): the blank start screen of the side menu and the tile home page of
// the tiles shell. Beside them, in the same run: as many plain Tk frames and labels as each
// page holds, made, laid out and destroyed; and the store reads of the blank start screen.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "busy_shop.h"
#include "plain_tk_page.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

void fill_shop(DataStore& store) { fill_busy_sales(store, fill_bench_goods(store, PRODUCTS, 50.0)); }

struct Shop : RetailBenchWindow {
    Shop() : RetailBenchWindow("start_pages_bench", fill_shop) {}
    void shell(const std::string& key) {
        std::ofstream(dir / "network.json") << Record{{"admin_layout", key}}.dump();
        window->shell_choice()._lay_cache.reset();
        window->_rebuild_shell();
        settle();
    }
    void go(const std::string& view) {
        window->_navigate(view);
        ui::Tk::get().update_idletasks();
    }
};

Shop* g_shop = nullptr;

int count(const ui::Widget* w) {
    int n = 1;
    for (const auto& child : w->children()) n += count(child.get());
    return n;
}

// The page of the start page shown now: the last child of the page area.
int page_widgets() { return count(g_shop->window->content->children().back().get()); }

void build_round(benchmark::State& state, const std::string& shell, const std::string& view) {
    g_shop->shell(shell);
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->go("customers");
        settle();
        state.ResumeTiming();
        g_shop->go(view);
    }
    settle();
}

void BM_BlankScreen(benchmark::State& state) { build_round(state, "", "blank"); }
void BM_TileHome(benchmark::State& state) { build_round(state, "tiles", "home"); }

// What the blank start screen reads of the store for an administrator: the day's figures
// (the store's dashboard cache, warm), the extras and the reminders, computed on every call.
void BM_BlankReads(benchmark::State& state) {
    StoreInterface& store = *g_shop->window->shop_store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.dashboard_data());
        benchmark::DoNotOptimize(store.dashboard_extra());
        benchmark::DoNotOptimize(store.home_reminders());
    }
}

// The floor of a build: `state.range(0)` plain Tk widgets, one frame per ten labels.
void BM_PlainTkPage(benchmark::State& state) {
    const auto widgets = static_cast<int>(state.range(0));
    for (auto _ : state) plain_tk_page(*g_shop->window, widgets);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    set_fake_now(local_time(2026, 2, 20, 15, 0, 0));
    g_shop = new Shop();
    // The weather and rates services at a closed local port: the first fetch fails at once
    // and the back-off keeps the rest of the run off the network.
    g_shop->db().set_meta("weather_url", "https://127.0.0.1:9");
    g_shop->db().set_meta("fx_rates_url", "https://127.0.0.1:9");
    g_shop->shell("");
    g_shop->go("blank");
    settle();
    const int blank_widgets = page_widgets();
    g_shop->shell("tiles");
    g_shop->go("home");
    settle();
    const int home_widgets = page_widgets();
    in_ms("blank_screen_build", BM_BlankScreen);
    in_ms("plain_tk_blank", BM_PlainTkPage)->Arg(blank_widgets);
    in_ms("blank_store_reads", BM_BlankReads);
    in_ms("tile_home_build", BM_TileHome);
    in_ms("plain_tk_home", BM_PlainTkPage)->Arg(home_widgets);
    const MeanReporter& reporter = run.run();
    print_against_floors(reporter, {{"blank_screen_build", "plain_tk_blank"},
                                    {"blank_screen_build", "blank_store_reads"},
                                    {"tile_home_build", "plain_tk_home"}});
    std::printf("blank start screen: %d widgets; tile home page: %d widgets; %d goods, %d sales\n",
                blank_widgets, home_widgets, PRODUCTS, SALES);
    delete g_shop;
    set_fake_now(std::nullopt);
    return 0;
}
