// The sales race over 200,000 sales, 20,000 of them this month, rung up by 6 cashiers for 8
// sellers: the sellers' and the cashiers' rankings of the month and the till's race line
// (the rankings with administrators left out, then the line's text) as the till works them
// out after every sale, each beside the same grouping by plain SQL through the library.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "app/screens/race/race_line.h"
#include "app/screens/race/race_settings.h"
#include "bench_run.h"
#include "bench_store.h"
#include "store/clock.h"

using namespace varokan;

namespace {

constexpr int SALES = 200000;
constexpr int THIS_MONTH = 20000;
constexpr int SELLERS = 8;
constexpr int CASHIERS = 6;

struct RaceShop {
    std::filesystem::path dir = bench::fresh_data_dir("sales_race_bench");
    std::unique_ptr<DataStore> store = bench::open_market_store(dir);

    RaceShop() {
        set_fake_now(local_time(2026, 6, 28, 12, 0, 0));
        store->set_meta("race_cfg", R"({"period": "month"})");
        store->conn().transaction([&] {
            for (int i = 0; i < SALES; ++i) {
                // The last 20,000 in June 2026, the rest spread over the year before.
                const bool now_month = i >= SALES - THIS_MONTH;
                const Day d = now_month ? Day{std::chrono::year(2026), std::chrono::month(6),
                                              std::chrono::day(1 + i % 28)}
                                        : day_of_number(day_number(Day{std::chrono::year(2025),
                                                                       std::chrono::month(6),
                                                                       std::chrono::day(1)}) +
                                                        i % 360);
                char at[40];
                std::snprintf(at, sizeof at, "%sT%02d:%02d:00", iso_text(d).c_str(), 9 + i % 12, i % 60);
                const int c = i % CASHIERS;
                store->conn().run(
                    "INSERT INTO sales(id, created_at, total, status, cashier_username, cashier, seller, "
                    "cashier_bonus) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {"s" + std::to_string(i), std::string(at), 5.0 + i % 40, i % 50 == 0 ? "refunded" : "completed",
                     "k" + std::to_string(c), "Kassir " + std::to_string(c),
                     i % 5 == 0 ? Record("") : Record("Satıcı " + std::to_string(i % SELLERS)), 0.25});
            }
        });
    }
};

RaceShop* g_shop = nullptr;

void BM_SellerRace(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->seller_race("month", nullptr, nullptr));
}

void BM_CashierRace(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->cashier_race("month", nullptr, nullptr));
}

// What the till works out after a sale: the cashiers' ranking of the settings' period with
// the administrators left out, and its line for the signed-in cashier.
void BM_RaceLine(benchmark::State& state) {
    app::RaceData data(*g_shop->store, {});
    const app::RaceLineColors colors{"#6b7280", "#111827", "#f59e0b"};
    for (auto _ : state)
        benchmark::DoNotOptimize(app::race_line(data._race_rows(), "month", "k3", colors));
}

// The same grouping by plain SQL: one statement prepared once, bound, stepped and reset.
void plain_grouping(benchmark::State& state, const char* sql) {
    const std::string start = day_start_iso(month_start(local_today()));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_shop->store->conn().handle(), sql, -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, start.c_str(), -1, SQLITE_TRANSIENT);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 1);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
}

void BM_PlainSellerGrouping(benchmark::State& state) {
    plain_grouping(state,
                   "SELECT TRIM(seller), SUM(total), COUNT(*) FROM sales WHERE status = 'completed' "
                   "AND TRIM(seller) <> '' AND created_at >= ? GROUP BY TRIM(seller) ORDER BY 2 DESC");
}

void BM_PlainCashierGrouping(benchmark::State& state) {
    plain_grouping(state,
                   "SELECT cashier_username, SUM(total), COUNT(*), MAX(cashier) FROM sales WHERE "
                   "status = 'completed' AND created_at >= ? GROUP BY cashier_username ORDER BY 2 DESC");
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new RaceShop();
    bench::in_ms("seller_race_month", BM_SellerRace);
    bench::in_ms("cashier_race_month", BM_CashierRace);
    bench::in_ms("race_line_month", BM_RaceLine);
    bench::in_ms("plain_seller_grouping", BM_PlainSellerGrouping);
    bench::in_ms("plain_cashier_grouping", BM_PlainCashierGrouping);
    const bench::MeanReporter& reporter = run.run();
    bench::print_beside_floors(reporter,
                               {{"seller_race_month", "plain_seller_grouping"},
                                {"cashier_race_month", "plain_cashier_grouping"},
                                {"race_line_month", "plain_cashier_grouping"}},
                               "the same grouping by plain SQL");
    return 0;
}
