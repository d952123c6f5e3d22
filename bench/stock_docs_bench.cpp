// The stock documents editor in the real window among a shop-sized catalogue (50,000
// products): a stocktake of 300 lines refilled in its line table, beside the same 300 rows
// of six cells put into a plain ttk treeview by one Tcl script; and a scanner's burst of 50
// codes fired at the line table (13 digits and Enter each, every code found and raising its
// line), beside the same keys delivered to a plain treeview whose Tcl binding collects them
// and writes one row at each Enter, and beside the 50 codes looked up by one plain SQL query
// each. A counted cell's commit (its row and the totals of all lines) is timed too.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/till_port.h"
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

struct Count : RetailBenchWindow {
    Count()
        : RetailBenchWindow("stock_docs_bench",
                            [](DataStore& s) { fill_bench_goods(s, PRODUCTS, 10); }) {
        app::SdState& sd = window->memory().sd;
        sd.sd_kind = "inventory";
        sd.sd_tab = "Yeni sənəd";
        const ProductList list = window->shop_store()->products();
        for (int i = 0; i < LINES; ++i) {
            const Record& p = (*list)[static_cast<size_t>(i) * (PRODUCTS / LINES)];
            sd.sd_lines.push_back(Record{{"product", p},
                                         {"counted", i % 3 ? std::to_string(i % 17) : ""},
                                         {"cost", "1.00"}});
            if (i % (LINES / BURST) == 0) codes.push_back(text_of(p["barcode"]));
        }
        window->_navigate("stockdocs");
        ui::Tk::get().update();
    }
    app::StockDocsScreen& screen() {
        return dynamic_cast<app::StockDocsScreen&>(*window->current_screen());
    }
    app::ListTable& tree() { return *screen().form().tree; }
    std::vector<std::string> codes;
};

Count* g_count = nullptr;

void BM_Refill300(benchmark::State& state) {
    time_redraws(state, [] { g_count->screen()._sd_redraw(); });
}

void BM_PlainTreeview300(benchmark::State& state) {
    PlainTree plain(".plain_sd_tree", Texts{"n", "name", "a", "b", "c", "d"}, g_count->tree());
    time_redraws(state, [&plain] { ui::Tk::get().eval_script(plain.script); });
}

// One counted cell stored: the line's row written again and the totals of all 300 lines.
void BM_CellCommit(benchmark::State& state) {
    app::SdState& sd = g_count->window->memory().sd;
    int n = 0;
    for (auto _ : state) {
        sd.sd_lines[150]["counted"] = std::to_string(++n % 20);
        g_count->screen()._sd_update_row(sd.sd_lines[150]);
        ui::Tk::get().update_idletasks();
    }
}

void BM_ScanBurst50(benchmark::State& state) {
    time_bursts(state, g_count->tree().path(), g_count->codes);
}

void BM_PlainScanBurst50(benchmark::State& state) {
    PlainTree plain(".plain_sd_tree", Texts{"n", "name", "a", "b", "c", "d"}, g_count->tree());
    plain.bind_burst("b");
    time_bursts(state, plain.path, g_count->codes);
}

// The 50 codes looked up one plain SQL query each, the least a store can do per scan.
void BM_SqlLookup50(benchmark::State& state) {
    Database& db = g_count->db().conn();
    for (auto _ : state)
        for (const std::string& code : g_count->codes)
            benchmark::DoNotOptimize(db.query("SELECT * FROM products WHERE barcode = ?", {code}));
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, g_count, [] { return new Count(); },
                                 {{"refill_300", BM_Refill300},
                                  {"plain_treeview_300", BM_PlainTreeview300},
                                  {"cell_commit", BM_CellCommit},
                                  {"scan_burst_50", BM_ScanBurst50},
                                  {"plain_scan_burst_50", BM_PlainScanBurst50},
                                  {"sql_lookup_50", BM_SqlLookup50}},
                                 {{"refill_300", "plain_treeview_300"},
                                  {"scan_burst_50", "plain_scan_burst_50"},
                                  {"scan_burst_50", "sql_lookup_50"}});
}
