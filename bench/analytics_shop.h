// The busy shop of the analyses' benchmarks (50,000 products, 200,000 sales of three lines over
// 13 months, 5,000 goods receipts from 20 suppliers, each product received at two costs) and
// the floors the analyses are measured beside: the bare SQL of the statements each analysis
// runs, on the same database, without the arithmetic, texts or rows put together. Shared by
// the analyses' own benchmark and the question engine's, which asks the same questions.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_run.h"
#include "busy_shop.h"
#include "store/smart_reports/smart_helpers.h"

namespace varokan::analytics_bench {


// Seeds suppliers and goods receipts into a shop that already has products and sales, then times
// reports against plain queries on that data. g_shop must be set before a floor runs, since the
// floors reach the database through it. They paste the shared SQL pieces into their statements,
// bind fixed dates and return only a row count. run_report puts a report or a floor in the timed
// loop, and a table of FigurePair ties the two by name, first for registration and, after the run,
// for printing.
constexpr int SUPPLIERS = 20, RECEIPTS = 5000, PER_RECEIPT = 20;

struct ReceivingShop : bench::BusyShop {
    ReceivingShop() : BusyShop("analytics_bench") {
        Database& db = store->conn();
        // One transaction holds all 105,020 inserts (20 suppliers, 5,000 receipts, 100,000 lines),
        // so SQLite does not commit after each row.
        db.transaction([&] {
            for (int s = 0; s < SUPPLIERS; ++s)
                db.run("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, ?)",
                       {"sup" + std::to_string(s), "Firma " + std::to_string(s),
                        "2025-01-01T09:00:00"});
            for (int r = 0; r < RECEIPTS; ++r) {
                const std::string rid = "rec" + std::to_string(r);
                // Receipts are spread evenly over the sales: with 200,000 sales the step is 40, so
                // receipt 3 takes the stamp of index 120.
                db.run(
                    "INSERT INTO receipts(id, created_at, supplier_id, supplier, total) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {rid, bench::stamp(r * (bench::SALES / RECEIPTS)),
                     "sup" + std::to_string(r % SUPPLIERS),
                     "Firma " + std::to_string(r % SUPPLIERS), PER_RECEIPT * 12.0});
                // The second half of the receipts brings each product again at a higher cost.
                const double cost = r < RECEIPTS / 2 ? 1.2 : 1.3;
                for (int n = 0; n < PER_RECEIPT; ++n) {
                    // Products are dealt out in turn and wrap round: receipt 0 brings products 0
                    // to 19, receipt 2499 ends at 49,999 and receipt 2500 starts at 0 again. The
                    // cost switch at half the receipts matches this wrap only while RECEIPTS *
                    // PER_RECEIPT is twice PRODUCTS.
                    const int p = (r * PER_RECEIPT + n) % bench::PRODUCTS;
                    db.run(
                        "INSERT INTO receipt_items(receipt_id, product_id, name, quantity, "
                        "cost, total) VALUES (?, ?, ?, 10, ?, ?)",
                        {rid, ids[static_cast<size_t>(p)], "Məhsul " + std::to_string(p), cost,
                         cost * 10});
                }
            }
        });
    }
};

// Null until a benchmark's main creates the shop. The same main deletes it, after the run.
inline ReceivingShop* g_shop = nullptr;

// The counter keeps the row count of the last iteration, not a sum over them. Everything the
// callable does is timed.
template <typename Report>
inline void run_report(benchmark::State& state, Report report) {
    size_t rows = 0;
    for (auto _ : state) rows = report();
    state.counters["rows"] = static_cast<double>(rows);
}

// Fetches the full result and keeps only its size. Floors add these sizes up over several
// statements, so their "rows" counter need not equal the report's.
inline size_t plain(const std::string& sql, const Params& args = {}) {
    return g_shop->store->conn().query(sql, args).size();
}

// CROSS JOIN makes SQLite read sales first and look up the lines of each. The LEFT JOIN keeps
// lines whose product is gone. The text ends inside WHERE, so callers add further conditions with
// a leading " AND".
inline const char* const LINES = " FROM sales s CROSS JOIN sale_items i ON i.sale_id = s.id LEFT "
                                 "JOIN products p ON p.id = i.product_id WHERE s.status = 'completed'";
