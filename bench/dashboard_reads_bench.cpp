// A shop of 50,000 goods with 200,000 sales (600,000 lines) over 13 months, 2 % refunded on a
// later day: the dashboard's figures worked out afresh and served from its cache, beside
// today's and yesterday's sums by plain SQL; the dashboard's change signature (polled every 5 s)
// beside the same counts by plain SQL and with the refund-time index dropped, the supplier
// movement table of a year beside its sums by plain SQL, and a year's sales list streamed through
// the report table in the constant-memory mode beside libxlsxwriter writing the same cells, each
// with the peak memory of its own case.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "bench_run.h"
#include "case_peak.h"
#include "shop_catalogue.h"
#include "store/clock.h"
#include "store/report_table.h"

using namespace varokan;

namespace {

// The fill hands out products in turn, so 600,000 lines over 50,000 goods give each product 12
// lines.
constexpr int PRODUCTS = 50000;
constexpr int SALES = 200000;
// Bounds of the reported year, the first included and the last excluded. created_at is fixed-width
// ISO text, so comparing the strings compares the times. The range takes in 365 of the 396 sale
// days, about 184,000 sales.
const char* const YEAR_START = "2025-06-01T00:00:00";
const char* const YEAR_END = "2026-06-01T00:00:00";

// Adds the sales to the base class's goods by writing straight through the store's connection. All
// the cases below share this one shop, so whatever one case changes, the next one meets.
struct YearOfSales : bench::ShopCatalogue {
    YearOfSales() : ShopCatalogue("dashboard_reads_bench", PRODUCTS, 100, 0, 10.0) {
        // A clock fixed at noon on 15 June 2026 keeps "today" in step with the fixed sale dates
        // and with the dates written out in the queries below, whatever day the bench runs.
        set_fake_now(local_time(2026, 6, 15, 12, 0, 0));
        Texts all;
        for (const Record& id : store->conn().column("SELECT id FROM products"))
            all.push_back(text_of(id));
        // One transaction holds all 800,000 inserts; outside it SQLite would commit each of them
        // separately.
        store->conn().transaction([&] {
            for (int i = 0; i < SALES; ++i) {
                // 13 months back from 2026-06-15, a sale every ~3 minutes
                const Day d =
                    day_of_number(day_number(Day{std::chrono::year(2025), std::chrono::month(5),
                                                 std::chrono::day(15)}) +
                                  i % 396);
                // Sale 50, for example, falls on 2025-07-04 at 11:50 (9 + 50 % 12 = 11) and, as a
                // multiple of 50, is refunded at 10:00 on 2025-07-05. Day offsets run from 0 to
                // 395, so the last sales are of 2026-06-14, the day before the fixed clock.
                char at[40], back[40];
                std::snprintf(at, sizeof at, "%sT%02d:%02d:00", iso_text(d).c_str(), 9 + i % 12,
                              i % 60);
                const bool refunded = i % 50 == 0;
                std::snprintf(back, sizeof back, "%sT10:00:00", iso_text(add_days(d, 1)).c_str());
                const std::string sid = "s" + std::to_string(i);
                // A sale that stands gets a null refunded_at. In SQL a comparison with null is not
                // true, so a test such as refunded_at >= ? passes over it.
                store->conn().run(
                    "INSERT INTO sales(id, created_at, total, status, refunded_at, "
                    "cashier_username) "
                    "VALUES (?, ?, 7.5, ?, ?, ?)",
                    {sid, std::string(at), refunded ? "refunded" : "completed",
                     refunded ? Record(std::string(back)) : Record(), "k" + std::to_string(i % 5)});
                // Three lines of 2.5 add up to the sale's 7.5. The index i * 3 + l runs on from
                // sale to sale and wraps at 50,000: sale 16,666 takes 49,998, 49,999 and 0.
                for (int l = 0; l < 3; ++l)
                    store->conn().run(
                        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, "
                        "cost) "
                        "VALUES (?, ?, 'Məhsul', 2.5, 1, 2.5, 1.5)",
                        {sid, all[static_cast<size_t>((i * 3 + l) % PRODUCTS)]});
            }
        });
        store->reload_products();
    }
};

// The benchmark functions receive only a State, so they reach the shop through this pointer; main
// sets it before the run.
YearOfSales* g_shop = nullptr;

void BM_Signature(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->dashboard_signature());
}

