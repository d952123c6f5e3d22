// The goods receipt's line table in the real window with a receipt of 300 lines among a
// shop-sized catalogue (50,000 products): refilling the whole table, beside the same 300
// rows of ten cells put into a plain ttk treeview by one Tcl script; and a scanner's burst
// of 50 codes fired at the table (13 digits and Enter each, every code raising its line),
// beside the same keys delivered to a plain treeview whose Tcl binding collects them and
// writes one row again at each Enter.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "retail_bench_window.h"
#include "scan_floor.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 300;
constexpr int BURST = 50;

struct Receiving : RetailBenchWindow {
    Receiving() : RetailBenchWindow("recv_table_bench", [](DataStore& s) { fill_bench_goods(s, PRODUCTS, 10); }) {
        window->_navigate("receiving");
        screen()._recv_start_new();
        ui::Tk::get().update();
        const ProductList list = window->shop_store()->products();
        Records goods;
        for (int i = 0; i < LINES; ++i) goods.push_back((*list)[static_cast<size_t>(i) * (PRODUCTS / LINES)]);
        screen()._recv_add_many(goods);
        ui::Tk::get().update();
        for (int i = 0; i < BURST; ++i)
            codes.push_back(text_of(goods[static_cast<size_t>(i) * (LINES / BURST)]["barcode"]));
    }
    app::ReceivingScreen& screen() { return dynamic_cast<app::ReceivingScreen&>(*window->current_screen()); }
    app::ListTable& tree() { return *screen().recv_tree(); }
    std::vector<std::string> codes;
};

Receiving* g_recv = nullptr;

void BM_Refill300(benchmark::State& state) {
    time_redraws(state, [] { g_recv->screen()._recv_redraw(); });
}

void BM_PlainTreeview300(benchmark::State& state) {
    PlainTree plain(".plain_recv_tree", Texts{"n", "name", "bc", "st", "q", "c", "m", "p", "t", "g"}, g_recv->tree());
    time_redraws(state, [&plain] { ui::Tk::get().eval_script(plain.script); });
}

void BM_ScanBurst50(benchmark::State& state) {
    time_bursts(state, g_recv->tree().path(), g_recv->codes);
}

void BM_PlainScanBurst50(benchmark::State& state) {
    PlainTree plain(".plain_recv_tree", Texts{"n", "name", "bc", "st", "q", "c", "m", "p", "t", "g"}, g_recv->tree());
    plain.bind_burst("q");
    time_bursts(state, plain.path, g_recv->codes);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(
        argc, argv, g_recv, [] { return new Receiving(); },
        {{"refill_300", BM_Refill300},
         {"plain_treeview_300", BM_PlainTreeview300},
         {"scan_burst_50", BM_ScanBurst50},
         {"plain_scan_burst_50", BM_PlainScanBurst50}},
        {{"refill_300", "plain_treeview_300"}, {"scan_burst_50", "plain_scan_burst_50"}});
}
