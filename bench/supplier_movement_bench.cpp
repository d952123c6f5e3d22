// The supplier movement table of a busy shop for "Hamısı": 200 suppliers, 50,000 products
// (each one supplier's by its card or by its last receipt), 4,000 goods receipts of 25
// lines, 1,000 returns to suppliers and 200,000 sales of one to three lines.
// `supplier_movement` at the suppliers level and at one supplier's goods, beside the floor:
// the same sums by plain SQL grouped by the products' supplier, on one database.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000, SUPPLIERS = 200, RECEIPTS = 4000, LINES = 25, RETURNS = 1000, SALES = 200000;
// Wide enough for every stamp written below. The plain queries include the start and exclude the
// end, comparing them as text, which works because ISO stamps of one form sort by time.
const char* const ALL_START = "2000-01-01T00:00:00";
const char* const ALL_END = "2100-01-01T00:00:00";

// Spreads `count` documents over twelve months of 30 steps; the day of the month stays within 1 to
// 28, so it is valid in February too. For i = 100000 of 200000, day is 180, which gives
// 2026-07-13T12:40:00. The stamps don't strictly rise with i: step 27 is 28 January and step 28 is
// 1 January.
std::string stamp(int i, int count) {
    char at[32];
    const int day = i * 360 / count;
    std::snprintf(at, sizeof at, "2026-%02d-%02dT%02d:%02d:00", 1 + day / 30, 1 + day % 28, 8 + i % 12, i % 60);
    return at;
}

// Adds suppliers and their documents to the base catalogue by plain SQL, in one transaction.
// `suppliers` holds the ids by supplier number, and `ids` must reach PRODUCTS entries, as the
// loops index it up to 49,999. Cards are set for even p only, so p % SUPPLIERS is even too, and
// odd-numbered suppliers get goods through receipts alone.
struct BusyShop : bench::ShopCatalogue {
    Texts suppliers;
    BusyShop() : ShopCatalogue("supplier_movement_bench", PRODUCTS, PRODUCTS, 0, 5.0) {
        Database& db = store->conn();
        db.transaction([&] {
            for (int s = 0; s < SUPPLIERS; ++s) {
                suppliers.push_back(uid());
                db.run("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, '2026-01-01T00:00:00')",
                       {suppliers.back(), "Firma " + std::to_string(s)});
            }
            // Every other product has its supplier set in its card.
            for (int p = 0; p < PRODUCTS; p += 2)
                db.run("UPDATE products SET supplier_id = ? WHERE id = ?", {suppliers[p % SUPPLIERS], ids[p]});
            for (int r = 0; r < RECEIPTS; ++r) {
                const std::string rid = uid();
                const int s = r % SUPPLIERS;
                db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, total, status) VALUES "
                       "(?, ?, ?, ?, 100, 'completed')",
                       {rid, stamp(r, RECEIPTS), "Firma " + std::to_string(s), suppliers[s]});
                for (int l = 0; l < LINES; ++l) {
                    // The 100,000 lines pass over the catalogue twice. Receipts r and r + 2000
                    // hold the same goods from the same supplier: r = 7 and r = 2007 both start at
                    // product 175 and belong to "Firma 7".
                    const int p = (r * LINES + l) % PRODUCTS;
                    db.run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, total) "
                           "VALUES (?, ?, ?, 4, 1.0, 4.0)",
                           {rid, ids[p], "Məhsul " + std::to_string(p)});
                }
            }
            for (int r = 0; r < RETURNS; ++r) {
                const std::string did = uid();
                const int s = r % SUPPLIERS;
                db.run("INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier_id, supplier, total, status) "
                       "VALUES (?, 'supplier_return', ?, ?, ?, ?, 1, 'completed')",
                       {did, std::to_string(r), stamp(r, RETURNS), suppliers[s], "Firma " + std::to_string(s)});
                // The largest value is 999 * 37 = 36,963, so each return takes a different
                // product. Its line stores delta and total as negatives, which is why the plain
                // query sums their ABS.
                const int p = (r * 37) % PRODUCTS;
                db.run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta, cost, total) "
                       "VALUES (?, ?, ?, 1, -1, 1.0, -1.0)",
                       {did, ids[p], "Məhsul " + std::to_string(p)});
            }
            // One sale in 40 is refunded, 5,000 in all, and the plain query's status filter leaves
            // these out. The sales have one, two or three lines in turn, and the 13 between line
            // numbers keeps the products within a sale distinct.
            for (int i = 0; i < SALES; ++i) {
                const std::string sid = uid();
                db.run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 3, ?)",
                       {sid, stamp(i, SALES), i % 40 == 0 ? "refunded" : "completed"});
                for (int n = 0; n < 1 + i % 3; ++n) {
                    const int p = (i * 7 + n * 13) % PRODUCTS;
                    db.run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
                           "VALUES (?, ?, ?, 2.5, 1, 2.5, 1.0)",
                           {sid, ids[p], "Məhsul " + std::to_string(p)});
                }
            }
        });
        // The cards were changed through conn(), past the store's own methods, so its product list
        // is read again.
        store->reload_products();
    }
};

