// Recording one goods receipt of 300 lines with a shop-sized catalogue (50,000 products):
// `add_receipt` against the bare writes of the same rows in one transaction, on one database.
#include <benchmark/benchmark.h>

#include <string>

#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 300;

struct Catalogue : bench::ShopCatalogue {
    Catalogue() : ShopCatalogue("receipt_bench", PRODUCTS, LINES, 11, 10.0) {}

    // Every line carries the same quantity, cost and sale price, so each comes to 2 × 1.2 = 2.4.
    Record lines() const {
        Record items = Record::array();
        for (const std::string& id : ids)
            items.push_back({{"product_id", id}, {"quantity", 2}, {"cost", 1.2}, {"sale_price", 2.5}});
        return items;
    }
};

// Built on the first call and then shared, so both benchmarks write to the same database and the
// receipts of earlier iterations stay in it.
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

void BM_AddReceipt(benchmark::State& state) {
    Catalogue& c = catalogue();
    // Made before the loop, so neither filling the catalogue nor building the lines is timed.
    const Record items = c.lines();
    for (auto _ : state) {
        Record receipt = c.store->add_receipt(items, "Azərsu", "17", "", "Anbardar", "anbar",
                                              nullptr, 100, "");
        benchmark::DoNotOptimize(receipt);
    }
}
BENCHMARK(BM_AddReceipt)->Unit(benchmark::kMillisecond);

// The floor: the same receipt row, lines and product updates, written by hand.
void BM_PlainSqlReceipt(benchmark::State& state) {
    Catalogue& c = catalogue();
    Database& db = c.store->conn();
    for (auto _ : state) {
        // One commit covers the receipt and its lines, 1 + 300 × 2 = 601 statements; without it
        // each would commit by itself and raise the floor.
        db.transaction([&] {
            const std::string id = uid();
            // The total is written out as 300 × 2 × 1.2 = 720, so a change to `LINES`, the
            // quantity or the cost must be repeated here.
            db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, "
                   "note, total, user, username, location) "
                   "VALUES (?, ?, 'Azərsu', NULL, 100, '17', '', 720, 'Anbardar', 'anbar', '')",
                   {id, "2025-03-01T12:00:00.123456"});
            for (const std::string& pid : c.ids) {
                db.run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, "
                       "old_cost, new_cost, old_stock, new_stock, sale_price, total, gift) "
                       "VALUES (?, ?, 'Məhsul', 2, 1.2, 1.0, 1.1, 10, 12, 2.5, 2.4, 0)",
                       {id, pid});
                // Sets fixed values instead of adding to the stock, so every iteration leaves the
                // products the same.
                db.run("UPDATE products SET stock = ?, cost = ?, price = ? WHERE id = ?",
                       {12.0, 1.1, 2.5, pid});
            }
        });
    }
}
BENCHMARK(BM_PlainSqlReceipt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