// The signature's counts and sums of today's rows by plain SQL: one statement prepared once,
// bound, stepped and reset through the library itself.
void BM_PlainSignature(benchmark::State& state) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so this string must
    // stay alive and unchanged for as long as the statement is used.
    const std::string midnight = day_start_iso(local_today());
    sqlite3_stmt* st = nullptr;
    // Every placeholder is ?1, so a single bind supplies midnight to the outer WHERE and to all
    // four subqueries. Preparing ahead of the loop leaves parsing and planning out of the figure.
    sqlite3_prepare_v2(
        g_shop->store->conn().handle(),
        "SELECT COUNT(*), SUM(total), MAX(created_at), "
        "(SELECT COUNT(*) FROM sales WHERE status = 'refunded' AND refunded_at >= ?1), "
        "(SELECT COUNT(*) FROM expenses WHERE created_at >= ?1), "
        "(SELECT COUNT(*) FROM supplier_payments WHERE created_at >= ?1), "
        "(SELECT COUNT(*) FROM receipts WHERE created_at >= ?1) "
        "FROM sales WHERE created_at >= ?1",
        -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, midnight.c_str(), -1, SQLITE_STATIC);
        // An aggregate without GROUP BY gives one row even when no sale matches, so one step is
        // enough. The reset after it is what allows the next bind: SQLite refuses to bind to a
        // statement that is still mid-run.
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void BM_SignatureNoIndex(benchmark::State& state) {
    // The drop and the rebuild stand outside the timed loop, so only the signature is timed. The
    // library may call this function several times while it settles on an iteration count; each
    // call puts the index back, which also restores it for later cases.
    g_shop->store->conn().exec("DROP INDEX IF EXISTS idx_sales_refunded");
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->dashboard_signature());
    g_shop->store->conn().exec(
        "CREATE INDEX IF NOT EXISTS idx_sales_refunded ON sales(refunded_at)");
}

// Calls the computation directly rather than through dashboard_data(), so every round pays for the
// figures in full.
void BM_DashboardCold(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->_dashboard_data());
}

// The call ahead of the loop is not timed, so the mean holds repeat calls only.
void BM_DashboardCached(benchmark::State& state) {
    g_shop->store->dashboard_data();  // the first call fills the cache
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->dashboard_data());
}

// One row per day from 2026-06-08, a week before the fixed clock. The join repeats a sale for each
// of its three lines, hence COUNT(DISTINCT s.id). A bare date sorts before any time on that day,
// so 8 June is included whole.
void BM_PlainDaySums(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_shop->store->conn().query(
            "SELECT substr(s.created_at, 1, 10) AS day, COUNT(DISTINCT s.id), SUM(i.net), "
            "SUM(COALESCE(i.cost, 0) * i.quantity) FROM sales s JOIN sale_items i ON i.sale_id = "
            "s.id "
            "WHERE s.created_at >= '2026-06-08' AND s.status = 'completed' GROUP BY day"));
}

void BM_SupplierMovement(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_shop->store->supplier_movement(YEAR_START, YEAR_END, nullptr));
}

// Covers the same year as the case above, grouped by product. The status test leaves out refunded
// sales. A line without net would count as price * quantity, though the fill gives every line a
// net of 2.5.
void BM_PlainSums(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_shop->store->conn().query(
            "SELECT i.product_id, SUM(i.quantity), SUM(COALESCE(i.net, i.price * i.quantity)), "
            "SUM(COALESCE(i.cost, 0) * i.quantity) FROM sale_items i JOIN sales s ON s.id = "
            "i.sale_id "
            "WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ? GROUP BY "
            "i.product_id",
            {YEAR_START, YEAR_END}));
}

// SQLite returns a null pointer for SQL NULL, and building a std::string from one is undefined, so
// it becomes an empty text. The copy is needed because SQLite's pointer does not outlast the next
// step.
std::string column_text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Shared by both workbook cases so that they write the same rows in the same order. Columns are
// read by position, so a change here must be followed in both callbacks and in the table's
// headings. Without a status test, refunded sales are listed too.
const char* const SALES_ROWS =
    "SELECT s.id, s.created_at, s.cashier_username, i.name, i.quantity, i.net FROM sales s JOIN "
    "sale_items i ON "
    "i.sale_id = s.id WHERE s.created_at >= ? AND s.created_at < ? ORDER BY s.created_at";

