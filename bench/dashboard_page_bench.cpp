// The management dashboard page in the real retail window, on a shop of 5,000 goods with
// 20,000 sales over the last 40 days (500 of them today): the page built with the store's
// dashboard cache cold (a sale just made) and warm, the kept page shown again, and one live
// check that finds nothing changed. Beside them, in the same run: as many plain Tk frames
// and labels as the page holds, made, laid out and destroyed; the day's figures by bare SQL;
// and the change signature's counts by bare SQL.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/screens/dashboard/dashboard_screen.h"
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

constexpr int PRODUCTS = 5000;
constexpr int SALES = 20000;
constexpr int DAYS = 40;
constexpr int TODAY_SALES = 500;

void fill_shop(DataStore& store) {
    const Texts ids = fill_bench_goods(store, PRODUCTS, 50);
    const Day today = local_today();
    store.conn().transaction([&] {
        for (int i = 0; i < SALES; ++i) {
            const int back = i < TODAY_SALES ? 0 : 1 + i % (DAYS - 1);
            char at[40];
            std::snprintf(at, sizeof at, "%sT%02d:%02d:%02d", iso_text(add_days(today, -back)).c_str(),
                          i < TODAY_SALES ? 0 : 9 + i % 12, i % 60, i % 60);
            const std::string sid = "s" + std::to_string(i);
            store.conn().run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 7.5, 'completed')",
                             {sid, std::string(at)});
            for (int l = 0; l < 3; ++l)
                store.conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
                                 "VALUES (?, ?, 'Məhsul', 2.5, 1, 2.5, 1.5)",
                                 {sid, ids[static_cast<size_t>((i * 3 + l) % PRODUCTS)]});
        }
    });
}

struct Shop : RetailBenchWindow {
    Shop() : RetailBenchWindow("dashboard_page_bench", fill_shop) {}
    void go(const std::string& view) {
        window->_navigate(view);
        ui::Tk::get().update_idletasks();
    }
    // A sale made now: the day's signature moves, so the store's dashboard cache misses.
    void new_sale() {
        const std::string sid = "n" + std::to_string(++made);
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 1, 'completed')",
                        {sid, iso_micro(now())});
    }
    int made = 0;
};

Shop* g_shop = nullptr;

int count(const ui::Widget* w) {
    int n = 1;
    for (const auto& child : w->children()) n += count(child.get());
    return n;
}

// A fresh page each round: the kept one is dropped first.
void build_round(benchmark::State& state, bool cold) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->go("blank");
        g_shop->window->_invalidate_views();
        if (cold) g_shop->new_sale();
        settle();
        state.ResumeTiming();
        g_shop->go("dashboard");
    }
    settle();
}

void BM_BuildCold(benchmark::State& state) { build_round(state, true); }
void BM_BuildWarm(benchmark::State& state) { build_round(state, false); }

// What a warm build reads before it draws: the day's figures (cached), the extras and the
// signature; the rest of a build is the drawing and the key-figure row's own reads.
void BM_InputsWarm(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::read_dash_inputs(*g_shop->window));
}

void BM_ShowKept(benchmark::State& state) {
    g_shop->go("dashboard");
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->go("blank");
        settle();
        state.ResumeTiming();
        g_shop->go("dashboard");
    }
}

void BM_LiveTick(benchmark::State& state) {
    g_shop->go("dashboard");
    app::DashboardHost& host = *g_shop->window->dashboard_host();
    for (auto _ : state) app::_dash_live(*g_shop->window, host);
}

// The floor of a build: `state.range(0)` plain Tk widgets, one frame per ten labels.
void BM_PlainTkPage(benchmark::State& state) {
    const auto widgets = static_cast<int>(state.range(0));
    for (auto _ : state) plain_tk_page(*g_shop->window, widgets);
}

// The floor of the figures: today's and yesterday's sums and today's cost by bare SQL.
void BM_PlainFigures(benchmark::State& state) {
    const std::string t0 = day_start_iso(local_today()), y0 = day_start_iso(add_days(local_today(), -1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_shop->db().conn().query(
            "SELECT id, created_at, total FROM sales WHERE created_at >= ? AND status = 'completed'", {t0}));
        benchmark::DoNotOptimize(g_shop->db().conn().query(
            "SELECT SUM(total) FROM sales WHERE created_at >= ? AND created_at < ? AND status = 'completed'",
            {y0, t0}));
        benchmark::DoNotOptimize(g_shop->db().conn().query(
            "SELECT SUM(i.cost * i.quantity) FROM sales s JOIN sale_items i ON i.sale_id = s.id "
            "WHERE s.created_at >= ? AND s.status = 'completed'",
            {t0}));
    }
}

// The floor of a tick: the signature's counts of today by bare SQL.
void BM_PlainSignature(benchmark::State& state) {
    const std::string t0 = day_start_iso(local_today());
    for (auto _ : state)
        benchmark::DoNotOptimize(g_shop->db().conn().query(
            "SELECT COUNT(*), SUM(total), MAX(created_at) FROM sales WHERE created_at >= ?", {t0}));
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new Shop();
    g_shop->db().set_meta("dash_auto", "1");
    g_shop->go("dashboard");
    settle();
    const int page_widgets = count(g_shop->window->pages()._cached_page("dashboard"));
    in_ms("dashboard_build_cold", BM_BuildCold);
    in_ms("dashboard_build_warm", BM_BuildWarm);
    in_ms("dashboard_inputs_warm", BM_InputsWarm);
    in_ms("plain_tk_page", BM_PlainTkPage)->Arg(page_widgets);
    in_ms("plain_sql_figures", BM_PlainFigures);
    in_ms("dashboard_show_kept", BM_ShowKept);
    in_ms("dashboard_live_tick", BM_LiveTick);
    in_ms("plain_sql_signature", BM_PlainSignature);
    const MeanReporter& reporter = run.run();
    print_against_floors(reporter, {{"dashboard_build_cold", "plain_tk_page"},
                                    {"dashboard_build_cold", "plain_sql_figures"},
                                    {"dashboard_build_warm", "plain_tk_page"},
                                    {"dashboard_inputs_warm", "plain_sql_figures"},
                                    {"dashboard_show_kept", "plain_tk_page"},
                                    {"dashboard_live_tick", "plain_sql_signature"}});
    std::printf("dashboard page: %d widgets; %d goods, %d sales (%d today)\n", page_widgets, PRODUCTS, SALES,
                TODAY_SALES);
    delete g_shop;
    return 0;
}
