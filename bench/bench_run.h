// The frame of a benchmark program's main: the benchmark library set up from the command
// line and shut down at the end, and the run of the benchmarks the command line picks with
// each one's mean kept; also the registration of a benchmark timed in milliseconds. The
// window benchmarks' frame, with the display they draw on, is window_bench_run.h.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "mean_reporter.h"

namespace varokan::bench {

class BenchRun {
  public:
    BenchRun(int& argc, char** argv) { benchmark::Initialize(&argc, argv); }
    ~BenchRun() { benchmark::Shutdown(); }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    // Runs the registered benchmarks the command line picks; the reporter keeps their means.
    const MeanReporter& run() {
        benchmark::RunSpecifiedBenchmarks(&reporter_);
        return reporter_;
    }

  private:
    MeanReporter reporter_;
};

// Registers `fn` (with `args`, as benchmark::RegisterBenchmark takes them) under `name`,
// timed in milliseconds.
template <class Fn, class... Args>
benchmark::internal::Benchmark* in_ms(const std::string& name, Fn&& fn, Args&&... args) {
    return benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn),
                                        std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace varokan::bench
