// The smart reports of the question engine over a busy shop's year (50,000 products, 200,000
// sales of three lines over 13 months, 500 goods receipts from 20 suppliers covering every
// product): `rep_top_products` (with each product's latest supplier), `rep_summary` and
// `rep_firm` for a supplier of 2,500 goods (2,300 of them received within the year), each beside
// its floor, the bare SQL of the same sums on the same database without the rounding, attribution
// or rows put together.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "busy_shop.h"
#include "store/smart_reports/period_sales_reports.h"
#include "store/smart_reports/product_reports.h"
#include "store/smart_reports/supplier_reports.h"

using namespace varokan;

namespace {

using bench::YEAR_END;
using bench::YEAR_START;

// Each supplier gets 500 / 20 = 25 of the receipts.
constexpr int SUPPLIERS = 20, RECEIPTS = 500;
// The 365 days up to 28 February 2026: the same year as YEAR_START..YEAR_END.
const char* const QUESTION = "son 1 il";

// The base constructor runs first, so the store is open and `ids` holds the products before the
// receipts here refer to them.
struct SuppliedShop : bench::BusyShop {
    SuppliedShop() : BusyShop("smart_reports_bench") {
        Database& db = store->conn();
        // One transaction holds all the suppliers, receipts and receipt lines, so the inserts are
        // not committed one by one.
        db.transaction([&] {
            for (int s = 0; s < SUPPLIERS; ++s)
                db.run("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, ?)",
                       {"sup" + std::to_string(s), "Firma " + std::to_string(s),
                        "2025-01-01T09:00:00"});
            // 50,000 / 500 = 100 goods a receipt. The division is whole, so the product count has
            // to be a multiple of RECEIPTS or the last goods would have no receipt.
            const int per_receipt = bench::PRODUCTS / RECEIPTS;
            for (int r = 0; r < RECEIPTS; ++r) {
                const std::string rid = "rec" + std::to_string(r);
                // Receipt r takes the stamp of position r * 400 among the 200,000 sales, which
                // spreads the receipts over the span of the sales. Its total, 100 * 12, equals the
                // sum of its lines of 10 pieces at 1.2.
                db.run(
                    "INSERT INTO receipts(id, created_at, supplier_id, supplier, total) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {rid, bench::stamp(r * (bench::SALES / RECEIPTS)),
                     "sup" + std::to_string(r % SUPPLIERS),
                     "Firma " + std::to_string(r % SUPPLIERS), per_receipt * 12.0});
                for (int n = 0; n < per_receipt; ++n) {
                    // Receipts take consecutive blocks of goods, so no product is received twice:
                    // receipt 3 holds products 300 to 399. Suppliers take turns, so sup3 has
                    // receipts 3, 23, 43 and so on up to 483.
                    const int p = r * per_receipt + n;
                    db.run(
                        "INSERT INTO receipt_items(receipt_id, product_id, name, quantity, "
                        "cost, total) VALUES (?, ?, ?, 10, 1.2, 12)",
                        {rid, ids[static_cast<size_t>(p)], "Məhsul " + std::to_string(p)});
                }
            }
        });
    }
};

// Set in main before the benchmarks run, since they are plain functions and reach the shop only
// through this pointer.
SuppliedShop* g_shop = nullptr;

// `report` does one whole run and returns its row count. The count of the last iteration becomes
// the `rows` counter, set once after the timed loop.
template <typename Report>
void run_report(benchmark::State& state, Report report) {
    size_t rows = 0;
    for (auto _ : state) rows = report();
    state.counters["rows"] = static_cast<double>(rows);
}

// The year's bounds are appended after `args`, so the last two placeholders of `sql` must be the
// start (included) and the end (excluded), in that order.
size_t plain(const std::string& sql, Params args = {}) {
    args.emplace_back(YEAR_START);
    args.emplace_back(YEAR_END);
    return g_shop->store->conn().query(sql, args).size();
}

// Ends inside its WHERE clause, so a caller can append further AND conditions or a GROUP BY. The
// LEFT JOIN keeps sale lines whose product no longer exists; their cost then comes from the line
// itself or counts as 0.
const char* const LINES_OF_YEAR =
    " FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = "
    "i.product_id WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ?";

