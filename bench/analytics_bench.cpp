// The question engine's analyses over a busy shop (50,000 products, 200,000 sales of three
// lines over 13 months, 5,000 goods receipts from 20 suppliers, each product received at two
// costs): the forecast, the reorder, the problem finder, the daily summary and the month's
// comparison, each beside its floor, the bare SQL of the same statements on the same database
// without the arithmetic, texts or rows put together.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "analytics/smart_reports.h"
#include "bench_run.h"
#include "analytics_shop.h"

using namespace varokan;

namespace {

using analytics_bench::g_shop;
using analytics_bench::run_report;

void BM_Forecast(benchmark::State& state) {
    run_report(state, [] { return analytics::rep_forecast(*g_shop->store, "gələn həftə").rows.size(); });
}
void BM_PlainForecast(benchmark::State& state) { run_report(state, analytics_bench::plain_forecast); }

void BM_Order(benchmark::State& state) {
    run_report(state, [] { return analytics::rep_order(*g_shop->store, "ağıllı sifariş").rows.size(); });
}
void BM_PlainOrder(benchmark::State& state) { run_report(state, analytics_bench::plain_order); }

void BM_Problems(benchmark::State& state) {
    run_report(state, [] { return analytics::rep_problems(*g_shop->store).rows.size(); });
}
void BM_PlainProblems(benchmark::State& state) { run_report(state, analytics_bench::problem_sums); }

void BM_Insights(benchmark::State& state) {
    run_report(state, [] { return analytics::rep_insights(*g_shop->store).rows.size(); });
}
void BM_PlainInsights(benchmark::State& state) { run_report(state, analytics_bench::plain_insights); }

void BM_Compare(benchmark::State& state) {
    run_report(state, [] { return analytics::rep_compare(*g_shop->store, "bu ay keçən ayla").rows.size(); });
}
void BM_PlainCompare(benchmark::State& state) { run_report(state, analytics_bench::plain_compare); }

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new analytics_bench::ReceivingShop();
    set_fake_now(local_time(2026, 2, 28, 12, 0, 0));
    const std::vector<analytics_bench::FigurePair> pairs = {
        {"rep_forecast", "plain_forecast", BM_Forecast, BM_PlainForecast},
        {"rep_order", "plain_order", BM_Order, BM_PlainOrder},
        {"rep_problems", "plain_problems", BM_Problems, BM_PlainProblems},
        {"rep_insights", "plain_insights", BM_Insights, BM_PlainInsights},
        {"rep_compare", "plain_compare", BM_Compare, BM_PlainCompare},
    };
    analytics_bench::register_pairs(pairs);
    const bench::MeanReporter& reporter = run.run();
    analytics_bench::print_pairs(reporter, pairs);
    set_fake_now(std::nullopt);
    delete g_shop;
    return 0;
}
