// The restaurant's stock movement report of one month among 50,000 products over a year of
// history (300 sales a day taking four ingredients each, two goods receipts a day, a daily
// write-off and a weekly stock count), beside its floor measured in the same run: the same
// rows read by one plain SQL query that sums every source per product.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "restaurant/store/restoran_store.h"
#include "restaurant_bench.h"
#include "rs_stock_year.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr const char* MONTH_START = bench::STOCK_MONTH_START;
constexpr const char* MONTH_END = bench::STOCK_MONTH_END;

struct History : bench::BenchStore {
    History() : BenchStore("restoran", "rs_stock_bench") {
        store->conn().transaction([&] { bench::StockYear year(store->conn()); });
        store->reload_products();
    }
};

History& history() {
    static History h;
    return h;
}

void BM_StockReportOfAMonth(benchmark::State& state) {
    auto& rs = dynamic_cast<restaurant::RestoranStore&>(*history().store);
    for (auto _ : state) {
        Records rows = rs.rs_report_stock(MONTH_START, MONTH_END);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_StockReportOfAMonth)->Unit(benchmark::kMillisecond);

// Its two reads of the movements: the month's totals and what moved after the month.
void BM_PartMonthTotals(benchmark::State& state) {
    auto& rs = dynamic_cast<restaurant::RestoranStore&>(*history().store);
    for (auto _ : state) benchmark::DoNotOptimize(rs._rs_moves(MONTH_START, MONTH_END));
}
BENCHMARK(BM_PartMonthTotals)->Unit(benchmark::kMillisecond);

void BM_PartLaterTotals(benchmark::State& state) {
    auto& rs = dynamic_cast<restaurant::RestoranStore&>(*history().store);
    for (auto _ : state) benchmark::DoNotOptimize(rs._rs_moves(MONTH_END, std::nullopt));
}
BENCHMARK(BM_PartLaterTotals)->Unit(benchmark::kMillisecond);

// Every source's movements from the period's start on, summed per product into the period's
// five totals and what moved after it, joined to the stocked products in the report's order.
constexpr const char* FLOOR_SQL = R"SQL(
WITH ev(t, pid, k, d) AS (
  SELECT created_at, product_id, 'sale', delta FROM rs_stock_moves WHERE created_at >= ?1
  UNION ALL SELECT r.created_at, i.product_id, 'in', i.quantity
    FROM receipt_items i JOIN receipts r ON r.id = i.receipt_id WHERE r.created_at >= ?1
  UNION ALL SELECT r.cancelled_at, i.product_id, 'in', -i.quantity
    FROM receipt_items i JOIN receipts r ON r.id = i.receipt_id
    WHERE r.status = 'cancelled' AND r.cancelled_at >= ?1
  UNION ALL SELECT d.created_at, i.product_id, d.kind, i.delta
    FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id WHERE d.created_at >= ?1
  UNION ALL SELECT d.cancelled_at, i.product_id, d.kind, -i.delta
    FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id
    WHERE d.status = 'cancelled' AND d.cancelled_at >= ?1),
sums AS (
  SELECT pid,
    TOTAL(CASE WHEN t >= ?2 THEN d END) AS later,
    TOTAL(CASE WHEN t < ?2 AND k = 'in' THEN d END) AS qin,
    TOTAL(CASE WHEN t < ?2 AND k = 'sale' THEN d END) AS sale,
    TOTAL(CASE WHEN t < ?2 AND k = 'writeoff' THEN d END) AS writeoff,
    TOTAL(CASE WHEN t < ?2 AND k = 'supplier_return' THEN d END) AS ret,
    TOTAL(CASE WHEN t < ?2 AND k NOT IN ('in', 'sale', 'writeoff', 'supplier_return')
               THEN d END) AS inventory
  FROM ev GROUP BY pid)
SELECT p.id, p.name, p.category, p.unit, p.cost, p.stock, s.later, s.qin, s.sale, s.writeoff,
       s.ret, s.inventory
FROM products p LEFT JOIN sums s ON s.pid = p.id
WHERE p.archived = 0 AND p.rs_kind IN ('goods', 'raw', 'semi')
ORDER BY lower(p.category), lower(p.name)
)SQL";

void BM_FloorOneQuery(benchmark::State& state) {
    Database& db = history().store->conn();
    for (auto _ : state) {
        int64_t rows = 0;
        double close = 0;
        db.each_row(FLOOR_SQL, {MONTH_START, MONTH_END}, [&](sqlite3_stmt* st) {
            ++rows;
            close += sqlite3_column_double(st, 5) - sqlite3_column_double(st, 6);
        });
        benchmark::DoNotOptimize(close);
        state.counters["rows"] = static_cast<double>(rows);
    }
}
BENCHMARK(BM_FloorOneQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_restaurant_benchmarks(argc, argv); }
