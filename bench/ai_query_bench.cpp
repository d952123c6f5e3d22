// The AI relay's read-only query over a busy shop (50,000 products, 200,000 sales of three
// lines): a join of the sale lines, their sales and products grouped by category through
// `ai_run` (word checks, a private read-only connection, the guard and the time check), beside
// the same SQL run bare on the store's open connection.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_run.h"
#include "busy_shop.h"
#include "store/ai_query.h"

using namespace varokan;

namespace {

const std::string JOIN =
    "SELECT p.category, COUNT(*) AS lines, ROUND(SUM(i.net), 2) AS revenue "
    "FROM sale_items i JOIN sales s ON s.id = i.sale_id JOIN products p ON p.id = i.product_id "
    "WHERE s.status = 'completed' GROUP BY p.category ORDER BY revenue DESC";

bench::BusyShop* g_shop = nullptr;

void BM_AiRunJoin(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->store->ai_run(JOIN)["rows"].size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_BareJoin(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->store->conn().query(JOIN).size();
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new bench::BusyShop("ai_query_bench");
    bench::in_ms("ai_run_join", BM_AiRunJoin);
    bench::in_ms("bare_join", BM_BareJoin);
    const bench::MeanReporter& reporter = run.run();
    bench::print_beside_floors(reporter, {{"ai_run_join", "bare_join"}},
                               "the same SQL bare on the store's connection");
    delete g_shop;
    return 0;
}
