// The read benchmarks that stand beside a floor: for each case a "store_<name>" run (the
// store's own reads) and a "sql_<name>" run (the same rows by plain SQL), registered in
// milliseconds and printed side by side at the end; and the retail bench window opened
// with its filling timed.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mean_reporter.h"
#include "retail_bench_window.h"

namespace varokan::bench {

// The window of `name`, filled by `fill`, and the time it took as "<count> <what> written in".
inline RetailBenchWindow* timed_bench_window(const std::string& name,
                                             const std::function<void(DataStore&)>& fill, int count,
                                             const char* what) {
    const auto started = std::chrono::steady_clock::now();
    auto* shop = new RetailBenchWindow(name, fill);
    std::printf("%d %s written in %.1f s\n", count, what,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return shop;
}

template <class Case>
using CaseBench = void (*)(benchmark::State&, const Case&);

template <class Case>
void register_store_and_sql(const std::vector<Case>& all, CaseBench<Case> store, CaseBench<Case> sql) {
    for (const Case& c : all) {
        benchmark::RegisterBenchmark((std::string("store_") + c.name).c_str(), store, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("sql_") + c.name).c_str(), sql, c)
            ->Unit(benchmark::kMillisecond);
    }
}

// One line per case: `label`, the case, the store's time, the floor's and their ratio.
template <class Case>
void print_store_and_sql(const MeanReporter& reporter, const std::vector<Case>& all, const char* label) {
    for (const Case& c : all) {
        const double s = reporter.ms(std::string("store_") + c.name);
        const double q = reporter.ms(std::string("sql_") + c.name);
        if (s > 0 && q > 0)
            std::printf("%s %-24s %8.2f ms; floor (plain SQL) %8.2f ms: %.2fx\n", label, c.name, s, q,
                        s / q);
    }
}

}  // namespace varokan::bench
