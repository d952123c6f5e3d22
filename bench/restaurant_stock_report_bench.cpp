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
#include "store/clock.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int DISHES = 5000;  // the first products; the others hold stock
constexpr int DAYS = 365;
constexpr int SALES_PER_DAY = 300;
constexpr int MOVES_PER_SALE = 4;
constexpr int RECEIPTS_PER_DAY = 2;
constexpr int LINES_PER_RECEIPT = 25;
constexpr int COUNT_LINES = 300;

constexpr const char* MONTH_START = "2025-06-01T00:00:00";
constexpr const char* MONTH_END = "2025-07-01T00:00:00";

// A small fixed pseudo-random sequence, so that every run builds the same history.
struct Sequence {
    uint64_t state = 88172645463325252ULL;
    int next(int below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<uint64_t>(below));
    }
};

std::string moment(int day, int second_of_day) {
    const TimePoint t =
        local_time(2025, 1, 1) + std::chrono::hours(24 * day) + std::chrono::seconds(second_of_day);
    return iso_seconds(t);
}

struct History : bench::BenchStore {
    Texts ids;
    Sequence seq;

    History() : BenchStore("restoran", "rs_stock_bench") {
        store->conn().transaction([&] {
            add_products();
            add_sales();
            add_receipts();
            add_documents();
        });
        store->reload_products();
    }

    const std::string& stocked() {
        return ids[static_cast<size_t>(DISHES + seq.next(PRODUCTS - DISHES))];
    }

    void add_products() {
        const char* kinds[] = {"raw", "raw", "raw", "goods", "semi"};
        std::vector<Params> rows;
        for (int i = 0; i < PRODUCTS; ++i) {
            ids.push_back(uid());
            rows.push_back({ids.back(), "Məhsul " + std::to_string(i),
                            "Kateqoriya " + std::to_string(i % 40), 1.0 + i % 50, 500.0,
                            i < DISHES ? "dish" : kinds[i % 5]});
        }
        store->conn().run_many(
            "INSERT INTO products(id, name, category, cost, stock, rs_kind, type) "
            "VALUES (?, ?, ?, ?, ?, ?, 'market')",
            rows);
    }

    void add_sales() {
        std::vector<Params> rows;
        for (int day = 0; day < DAYS; ++day)
            for (int s = 0; s < SALES_PER_DAY; ++s) {
                const std::string at = moment(day, 36000 + s * 150);
                const std::string& dish = ids[static_cast<size_t>(seq.next(DISHES))];
                for (int m = 0; m < MOVES_PER_SALE; ++m)
                    rows.push_back({at, stocked(), -0.05 * (1 + m), dish});
            }
        store->conn().run_many(
            "INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) "
            "VALUES (?, ?, ?, ?)",
            rows);
    }

    void add_receipts() {
        std::vector<Params> receipts, lines;
        for (int day = 0; day < DAYS; ++day)
            for (int r = 0; r < RECEIPTS_PER_DAY; ++r) {
                const std::string id = uid();
                const bool cancelled = seq.next(20) == 0;
                receipts.push_back({id, moment(day, 32400 + r * 3600), "Təchizatçı",
                                    cancelled ? "cancelled" : "completed",
                                    cancelled ? Record(moment(day + 1, 32400)) : Record()});
                for (int l = 0; l < LINES_PER_RECEIPT; ++l)
                    lines.push_back({id, stocked(), "Mal", 10.0});
            }
        store->conn().run_many(
            "INSERT INTO receipts(id, created_at, supplier, status, cancelled_at) "
            "VALUES (?, ?, ?, ?, ?)",
            receipts);
        store->conn().run_many(
            "INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES (?, ?, ?, ?)",
            lines);
    }

    void add_documents() {
        std::vector<Params> docs, lines;
        auto doc = [&](const std::string& kind, const std::string& at, int count, double delta) {
            const std::string id = uid();
            docs.push_back({id, kind, at});
            for (int l = 0; l < count; ++l)
                lines.push_back({id, stocked(), "Mal", std::abs(delta), delta});
        };
        for (int day = 0; day < DAYS; ++day) {
            doc("writeoff", moment(day, 79200), 5, -0.5);
            if (day % 7 == 6) doc("inventory", moment(day, 82800), COUNT_LINES, 0.25);
        }
        store->conn().run_many("INSERT INTO stock_docs(id, kind, created_at) VALUES (?, ?, ?)",
                               docs);
        store->conn().run_many(
            "INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) "
            "VALUES (?, ?, ?, ?, ?)",
            lines);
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
