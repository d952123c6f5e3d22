// The period reports of a busy shop for a year: 50,000 products in 40 categories, 200,000
// sales of three lines (600,000 lines) over 13 months, 2 % of them refunded on a later day.
// `report_summary`, `report_products`, `report_categories` and `report_daily`, each beside its
// floor: the same sums by plain SQL on the same database (without the later-refund rule, the
// category of archived goods or the rows put together).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "busy_shop.h"

using namespace varokan;

namespace {

using bench::BusyShop;
using bench::YEAR_END;
using bench::YEAR_START;

BusyShop* g_shop = nullptr;

template <typename Report>
void run_report(benchmark::State& state, Report report) {
    size_t rows = 0;
    for (auto _ : state) rows = report();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Summary(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_summary(YEAR_START, YEAR_END).size(); });
}
void BM_Products(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_products(YEAR_START, YEAR_END).size(); });
}
void BM_Categories(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_categories(YEAR_START, YEAR_END).size(); });
}
void BM_Daily(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_daily(YEAR_START, YEAR_END).size(); });
}

size_t plain(const std::string& sql) {
    return g_shop->store->conn().query(sql, {YEAR_START, YEAR_END}).size();
}

const char* const LINES_OF_YEAR =
    " FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = "
    "i.product_id "
    "WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ?";

void BM_PlainSummary(benchmark::State& state) {
    run_report(state, [] {
        return plain(
                   "SELECT SUM(total), SUM(subtotal), SUM(discount), SUM(cash_part), "
                   "SUM(card_part), "
                   "SUM(credit_part), SUM(bonus_used), SUM(bonus_earned), COUNT(*) FROM sales "
                   "WHERE status = 'completed' AND created_at >= ? AND created_at < ?") +
               plain(std::string(
                         "SELECT SUM(COALESCE(i.cost, p.cost, 0) * i.quantity), SUM(i.quantity)") +
                     LINES_OF_YEAR);
    });
}
void BM_PlainProducts(benchmark::State& state) {
    run_report(state, [] {
        return plain(std::string("SELECT i.product_id, MAX(p.name), SUM(i.quantity), SUM(i.net), "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS c") +
                     LINES_OF_YEAR + " GROUP BY i.product_id ORDER BY 4 DESC");
    });
}
void BM_PlainCategories(benchmark::State& state) {
    run_report(state, [] {
        return plain(std::string("SELECT p.category, SUM(i.quantity), SUM(i.net), "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity)") +
                     LINES_OF_YEAR + " GROUP BY p.category ORDER BY 3 DESC");
    });
}
void BM_PlainDaily(benchmark::State& state) {
    run_report(state, [] {
        return plain(
                   "SELECT substr(created_at, 1, 10), COUNT(*), SUM(total), SUM(discount), "
                   "SUM(gift_part) "
                   "FROM sales WHERE status = 'completed' AND created_at >= ? AND created_at < ? "
                   "GROUP BY 1") +
               plain(std::string("SELECT substr(s.created_at, 1, 10), SUM(COALESCE(i.cost, p.cost, "
                                 "0) * i.quantity)") +
                     LINES_OF_YEAR + " GROUP BY 1");
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new BusyShop("period_reports_bench");
    const struct {
        const char *name, *floor;
        void (*report)(benchmark::State&);
        void (*plain)(benchmark::State&);
    } pairs[] = {
        {"report_summary", "plain_summary", BM_Summary, BM_PlainSummary},
        {"report_products", "plain_products", BM_Products, BM_PlainProducts},
        {"report_categories", "plain_categories", BM_Categories, BM_PlainCategories},
        {"report_daily", "plain_daily", BM_Daily, BM_PlainDaily},
    };
    for (const auto& p : pairs) {
        bench::in_ms(p.name, p.report);
        bench::in_ms(p.floor, p.plain);
    }
    const bench::MeanReporter& reporter = run.run();
    for (const auto& p : pairs) {
        const double a = reporter.ms(p.name), b = reporter.ms(p.floor);
        if (a > 0 && b > 0)
            std::printf("%-18s for a year %8.2f ms; floor (plain SQL sums) %8.2f ms: %.2fx\n",
                        p.name, a, b, a / b);
    }
    delete g_shop;
    return 0;
}
