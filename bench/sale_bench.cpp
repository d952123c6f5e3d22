// Recording one till sale of 5 lines with a shop-sized catalogue (50,000 products):
// `add_sale` against the bare writes of the same rows in one transaction, on one database.
#include <benchmark/benchmark.h>

#include <string>

#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 5;

struct Catalogue : bench::ShopCatalogue {
    Catalogue() : ShopCatalogue("sale_bench", PRODUCTS, LINES, 7, 1e9) {}

    // Builds one line for each id in `ids`, quantity 1 at 2.5, so the lines' net sum is 2.5 times
    // the number of ids.
    Record lines() const {
        Record items = Record::array();
        for (const std::string& id : ids)
            items.push_back({{"product_id", id},
                             {"name", "Məhsul"},
                             {"price", 2.5},
                             {"quantity", 1},
                             {"net", 2.5}});
        return items;
    }
};

Catalogue& catalogue() {
    // Built on the first call and shared by both benchmarks, so sales written by one stay in the
    // tables when the other runs.
    static Catalogue c;
    return c;
}

void BM_AddSale(benchmark::State& state) {
    // Fetched ahead of the timed loop, which keeps building the catalogue out of the figures.
    Catalogue& c = catalogue();
    const Record items = c.lines();
    // 5 lines at 2.5 make 12.5; a change to LINES or the price must also change this, the total
    // passed below and the SQL literals of the floor.
    const Record extra = {{"subtotal", 12.5}, {"terminal", "Kassa 1"}};
    for (auto _ : state) {
        Record sale =
            c.store->add_sale(items, 12.5, "Nəğd", "Kassir Bir", "kassir1", nullptr, extra);
        benchmark::DoNotOptimize(sale);
    }
}
BENCHMARK(BM_AddSale)->Unit(benchmark::kMicrosecond);

// The floor: the same sales row, lines and stock updates, written by hand.
void BM_PlainSqlSale(benchmark::State& state) {
    Catalogue& c = catalogue();
    Database& db = c.store->conn();
    for (auto _ : state) {
        // One transaction holds the sales row and, for each id, an insert and an update: 11
        // statements for 5 ids, but a single commit per iteration.
        db.transaction([&] {
            const std::string id = uid();
            db.run(
                "INSERT INTO sales(id, created_at, total, subtotal, payment_method, cashier, "
                "cashier_username, status, terminal, cash_part, card_part) "
                "VALUES (?, ?, 12.5, 12.5, 'Nəğd', 'Kassir Bir', 'kassir1', 'completed', "
                "'Kassa 1', 12.5, 0)",
                {id, "2025-03-01T12:00:00.123456"});
            for (const std::string& pid : c.ids) {
                db.run(
                    "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, barcode, "
                    "discount, net, cost) VALUES (?, ?, 'Məhsul', 2.5, 1, '', 0, 2.5, 1.0)",
                    {id, pid});
                // The two-argument MAX stops stock at zero: 3 becomes 2, while 0 stays 0.
                db.run("UPDATE products SET stock = MAX(0, stock - 1) WHERE id = ?", {pid});
            }
        });
    }
}
BENCHMARK(BM_PlainSqlSale)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
