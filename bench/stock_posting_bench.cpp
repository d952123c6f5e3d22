// Stock documents with a shop-sized catalogue (50,000 products): a 300-line stocktake and
// a 300-line transfer-in from another shop (each line found by its barcode, the maps of
// barcodes and names built once per call), each beside the bare writes of the same rows
// in one transaction, on one database.
#include <benchmark/benchmark.h>

#include <string>

#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 300;

struct Catalogue : bench::ShopCatalogue {
    Catalogue() : ShopCatalogue("stock_posting_bench", PRODUCTS, LINES, 7, 10.0) {}

    // Every product counted at `counted`.
    Record count_items(double counted) const {
        Record items = Record::array();
        for (const std::string& id : ids) items.push_back({{"product_id", id}, {"counted", counted}});
        return items;
    }
    // The picked products as another shop sends them.
    Record transfer_lines() const {
        Record lines = Record::array();
        for (const std::string& id : ids) {
            Record line = DataStore::product_snapshot(*store->product_by_id(id));
            line["quantity"] = 2;
            line["cost"] = 1.2;
            lines.push_back(std::move(line));
        }
        return lines;
    }
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

void BM_Stocktake(benchmark::State& state) {
    Catalogue& c = catalogue();
    const Record counts[] = {c.count_items(5), c.count_items(10)};
    static int round = 0;  // the stock alternates between 10 and 5 across runs
    for (auto _ : state) {
        std::string id = c.store->add_stock_doc("inventory", counts[round++ % 2]);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_Stocktake)->Unit(benchmark::kMillisecond);

// The floor: the same document row, lines and stock updates, written by hand.
void BM_PlainSqlStocktake(benchmark::State& state) {
    Catalogue& c = catalogue();
    Database& db = c.store->conn();
    for (auto _ : state) {
        db.transaction([&] {
            const std::string id = uid();
            db.run("INSERT INTO stock_docs(id, kind, doc_no, created_at, note, total, user, username) "
                   "VALUES (?, 'inventory', '1', '2025-03-01T12:00:00.123456', '', -1500, 'A', 'a')",
                   {id});
            for (const std::string& pid : c.ids) {
                db.run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta, cost, "
                       "old_stock, new_stock, counted, total) "
                       "VALUES (?, ?, 'Məhsul', 5, -5, 1.0, 10, 5, 5, -5)",
                       {id, pid});
                db.run("UPDATE products SET stock = ROUND(stock + ?, 3) WHERE id = ?", {-5.0, pid});
            }
        });
    }
}
BENCHMARK(BM_PlainSqlStocktake)->Unit(benchmark::kMillisecond);

void BM_TransferIn(benchmark::State& state) {
    Catalogue& c = catalogue();
    const Record lines = c.transfer_lines();
    static int round = 0;  // a new reference for every document
    for (auto _ : state) {
        std::string id = c.store->transfer_in(lines, "Mərkəz", "bench" + std::to_string(round++));
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_TransferIn)->Unit(benchmark::kMillisecond);

// The floor: the same document row, lines, stock and cost updates, written by hand.
void BM_PlainSqlTransferIn(benchmark::State& state) {
    Catalogue& c = catalogue();
    Database& db = c.store->conn();
    for (auto _ : state) {
        db.transaction([&] {
            const std::string id = uid();
            db.run("INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier, note, total, user, "
                   "username) VALUES (?, 'transfer_in', '1', '2025-03-01T12:00:00.123456', "
                   "'← Mərkəz', '[#x]', 720, 'A', 'a')",
                   {id});
            for (const std::string& pid : c.ids) {
                db.run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta, cost, "
                       "old_stock, new_stock, counted, total) "
                       "VALUES (?, ?, 'Məhsul', 2, 2, 1.2, 10, 12, NULL, 2.4)",
                       {id, pid});
                db.run("UPDATE products SET stock = ROUND(stock + ?, 3), cost = ? WHERE id = ?",
                       {2.0, 1.0333, pid});
            }
        });
    }
}
BENCHMARK(BM_PlainSqlTransferIn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