void BM_TopProducts(benchmark::State& state) {
    run_report(state, [] { return smart::rep_top_products(*g_shop->store, QUESTION).rows.size(); });
}
void BM_PlainTopProducts(benchmark::State& state) {
    run_report(state, [] {
        return plain(std::string("SELECT MAX(i.name), SUM(i.quantity), "
                                 "SUM(COALESCE(i.net, i.price * i.quantity)) AS rev, "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity)") +
                     LINES_OF_YEAR + " GROUP BY i.product_id ORDER BY rev DESC LIMIT 10");
    });
}

void BM_Summary(benchmark::State& state) {
    run_report(state, [] { return smart::rep_summary(*g_shop->store, QUESTION).rows.size(); });
}
void BM_PlainSummary(benchmark::State& state) {
    run_report(state, [] {
        // Four aggregates without GROUP BY give one row each, so `rows` is 4 here. Refunds are
        // chosen by the time of the refund, not of the sale.
        return plain(
                   "SELECT COUNT(*), SUM(total) FROM sales WHERE status = 'completed' "
                   "AND created_at >= ? AND created_at < ?") +
               plain(std::string("SELECT SUM(COALESCE(i.net, i.price * i.quantity)) - "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity)") +
                     LINES_OF_YEAR) +
               plain(
                   "SELECT COUNT(*), SUM(total) FROM sales WHERE status = 'refunded' "
                   "AND refunded_at >= ? AND refunded_at < ?") +
               plain("SELECT SUM(amount) FROM expenses WHERE created_at >= ? AND created_at < ?");
    });
}

void BM_Firm(benchmark::State& state) {
    run_report(state, [] {
        return smart::rep_firm(*g_shop->store, QUESTION, {"sup3", "Firma 3"}).rows.size();
    });
}
void BM_PlainFirm(benchmark::State& state) {
    run_report(state, [] {
        // Has no date limit, so sales of goods received before the year still count, and no
        // placeholders, so it can be embedded without shifting the two bounds.
        const std::string goods =
            "SELECT ri.product_id FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id "
            "WHERE r.status = 'completed' AND r.supplier_id = 'sup3'";
        // The counts of three queries are added. The last one, on products, has no placeholders
        // and therefore bypasses `plain`, which would bind the two bounds to it.
        return plain(
                   "SELECT ri.product_id, SUM(ri.quantity), SUM(ri.total) FROM receipt_items "
                   "ri JOIN receipts r ON r.id = ri.receipt_id WHERE r.status = 'completed' "
                   "AND r.supplier_id = 'sup3' AND r.created_at >= ? AND r.created_at < ? "
                   "GROUP BY ri.product_id") +
               plain(std::string("SELECT i.product_id, SUM(i.quantity), SUM(i.net)") +
                     LINES_OF_YEAR + " AND i.product_id IN (" + goods + ") GROUP BY 1") +
               g_shop->store->conn()
                   .query("SELECT id, stock, cost FROM products WHERE id IN (" + goods + ")")
                   .size();
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new SuppliedShop();
    // QUESTION is relative to the current day, so the clock must be fixed before the reports run
    // for them to cover the same year as the floors.
    set_fake_now(local_time(2026, 2, 28, 12, 0, 0));
    const struct {
        const char *name, *floor;
        void (*report)(benchmark::State&);
        void (*plain)(benchmark::State&);
    } pairs[] = {
        {"rep_top_products", "plain_top_products", BM_TopProducts, BM_PlainTopProducts},
        {"rep_summary", "plain_summary", BM_Summary, BM_PlainSummary},
        {"rep_firm", "plain_firm", BM_Firm, BM_PlainFirm},
    };
    for (const auto& p : pairs) {
        bench::in_ms(p.name, p.report);
        bench::in_ms(p.floor, p.plain);
    }
    const bench::MeanReporter& reporter = run.run();
    for (const auto& p : pairs) {
        const double a = reporter.ms(p.name), b = reporter.ms(p.floor);
        // A pair is printed only when both times are above zero, which also keeps the ratio from
        // dividing by zero. With 30 ms against 20 ms it prints 1.50x.
        if (a > 0 && b > 0)
            std::printf("%-17s for a year %8.2f ms; floor (bare SQL) %8.2f ms: %.2fx\n", p.name, a,
                        b, a / b);
    }
    set_fake_now(std::nullopt);
    delete g_shop;
    return 0;
}
