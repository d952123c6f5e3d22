// The console reporter of the window benchmarks, which also keeps each benchmark's mean
// time so that main can print the comparison with its floor at the end; of a benchmark run
// several times over, the median of the runs' means.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace varokan::bench {

// Remembers the mean real time of each benchmark to print a comparison at the end.
class MeanReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // In milliseconds whatever unit the benchmark is shown in.
            if (run.run_type == Run::RT_Iteration || median)
                ms_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ms(const std::string& name) const {
        auto it = ms_.find(name);
        return it == ms_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> ms_;
};

// "name 1.234 ms; floor (floor) 0.617 ms: 2.00x" for each pair whose two means are known.
inline void print_against_floors(const MeanReporter& reporter,
                                 const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [name, floor] : pairs) {
        const double ms = reporter.ms(name), floor_ms = reporter.ms(floor);
        if (ms > 0 && floor_ms > 0)
            std::printf("%s %.3f ms; floor (%s) %.3f ms: %.2fx\n", name.c_str(), ms, floor.c_str(), floor_ms,
                        ms / floor_ms);
    }
}

// "name    1.23 ms; floor (what) 0.62 ms: 2.00x", the name padded to `width`, for each pair
// whose two means are known; `what` says what the floor is.
inline void print_beside_floors(const MeanReporter& reporter,
                                const std::vector<std::pair<std::string, std::string>>& pairs,
                                const std::string& what, int width = 0) {
    for (const auto& [name, floor] : pairs) {
        const double ms = reporter.ms(name), floor_ms = reporter.ms(floor);
        if (ms > 0 && floor_ms > 0)
            std::printf("%-*s %8.2f ms; floor (%s) %8.2f ms: %.2fx\n", width, name.c_str(), ms,
                        what.c_str(), floor_ms, ms / floor_ms);
    }
}

}  // namespace varokan::bench