inline const char* const REV = "COALESCE(i.net, i.price * i.quantity)";
// The line's own cost comes first, then the product's, then 0: 3 pieces without a line cost, of a
// product costing 1.2, give 3.6.
inline const char* const COST = "COALESCE(i.cost, p.cost, 0) * i.quantity";

// Today is 28 February 2026, the last day of the shop's sales.
inline const char* const D56 = "2026-01-03", *D28 = "2026-01-31", *D30 = "2026-01-30",
                  *D14 = "2026-02-15", *W1 = "2026-02-22",
                  *W0 = "2026-02-15", *D60 = "2025-12-31", *END = "2026-03-01",
                  *MONTH = "2026-02-01", *PREV = "2026-01-01", *PREV_END = "2026-01-29";

// Includes `from` and excludes `to`, compared as ISO text. Refunds are grouped by the day of the
// refund, not of the sale.
inline size_t day_sums(const char* from, const char* to) {
    return plain("SELECT substr(created_at, 1, 10), SUM(total) FROM sales WHERE status = "
                 "'completed' AND created_at >= ? AND created_at < ? GROUP BY 1",
                 {from, to}) +
           plain("SELECT substr(refunded_at, 1, 10), SUM(total) FROM sales WHERE status = "
                 "'refunded' AND refunded_at >= ? AND refunded_at < ? GROUP BY 1",
                 {from, to});
}

// Returns 3 for any period, because an aggregate without GROUP BY yields one row even when nothing
// matches.
inline size_t period_sums(const char* from, const char* to) {
    return plain("SELECT COUNT(*), SUM(total) FROM sales WHERE status = 'completed' AND "
                 "created_at >= ? AND created_at < ?",
                 {from, to}) +
           plain(std::string("SELECT SUM(") + REV + "), SUM(" + COST + ")" + LINES +
                     " AND s.created_at >= ? AND s.created_at < ?",
                 {from, to}) +
           plain("SELECT SUM(total) FROM sales WHERE status = 'refunded' AND refunded_at >= ? "
                 "AND refunded_at < ?",
                 {from, to});
}

inline size_t rates(const char* from) {
    return plain(std::string("SELECT i.product_id, SUM(i.quantity)") + LINES +
                     " AND s.created_at >= ? AND i.product_id IS NOT NULL GROUP BY 1",
                 {from});
}

// Sorting by product and then time puts the successive costs of one product next to each other.
inline size_t receipt_lines() {
    return plain("SELECT ri.product_id, ri.name, r.supplier, ri.cost, r.created_at FROM "
                 "receipt_items ri JOIN receipts r ON r.id = ri.receipt_id WHERE r.status = "
                 "'completed' AND ri.product_id IS NOT NULL AND ri.cost > 0 ORDER BY "
                 "ri.product_id, r.created_at");
}

inline size_t plain_forecast() { return day_sums(D56, W1) + period_sums(D28, END); }

// LAST_SUP opens the second statement and has to define `ls` with pid, sid and sname.
inline size_t plain_order() {
    return rates(D30) +
           plain(smart::LAST_SUP +
                 "SELECT ls.pid, ls.sid, COALESCE(sp.name, ls.sname, '') FROM ls LEFT JOIN "
                 "suppliers sp ON sp.id = ls.sid") +
           plain("SELECT id, name, stock, cost, unit FROM products WHERE archived = 0");
}

