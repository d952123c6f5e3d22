// The frame of a window benchmark's main: the benchmark run of bench_run.h with the X
// display the window draws on (the one in DISPLAY, else a private virtual X server), the
// settling of the window between timed rounds, redraws timed with the drawing they leave
// pending, openings timed without their closing, and the whole main of a window benchmark
// whose figures are printed beside their floors.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench_display.h"
#include "bench_run.h"
#include "platform/virtual_display.h"
#include "ui/tcl.h"

namespace varokan::bench {

// A benchmark run that draws on a display; `ready` is false, told on standard error, when
// there is none and none could be started. The display outlives what main makes after it.
class WindowBenchRun : public BenchRun {
  public:
    WindowBenchRun(int& argc, char** argv) : BenchRun(argc, argv), ready_(ensure_display(xvfb_)) {}
    bool ready() const { return ready_; }

  private:
    platform::VirtualDisplay xvfb_;
    bool ready_;
};

// Lets the window finish its events and idle work, between timed rounds.
inline void settle() {
    ui::Tk::get().update();
    ui::Tk::get().update_idletasks();
}

// Times `redraw` followed by the drawing it leaves pending.
inline void time_redraws(benchmark::State& state, const std::function<void()>& redraw) {
    for (auto _ : state) {
        redraw();
        ui::Tk::get().update_idletasks();
    }
}

// Times `open` once a round; `close`, which takes away what it opened, and the settling of
// the window after it stay out of the timing.
template <class Open, class Close>
void time_openings(benchmark::State& state, Open open, Close close) {
    for (auto _ : state) {
        open();
        state.PauseTiming();
        close();
        settle();
        state.ResumeTiming();
    }
}

// A benchmark of a window program: its name, its function and the unit it is shown in.
struct WindowBench {
    const char* name;
    void (*fn)(benchmark::State&);
    benchmark::TimeUnit unit = benchmark::kMillisecond;
};
using FloorPairs = std::vector<std::pair<std::string, std::string>>;

// The main of a window benchmark: the window made by `open` (kept in `window` for the
// benchmarks) once the display is there, `benches` run in their order, each figure of
// `pairs` printed beside its floor, and the window dropped before the display goes.
template <class W>
int run_window_benchmarks(int argc, char** argv, W*& window,
                          const std::type_identity_t<std::function<W*()>>& open,
                          const std::vector<WindowBench>& benches, const FloorPairs& pairs) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    window = open();
    for (const WindowBench& b : benches) benchmark::RegisterBenchmark(b.name, b.fn)->Unit(b.unit);
    print_against_floors(run.run(), pairs);
    delete window;
    window = nullptr;
    return 0;
}

}  // namespace varokan::bench
