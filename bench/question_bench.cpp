// The question engine's entry over the analyses' busy shop: `answer` for the forecast, reorder,
// problems, daily summary and comparison questions, each beside the bare SQL of the analysis
// it ends in (classification, name finding over 20 suppliers and 50,000 products, the report
// and the narrative on top), and `classify` of a twelve-word question that needs the
// typing-error pass, beside the same question's search key alone.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "analytics/question_answer.h"
#include "analytics/question_classify.h"
#include "analytics_shop.h"
#include "bench_run.h"
#include "store/smart_reports/smart_helpers.h"

using namespace varokan;

namespace {

using analytics_bench::g_shop;
using analytics_bench::run_report;

size_t asked(const char* q) {
    const analytics::SmartResult res = analytics::answer(*g_shop->store, q);
    if (!res.ok) std::fprintf(stderr, "not answered: %s\n", q);
    return res.rows.size();
}

void BM_AnswerForecast(benchmark::State& state) {
    run_report(state, [] { return asked("gələn həftə satış proqnozu"); });
}
void BM_AnswerOrder(benchmark::State& state) {
    run_report(state, [] { return asked("ağıllı sifariş"); });
}
void BM_AnswerProblems(benchmark::State& state) {
    run_report(state, [] { return asked("Problemləri tap"); });
}
void BM_AnswerInsights(benchmark::State& state) {
    run_report(state, [] { return asked("Bu gün üçün xülasə"); });
}
void BM_AnswerCompare(benchmark::State& state) {
    run_report(state, [] { return asked("bu ay keçən ayla müqayisə et"); });
}
template <size_t (*Floor)()>
void BM_Floor(benchmark::State& state) {
    run_report(state, Floor);
}

// Twelve words, no keyword as written: both passes run, the second finds "porqnoz".
const char* const TWELVE = "zəhmət olmasa mənə deyin gələcək günlərdə porqnoz necə olacaq bizim "
                           "mağazada indi";

void BM_ClassifyFuzzy(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(analytics::classify(TWELVE));
}
void BM_KeyOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(smart::K(TWELVE));
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new analytics_bench::ReceivingShop();
    set_fake_now(local_time(2026, 2, 28, 12, 0, 0));
    const std::vector<analytics_bench::FigurePair> pairs = {
        {"answer_forecast", "plain_forecast", BM_AnswerForecast,
         BM_Floor<analytics_bench::plain_forecast>},
        {"answer_order", "plain_order", BM_AnswerOrder, BM_Floor<analytics_bench::plain_order>},
        {"answer_problems", "plain_problems", BM_AnswerProblems,
         BM_Floor<analytics_bench::problem_sums>},
        {"answer_insights", "plain_insights", BM_AnswerInsights,
         BM_Floor<analytics_bench::plain_insights>},
        {"answer_compare", "plain_compare", BM_AnswerCompare,
         BM_Floor<analytics_bench::plain_compare>},
    };
    analytics_bench::register_pairs(pairs);
    benchmark::RegisterBenchmark("classify_fuzzy_12_words", BM_ClassifyFuzzy)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("search_key_12_words", BM_KeyOnly)->Unit(benchmark::kMicrosecond);
    const bench::MeanReporter& reporter = run.run();
    analytics_bench::print_pairs(reporter, pairs);
    set_fake_now(std::nullopt);
    delete g_shop;
    return 0;
}
