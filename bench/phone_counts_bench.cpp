// The phone stock counts window among a shop-sized catalogue (50,000 products) with 200
// waiting counts of 250 lines each (every product of the first 5,000 counted in ten zones):
// the difference of all the counts from the stock, as the window makes it when its
// selection changes (the counts merged, each product's count moved on by its stock moves
// since the count, the rows sorted by name and put into its table), beside the same rows
// put into a plain tree view of the same columns; and its parts: the merge with the moves,
// the rows made and sorted, and the window's own table filled.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/screens/phone_counts/count_difference.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "net/vrbridge.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int COUNTED = 5000;
constexpr int COUNTS = 200;
constexpr int LINES = 250;

struct Counts : RetailBenchWindow {
    Counts() : RetailBenchWindow("phone_counts_bench", [](DataStore& s) { ids = fill_bench_goods(s, PRODUCTS, 10); }) {
        Records waiting;
        const std::string ts = iso_seconds(now()), at = iso_micro(now());
        for (int i = 0; i < COUNTS; ++i) {
            Record items = Record::array();
            for (int j = 0; j < LINES; ++j)
                items.push_back(Record{{"id", ids[static_cast<size_t>((i * LINES + j) % COUNTED)]}, {"n", (i + j) % 4}});
            waiting.push_back(Record{{"cid", "c" + std::to_string(i)}, {"dev", "d1"}, {"user", "admin1"},
                                     {"uname", "Aysel Quliyeva"}, {"zone", "Zona " + std::to_string(i)},
                                     {"ts", ts}, {"items", items}, {"at", at}});
            all.push_back("c" + std::to_string(i));
        }
        net::vrbridge::set_counts(db(), waiting);
        win = &app::open_phone_counts(*window);
        ui::Tk::get().update();
    }
    static inline Texts ids;
    Texts all;
    app::PhoneCountsWindow* win = nullptr;
};

Counts* g_counts = nullptr;

// The window's rows for all the counts, made once beforehand.
const std::vector<app::TableRow>& window_rows() {
    static const std::vector<app::TableRow> rows = app::count_difference_rows(app::count_difference(
        net::vrbridge::plan_counts(g_counts->db(), g_counts->all).products, *g_counts->db().products()));
    return rows;
}

void BM_CountsDifference(benchmark::State& state) {
    time_redraws(state, [] { g_counts->win->diff(); });
    state.counters["rows"] = static_cast<double>(g_counts->win->diff_tree->items().size());
}

void BM_PlainTreeFill(benchmark::State& state) {
    fill_plain_tree(state, *g_counts->window, g_counts->win->diff_tree->columns(), window_rows());
}

// The waiting list read, merged and each product's moves since its count read.
void BM_MergeWithMoves(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(net::vrbridge::plan_counts(g_counts->db(), g_counts->all));
}

// The difference rows made and sorted from the merged counts.
void BM_DifferenceRows(benchmark::State& state) {
    const net::vrbridge::CountPlan plan = net::vrbridge::plan_counts(g_counts->db(), g_counts->all);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::count_difference(plan.products, *g_counts->db().products()));
}

// The window's own table filled with the same rows, made beforehand.
void BM_WindowTableFill(benchmark::State& state) {
    time_redraws(state, [] { app::TableKit::_tree_fill(*g_counts->win->diff_tree, window_rows()); });
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, g_counts, [] { return new Counts(); },
                                 {{"counts_difference", BM_CountsDifference},
                                  {"plain_tree_fill", BM_PlainTreeFill},
                                  {"merge_with_moves", BM_MergeWithMoves},
                                  {"difference_rows", BM_DifferenceRows},
                                  {"window_table_fill", BM_WindowTableFill}},
                                 {{"counts_difference", "plain_tree_fill"}});
}
