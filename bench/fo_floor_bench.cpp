// The front office's tile refresh on a hall of 60 tables (40 with an open bill, 200 open
// lines in all) in the real restaurant window, beside its floor measured in the same run:
// the same number of plain Tk frames and labels created, laid out and destroyed, and the
// store's `rs_floor` call by itself. Ends with the refresh's time against that floor.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <cstdio>
#include <cstdlib>

#include "fo_bench_hall.h"
#include "restaurant/store/restoran_interface.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr const char* PIN = "4812";

FoHall* g_floor = nullptr;

void BM_TileRefresh(benchmark::State& state) {
    time_redraws(state, [&] { g_floor->floor()._fo_draw_tiles(); });
    const auto [frames, labels] = g_floor->widget_counts();
    state.counters["frames"] = frames;
    state.counters["labels"] = labels;
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_floor = new FoHall("fo_floor_bench", PIN);
    in_ms("tile_refresh_60", BM_TileRefresh);
    register_floor_parts(*g_floor);
    const MeanReporter& reporter = run.run();
    const double refresh = reporter.ms("tile_refresh_60");
    const double floor = reporter.ms("plain_tk_tiles_60") + reporter.ms("rs_floor_60");
    if (refresh > 0 && floor > 0)
        std::printf(
            "tile refresh %.2f ms; floor (plain Tk %.2f ms + rs_floor %.2f ms) %.2f ms: "
            "refresh/floor = %.2fx\n",
            refresh, reporter.ms("plain_tk_tiles_60"), reporter.ms("rs_floor_60"), floor,
            refresh / floor);
    delete g_floor;
    return 0;
}
