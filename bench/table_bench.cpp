// Refilling a list table of 10,000 rows as a screen does after each search: the old rows
// go in one call, the new ones are inserted one by one, and the selection and the scroll
// position come back. Also the first fill of an empty table and the table's build.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "store/editions.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::app;

namespace {

MainWindow* g_app = nullptr;

const ColumnDefs COLUMNS = {{"n", "№", 50, "w", false},
                            {"ad", "Məhsul", 240, "w", true},
                            {"kat", "Kateqoriya", 150, "w", false},
                            {"bar", "Barkod", 130, "center", false},
                            {"say", "Say", 80, "e", false},
                            {"qiy", "Qiymət", 100, "e", false}};

std::vector<TableRow> rows(int n) {
    std::vector<TableRow> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(
            {"p" + std::to_string(i),
             Record::array({i + 1, "Məhsul №" + std::to_string(i), i % 3 ? "Qida" : "İçkilər",
                            std::to_string(4760000000000LL + i), (i * 7) % 40, "12.50"}),
             i % 17 == 0 ? Texts{"red"} : Texts{}});
    return out;
}

ListTable* make_table() {
    auto [frame, tree] = g_app->tables()._fast_table(g_app, COLUMNS, "extended");
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    ui::Tk::get().update();
    return tree;
}

// A table already holding 10,000 rows with two selected and the view in the middle is
// filled again with 10,000 rows; the time includes drawing the new view.
void BM_Refill10k(benchmark::State& state) {
    ListTable* t = make_table();
    const auto data = rows(10000);
    TableKit::_tree_fill(*t, data);
    t->call("selection", {"set", Texts{"p5000", "p7000"}});
    t->call("yview", {"moveto", 0.5});
    bench::time_redraws(state, [&] { TableKit::_tree_fill(*t, data); });
    if (t->selection() != Texts{"p5000", "p7000"}) state.SkipWithError("selection lost");
    state.counters["rows"] = 10000;
    t->parent()->destroy();
}

void BM_FirstFill10k(benchmark::State& state) {
    const auto data = rows(10000);
    for (auto _ : state) {
        state.PauseTiming();
        ListTable* t = make_table();
        state.ResumeTiming();
        TableKit::_tree_fill(*t, data);
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        t->parent()->destroy();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
}

void BM_BuildTable(benchmark::State& state) {
    for (auto _ : state) {
        ListTable* t = make_table();
        state.PauseTiming();
        t->parent()->destroy();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    const auto data = std::filesystem::temp_directory_path() /
                      ("varokan_table_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    set_data_dir(data.string());
    g_app = new MainWindow();
    g_app->geometry("1200x800+0+0");
    ui::Tk::get().update();
    bench::in_ms("refill_10000_rows_keeping_selection_and_scroll", BM_Refill10k);
    bench::in_ms("first_fill_10000_rows", BM_FirstFill10k);
    bench::in_ms("build_table", BM_BuildTable);
    run.run();
    delete g_app;
    ui::Tk::shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
