// The movement ledger of one product sold on 20,000 sales in a catalogue of 1,000 goods:
// `product_ledger` (every movement read, the balance worked back from today's stock, the
// newest rows the window shows) beside a plain SELECT of the product's sale lines with their
// sales, on one database.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 1000;
constexpr int SALES = 20000;

struct SoldProduct : bench::ShopCatalogue {
    SoldProduct() : ShopCatalogue("product_ledger_bench", PRODUCTS, 1, 0, 10.0) {
        store->conn().transaction([&] {
            for (int i = 0; i < SALES; ++i) {
                const std::string sid = uid();
                char at[32];
                std::snprintf(at, sizeof at, "2026-%02d-%02dT%02d:%02d:00", 1 + i % 12, 1 + i % 28, 8 + i % 12,
                              i % 60);
                store->conn().run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 2.5, 'completed')",
                                  {sid, std::string(at)});
                store->conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
                                  "VALUES (?, ?, 'Məhsul 0', 2.5, 1)",
                                  {sid, ids[0]});
            }
        });
    }
};

SoldProduct* g_shop = nullptr;

void BM_Ledger(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->store->product_ledger(g_shop->ids[0], 2000)["rows"].size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PlainSelect(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state)
        rows = g_shop->store->conn()
                   .query("SELECT s.created_at, s.status, si.quantity, si.price FROM sale_items si "
                          "JOIN sales s ON s.id = si.sale_id WHERE si.product_id = ? ORDER BY s.created_at",
                          {g_shop->ids[0]})
                   .size();
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new SoldProduct();
    bench::in_ms("product_ledger", BM_Ledger);
    bench::in_ms("plain_select", BM_PlainSelect);
    const bench::MeanReporter& reporter = run.run();
    bench::print_beside_floors(reporter, {{"product_ledger", "plain_select"}},
                               "a plain SELECT of its " + std::to_string(SALES) + " sale lines");
    delete g_shop;
    return 0;
}
