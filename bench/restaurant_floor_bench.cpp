// Reading the hall floor of a restaurant with 60 tables in 3 halls, 40 of them with an open
// bill holding 200 open lines in all, over a history of 5,000 paid bills, beside the same
// rows read by one plain SQL query, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "restaurant/store/restoran_store.h"
#include "restaurant_bench.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

// The counts depend on each other: TABLES is split evenly over HALLS (20 each), OPEN_LINES evenly
// over OPEN_BILLS (5 each), and OPEN_BILLS must not exceed TABLES because each open bill takes the
// table of its own index.
constexpr int HALLS = 3;
constexpr int TABLES = 60;
constexpr int OPEN_BILLS = 40;
constexpr int OPEN_LINES = 200;
constexpr int PAID_BILLS = 5000;
constexpr int PAID_LINES_EACH = 4;

struct Restaurant : bench::BenchStore {
    Restaurant() : BenchStore("restoran", "rs_floor_bench") {
        // One transaction around the whole fill spares a commit for each of the many thousands of
        // inserts.
        store->conn().transaction([&] { fill(); });
    }

    // Writes one bill and its lines; the caller holds the transaction. Prices rise by 1 from 2.5
    // and every second line is unsent, so an open bill of 5 lines sums to 22.5 with 3 unsent (l =
    // 0, 2, 4).
    void bill(const std::string& id, const std::string& table, const char* status, int lines) {
        Database& db = store->conn();
        db.run(
            "INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, waiter_name, "
            "status, opened_at) VALUES (?, 1, ?, 'Masa', 'Zal', 'Aysel', ?, "
            "'2025-03-01T12:00:00')",
            {id, table, status});
        for (int l = 0; l < lines; ++l)
            db.run(
                "INSERT INTO rs_order_items (order_id, name, price, qty, sent, void, uid) "
                "VALUES (?, 'Plov', ?, 1, ?, ?, ?)",
                {id, 2.5 + l, l % 2, l % 7 == 6 ? 1 : 0, uid()});
    }

    void fill() {
        Database& db = store->conn();
        Texts tables;
        for (int h = 0; h < HALLS; ++h) {
            const std::string hall = uid();
            db.run("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)",
                   {hall, "Zal " + std::to_string(h), h});
            for (int t = 0; t < TABLES / HALLS; ++t) {
                tables.push_back(uid());
                db.run("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
                       {tables.back(), hall, "Masa " + std::to_string(t), t});
            }
        }
        // Paid bills go round the tables in turn, which leaves 83 or 84 of them on each table
        // beside any open one.
        for (int b = 0; b < PAID_BILLS; ++b)
            bill(uid(), tables[static_cast<size_t>(b % TABLES)], "paid", PAID_LINES_EACH);
        // One open bill each for tables 0 to 39, so the first two halls are full, the third has
        // none, and the plain query's join gives one row per table.
        for (int b = 0; b < OPEN_BILLS; ++b)
            bill(uid(), tables[static_cast<size_t>(b)], "open", OPEN_LINES / OPEN_BILLS);
    }
};

// Built on the first call and shared by both benchmarks, which call it before their timed loops so
// that the filling is not measured.
Restaurant& restaurant() {
    static Restaurant r;
    return r;
}

void BM_HallFloor(benchmark::State& state) {
    auto& rs = dynamic_cast<restaurant::RestoranStore&>(*restaurant().store);
    for (auto _ : state) {
        Records floor = rs.rs_floor();
        benchmark::DoNotOptimize(floor);
    }
}
BENCHMARK(BM_HallFloor)->Unit(benchmark::kMicrosecond);

// The same tables with their open bill's columns, line sum and unsent count in one query.
void BM_HallFloorPlainQuery(benchmark::State& state) {
    Database& db = restaurant().store->conn();
    // The LEFT JOIN keeps the 20 tables without an open bill; for them TOTAL gives 0.0 where SUM
    // would give NULL.
    const std::string sql =
        "SELECT t.id, t.hall_id, t.name, t.seats, t.kind, t.sort, h.name AS hall_name, o.*, "
        "(SELECT TOTAL(i.price * i.qty) FROM rs_order_items i "
        " WHERE i.order_id = o.id AND i.void = 0) AS \"sum\", "
        "(SELECT COUNT(*) FROM rs_order_items i "
        " WHERE i.order_id = o.id AND i.void = 0 AND i.sent = 0) AS unsent "
        "FROM rs_tables t JOIN rs_halls h ON h.id = t.hall_id "
        "LEFT JOIN rs_orders o ON o.table_id = t.id AND o.status = 'open' "
        "ORDER BY h.sort, t.sort, t.rowid";
    for (auto _ : state) {
        Records rows = db.query(sql);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_HallFloorPlainQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_restaurant_benchmarks(argc, argv); }