inline size_t problem_sums() {
    // Ends in a placeholder, so its date is bound after those in the SELECT part: the two-week
    // statement passes W1, W1 for the CASE sums and W0 here.
    const std::string lines = std::string(LINES) + " AND s.created_at >= ?";
    // The 0.005 margin ignores rounding: against a cost of 6.00, revenue of 5.998 is no loss but
    // 5.99 is. In the last statement the NOT NULL test inside NOT IN is needed, as a single NULL
    // in that list would leave no product matching.
    return plain(std::string("SELECT MAX(i.name), COUNT(*), SUM(") + COST + " - " + REV + ")" +
                     lines + " AND i.quantity > 0 AND COALESCE(i.cost, p.cost, 0) > 0 AND " +
                     REV + " < " + COST + " - 0.005 GROUP BY i.product_id ORDER BY 3 DESC LIMIT 10",
                 {D30}) +
           plain("SELECT name, price, cost FROM products WHERE archived = 0 AND cost > 0 AND "
                 "price > 0 AND price < cost ORDER BY (cost - price) DESC LIMIT 10") +
           plain("SELECT name, stock FROM products WHERE archived = 0 AND stock < 0 ORDER BY "
                 "stock LIMIT 10") +
           plain(std::string("SELECT MAX(i.name), SUM(") + REV + "), SUM(" + COST + ")" + lines +
                     " GROUP BY i.product_id",
                 {D30}) +
           plain(std::string("SELECT MAX(i.name), SUM(CASE WHEN s.created_at >= ? THEN ") + REV +
                     " ELSE 0 END), SUM(CASE WHEN s.created_at < ? THEN " + REV + " ELSE 0 END)" +
                     lines + " GROUP BY i.product_id",
                 {W1, W1, W0}) +
           plain("SELECT refunded_by, COUNT(*), SUM(total) FROM sales WHERE status = 'refunded' "
                 "AND refunded_at >= ? GROUP BY refunded_by",
                 {D30}) +
           plain("SELECT COUNT(*) FROM sales WHERE created_at >= ? AND (cashier = ? OR ? = '')",
                 {D30, "", ""}) +
           plain("SELECT p.name, p.stock, p.cost FROM products p WHERE p.archived = 0 AND "
                 "p.stock > 0 AND p.cost > 0 AND p.id NOT IN (SELECT i.product_id FROM "
                 "sales s CROSS JOIN sale_items i ON i.sale_id = s.id WHERE s.created_at >= ? AND "
                 "i.product_id IS NOT NULL) ORDER BY p.stock * p.cost DESC LIMIT 5",
                 {D60});
}

// Runs the whole of problem_sums as its last part, so a change there moves this floor too.
inline size_t plain_insights() {
    return plain("SELECT SUM(total) FROM sales WHERE status = 'completed' AND created_at >= ?",
                 {W1}) +
           plain(std::string("SELECT MAX(i.name), SUM(CASE WHEN s.created_at >= ? THEN ") +
                     REV + " ELSE 0 END), SUM(CASE WHEN s.created_at < ? THEN " + REV +
                     " ELSE 0 END)" + LINES + " AND s.created_at >= ? GROUP BY i.product_id",
                 {W1, W1, W0}) +
           rates(D14) + plain("SELECT id, name, stock FROM products WHERE archived = 0") +
           receipt_lines() + plain("SELECT id FROM suppliers WHERE active = 1") +
           problem_sums();
}

inline size_t plain_compare() {
    const std::string goods = std::string("SELECT i.product_id, MAX(i.name), SUM(") + REV +
                              ")" + LINES +
                              " AND s.created_at >= ? AND s.created_at < ? GROUP BY 1";
    // PREV_END is 29 January and excluded, so 28 days of January stand against the 28 of February.
    return period_sums(MONTH, END) + period_sums(PREV, PREV_END) + plain(goods, {MONTH, END}) +
           plain(goods, {PREV, PREV_END});
}

// A measured figure and its floor, registered side by side in milliseconds.
struct FigurePair {
    // The names are also the keys print_pairs looks the means up by, so each must be unique in the
    // run.
    const char *name, *floor;
    void (*figure)(benchmark::State&);
    void (*plain)(benchmark::State&);
};
// Call before the run starts; print_pairs needs the same list afterwards.
inline void register_pairs(const std::vector<FigurePair>& pairs) {
    for (const FigurePair& p : pairs) {
        bench::in_ms(p.name, p.figure);
        bench::in_ms(p.floor, p.plain);
    }
}
// Each figure beside its floor, as the run measured them.
inline void print_pairs(const bench::MeanReporter& reporter, const std::vector<FigurePair>& pairs) {
    for (const FigurePair& p : pairs) {
        const double a = reporter.ms(p.name), b = reporter.ms(p.floor);
        // Skips a pair unless both means are above zero, which also keeps the ratio from dividing
        // by zero. 30 ms beside 20 ms prints 1.50x.
        if (a > 0 && b > 0)
            std::printf("%-16s %9.2f ms; floor (bare SQL) %9.2f ms: %.2fx\n", p.name, a, b, a / b);
    }
}

}  // namespace varokan::analytics_bench