void BM_StreamedTable(benchmark::State& state) {
    const std::string path = (g_shop->dir / "year.xlsx").string();
    const bench::CasePeak peak;
    for (auto _ : state) {
        XlsxBook book(path, XlsxBook::Options{true, g_shop->dir.string()});
        XlsxSheet sheet = book.add_sheet("Satışlar");
        ReportTable table(sheet,
                          ReportTableLayout{{"Çek", "Vaxt", "Kassir", "Mal", "Say", "Məbləğ"},
                                            {{6, "#,##0.00"}},
                                            {14, 18, 12, 30, 8, 12},
                                            {},
                                            {},
                                            1});
        // Some 553,000 rows go from the cursor straight into the table; gathering them in a list
        // first would swell the peak being measured. They also stay below the 1,048,576 rows an
        // .xlsx sheet can hold.
        g_shop->store->conn().each_row(SALES_ROWS, {YEAR_START, YEAR_END}, [&](sqlite3_stmt* st) {
            table.add_row({column_text(st, 0), column_text(st, 1), column_text(st, 2),
                           column_text(st, 3), sqlite3_column_double(st, 4),
                           sqlite3_column_double(st, 5)});
        });
        table.finish();
        book.close();
    }
    state.counters["peak_MB"] = peak.grown_mb();
}

void BM_PlainCells(benchmark::State& state) {
    const std::string path = (g_shop->dir / "plain.xlsx").string();
    const bench::CasePeak peak;
    for (auto _ : state) {
        lxw_workbook_options o{};
        // In this mode libxlsxwriter holds only the current row in memory, so cells must be
        // written in row order. The callback completes a row before it raises the counter.
        o.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &o);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Satışlar");
        // Rows count from zero, so the data begins on the sheet's second row and the first stays
        // empty.
        lxw_row_t row = 1;
        g_shop->store->conn().each_row(SALES_ROWS, {YEAR_START, YEAR_END}, [&](sqlite3_stmt* st) {
            for (lxw_col_t c = 0; c < 4; ++c)
                worksheet_write_string(ws, row, c, column_text(st, c).c_str(), nullptr);
            worksheet_write_number(ws, row, 4, sqlite3_column_double(st, 4), nullptr);
            worksheet_write_number(ws, row, 5, sqlite3_column_double(st, 5), nullptr);
            ++row;
        });
        // Closing writes the file and frees the workbook, so it belongs inside the timed round.
        workbook_close(wb);
    }
    state.counters["peak_MB"] = peak.grown_mb();
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new YearOfSales();
    bench::in_ms("dashboard_data_cold", BM_DashboardCold);
    bench::in_ms("dashboard_data_cached", BM_DashboardCached);
    bench::in_ms("plain_week_sums", BM_PlainDaySums);
    bench::in_ms("dashboard_signature", BM_Signature);
    bench::in_ms("plain_signature_counts", BM_PlainSignature);
    bench::in_ms("signature_without_index", BM_SignatureNoIndex);
    bench::in_ms("supplier_movement", BM_SupplierMovement);
    bench::in_ms("plain_sums", BM_PlainSums);
    // One pass already writes about 553,000 rows, so the count is fixed instead of left to the
    // library, and the peak belongs to a single workbook.
    bench::in_ms("streamed_sales_sheet", BM_StreamedTable)->Iterations(1);
    bench::in_ms("plain_cells", BM_PlainCells)->Iterations(1);
    const bench::MeanReporter& reporter = run.run();
    // Pairs are given by registered name, so a case renamed above must be renamed here too.
    bench::print_beside_floors(reporter,
                               {{"dashboard_data_cold", "plain_week_sums"},
                                {"dashboard_data_cached", "plain_week_sums"},
                                {"supplier_movement", "plain_sums"},
                                {"streamed_sales_sheet", "plain_cells"}},
                               "the same reads or cells without the store");
    // Polled every 5 s, the signature is a matter of microseconds.
    const double sig = reporter.ms("dashboard_signature"),
                 plain_sig = reporter.ms("plain_signature_counts"),
                 no_index = reporter.ms("signature_without_index");
    // The line needs all three figures, and the test also keeps plain_sig from being a zero
    // divisor. Figures arrive in milliseconds: 0.025 is printed as 25.0 us.
    if (sig > 0 && plain_sig > 0 && no_index > 0)
        std::printf(
            "dashboard_signature %.1f us; floor (the same counts by plain SQL) %.1f us: %.2fx; "
            "without the refund-time index %.1f us\n",
            sig * 1000, plain_sig * 1000, sig / plain_sig, no_index * 1000);
    delete g_shop;
    return 0;
}