// Set in main before the run starts; the benchmarks use it without a check.
BusyShop* g_shop = nullptr;

void BM_Suppliers(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->store->supplier_movement(ALL_START, ALL_END).size();
    state.counters["rows"] = static_cast<double>(rows);
}

// "Firma 7" is odd-numbered, so no card names it and its goods have to be found through its
// receipts.
void BM_OneSupplier(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->store->supplier_movement(ALL_START, ALL_END, "Firma 7").size();
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor: the figures of every supplier by plain grouped SQL (the card's supplier only,
// without the last-receipt attribution and without putting the rows together).
void BM_PlainSql(benchmark::State& state) {
    Database& db = g_shop->store->conn();
    const Params period{ALL_START, ALL_END};
    // Adds up the groups of all four queries, so this counter is not comparable with the rows of
    // supplier_movement.
    size_t rows = 0;
    for (auto _ : state) {
        rows = db.query("SELECT d.supplier, SUM(i.quantity), SUM(i.total), MAX(d.created_at) FROM receipt_items i "
                        "JOIN receipts d ON d.id = i.receipt_id WHERE d.status = 'completed' AND d.created_at >= ? "
                        "AND d.created_at < ? GROUP BY d.supplier",
                        period)
                   .size();
        rows += db.query("SELECT d.supplier, SUM(ABS(i.delta)), SUM(ABS(i.total)) FROM stock_doc_items i JOIN "
                         "stock_docs d ON d.id = i.doc_id WHERE d.kind = 'supplier_return' AND d.status = "
                         "'completed' AND d.created_at >= ? AND d.created_at < ? GROUP BY d.supplier",
                         period)
                    .size();
        // The LEFT JOIN keeps sold lines whose product is gone or has no supplier, under a NULL
        // group. A line without a net falls back to price times quantity, and one without a cost
        // to the product's cost, then to 0.
        rows += db.query("SELECT p.supplier_id, SUM(i.quantity), SUM(COALESCE(i.net, i.price * i.quantity)), "
                         "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) FROM sale_items i JOIN sales d ON d.id = "
                         "i.sale_id LEFT JOIN products p ON p.id = i.product_id WHERE d.status = 'completed' AND "
                         "d.created_at >= ? AND d.created_at < ? GROUP BY p.supplier_id",
                         period)
                    .size();
        // Current stock, so no period applies. The two-argument MAX works per row: a stock of -3
        // lowers the quantity by 3 but adds 0 to the value.
        rows += db.query("SELECT supplier_id, SUM(stock), SUM(MAX(stock, 0) * cost) FROM products GROUP BY supplier_id")
                    .size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new BusyShop();
    bench::in_ms("supplier_movement", BM_Suppliers);
    bench::in_ms("supplier_movement_goods", BM_OneSupplier);
    bench::in_ms("plain_sql", BM_PlainSql);
    const bench::MeanReporter& reporter = run.run();
    // Only the suppliers level is divided by the floor, so the line needs both of those times
    // above zero; the time for one supplier's goods is just printed.
    const double a = reporter.ms("supplier_movement"), g = reporter.ms("supplier_movement_goods"),
                 b = reporter.ms("plain_sql");
    if (a > 0 && b > 0)
        std::printf("supplier_movement (Hamısı) %8.2f ms, one supplier's goods %8.2f ms; floor (plain SQL sums) "
                    "%8.2f ms: %.2fx\n",
                    a, g, b, a / b);
    delete g_shop;
    return 0;
}
