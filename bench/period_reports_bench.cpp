// The period reports of a busy shop for a year: 50,000 products in 40 categories, 200,000
// sales of three lines (600,000 lines) over 13 months, 2 % of them refunded on a later day.
// `report_summary`, `report_products`, `report_categories` and `report_daily`, each beside its
// floor: the same sums by plain SQL on the same database (without the later-refund rule, the
// category of archived goods or the rows put together). And the year's whole workbook
// (`export_report_xlsx`), with the peak memory of its own case, beside libxlsxwriter writing
// the same sheets' cells from plain SQL in its constant-memory mode.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_run.h"
#include "case_peak.h"
#include "busy_shop.h"
#include "store/clock.h"
#include "store/errors.h"

using namespace varokan;

namespace {

using bench::BusyShop;
using bench::YEAR_END;
using bench::YEAR_START;

// Every case reads the shop through this pointer, so main sets it before the run and deletes it
// after the last figure is printed.
BusyShop* g_shop = nullptr;

// Times whatever the callable does and keeps the row count of the last run, since each run reads
// the same period. A floor made of two queries returns the sum of both counts: the plain summary
// gives 1 + 1 = 2 rows.
template <typename Report>
void run_report(benchmark::State& state, Report report) {
    size_t rows = 0;
    for (auto _ : state) rows = report();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Summary(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_summary(YEAR_START, YEAR_END).size(); });
}
void BM_Products(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_products(YEAR_START, YEAR_END).size(); });
}
void BM_Categories(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_categories(YEAR_START, YEAR_END).size(); });
}
void BM_Daily(benchmark::State& state) {
    run_report(state, [] { return g_shop->store->report_daily(YEAR_START, YEAR_END).size(); });
}

// Binds the period's two ends as parameters 1 and 2. SQLite numbers bare ? marks from left to
// right, so both spellings, ? ? and ?1 ?2, take the same pair.
size_t plain(const std::string& sql) {
    return g_shop->store->conn().query(sql, {YEAR_START, YEAR_END}).size();
}

// The tail of a SELECT over the lines of completed sales; the leading space lets it follow a
// column list directly. The period is half open, so a sale exactly at YEAR_END is left out. The
// LEFT JOIN keeps lines whose product row is gone, with p.cost and p.category then NULL. Numbered
// parameters let one statement hold this text beside other uses of the same two values.
const char* const LINES_OF_YEAR =
    " FROM sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = "
    "i.product_id "
    "WHERE s.status = 'completed' AND s.created_at >= ?1 AND s.created_at < ?2";

// Sales and lines are summed by separate queries. Joined in one, a sale's total would be added
// once per line, so a sale of 10.00 with three lines would count as 30.00.
void BM_PlainSummary(benchmark::State& state) {
    run_report(state, [] {
        return plain(
                   "SELECT SUM(total), SUM(subtotal), SUM(discount), SUM(cash_part), "
                   "SUM(card_part), "
                   "SUM(credit_part), SUM(bonus_used), SUM(bonus_earned), COUNT(*) FROM sales "
                   "WHERE status = 'completed' AND created_at >= ? AND created_at < ?") +
               plain(std::string(
                         "SELECT SUM(COALESCE(i.cost, p.cost, 0) * i.quantity), SUM(i.quantity)") +
                     LINES_OF_YEAR);
    });
}
// Grouping by product id makes MAX(p.name) simply that product's name. ORDER BY 4 sorts by the
// fourth column, the net sum.
void BM_PlainProducts(benchmark::State& state) {
    run_report(state, [] {
        return plain(std::string("SELECT i.product_id, MAX(p.name), SUM(i.quantity), SUM(i.net), "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS c") +
                     LINES_OF_YEAR + " GROUP BY i.product_id ORDER BY 4 DESC");
    });
}
// ORDER BY 3 is the net sum here. Lines without a product row gather in one group with a NULL
// category.
void BM_PlainCategories(benchmark::State& state) {
    run_report(state, [] {
        return plain(std::string("SELECT p.category, SUM(i.quantity), SUM(i.net), "
                                 "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity)") +
                     LINES_OF_YEAR + " GROUP BY p.category ORDER BY 3 DESC");
    });
}
// The first ten characters of created_at are the day. Costs come from the lines and the other sums
// from the sales, so a day with sold lines adds two to the rows counter, one from each query.
void BM_PlainDaily(benchmark::State& state) {
    run_report(state, [] {
        return plain(
                   "SELECT substr(created_at, 1, 10), COUNT(*), SUM(total), SUM(discount), "
                   "SUM(gift_part) "
                   "FROM sales WHERE status = 'completed' AND created_at >= ? AND created_at < ? "
                   "GROUP BY 1") +
               plain(std::string("SELECT substr(s.created_at, 1, 10), SUM(COALESCE(i.cost, p.cost, "
                                 "0) * i.quantity)") +
                     LINES_OF_YEAR + " GROUP BY 1");
    });
}

// ---------------------------------------------------------------- the workbook

// Each case's own peak memory in MB, by its name.
std::map<std::string, double> g_peaks;

void BM_Workbook(benchmark::State& state) {
    // Set up before the loop and read after it, so the measure spans the export and nothing of the
    // other cases.
    const bench::CasePeak peak;
    size_t bytes = 0;
    for (auto _ : state)
        bytes = g_shop->store->export_report_xlsx(YEAR_START, YEAR_END, "2025-2026").data.size();
    // The value goes to the benchmark's own output and to the map, from which main prints it once
    // the run is over.
    g_peaks["report_workbook"] = state.counters["peak_MB"] = peak.grown_mb();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The floor's sheets: each the rows of one plain SQL query over the period (?1, ?2), profit,
// margin, markup and shares worked out by the query where the workbook writes formulas; a
// sheet with shares is given the period's revenue of the lines as ?3.
struct PlainSheet {
    const char* title;
    // Owned text, because most queries are joined from the shared fragments below.
    std::string sql;
    // Must be true where the query names ?3. SQLite reads an unbound parameter as NULL, which
    // would leave the share column empty.
    bool shares = false;
};

// Has no status test, because the cashiers' sheet counts completed and refunded sales in the same
// pass.
const char* const SALES_OF_YEAR = " FROM sales WHERE created_at >= ?1 AND created_at < ?2";
const char* const COMPLETED_OF_YEAR =
    " FROM sales WHERE status = 'completed' AND created_at >= ?1 AND created_at < ?2";
// Needs the aliases i and p, so it is used together with LINES_OF_YEAR. A line without a net sum
// falls back to price times quantity, and one without a cost to the product's cost, then to 0. For
// example, 3 pieces at 2.50 with neither stored and a product cost of 1.50 give r = 7.50 and c =
// 4.50.
const char* const LINE_SUMS =
    "SUM(i.quantity) AS q, SUM(COALESCE(i.net, i.price * i.quantity)) AS r, "
    "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS c";
// Turns a date into a spreadsheet's serial day number by moving the Julian day to that count's
// start. 2000-01-01 is Julian day 2451544.5, which gives 36526.
const char* const SERIAL = "julianday(%s) - 2415018.5";

// The column goes into the SQL as it stands, so pass column names from the code, not data. The
// fixed text takes 23 characters of the buffer, which leaves 72 for the name; snprintf would cut a
// longer one.
std::string serial(const char* column) {
    char text[96];
    std::snprintf(text, sizeof text, SERIAL, column);
    return text;
}

// Lists the sheets in the order they appear in the workbook. Inner queries name the sums r and c
// so that the outer one can reuse them: with r = 200, c = 150 and a period revenue of 1000, profit
// is 50, margin 0.25, markup 0.33 and share 0.2. A division by zero gives NULL in SQLite, and that
// cell stays empty.
std::vector<PlainSheet> plain_sheets() {
    // A std::string rather than a pointer, so that LINE_SUMS + items is a string join; two plain
    // char pointers cannot be added.
    const std::string items = LINES_OF_YEAR;
    // Revenue r and cost c of a group, then its profit, margin, markup and share of the
    // period's revenue.
    const char* const profit = "r, c, r - c, (r - c) / r, (r - c) / c, r / ?3";
    // Where a sheet mixes sums of sales with sums of lines, each side is grouped in its own
    // subquery before they are joined, so a sale's total is not repeated for its lines. The
    // summary's three subqueries give one row each, so their cross join is one row. A missing
    // seller becomes '' on both sides, because USING does not match NULL with NULL. The last
    // sheet's LEFT JOIN keeps a sale that has no lines.
    return {
        {"Xülasə",
         std::string(
             "SELECT t.*, l.q, l.c, b.* FROM (SELECT COUNT(*), SUM(subtotal), SUM(discount), "
             "SUM(total), SUM(cash_part), SUM(card_part)") +
             COMPLETED_OF_YEAR + ") t, (SELECT " + LINE_SUMS + items +
             ") l, (SELECT COUNT(*), SUM(total) FROM sales WHERE status = 'refunded' "
             "AND refunded_at >= ?1 AND refunded_at < ?2) b"},
        {"Günlər",
         "SELECT " + serial("d.day") +
             ", d.n, d.r, l.c, d.discount, d.r - l.c, (d.r - l.c) / d.r, "
             "(d.r - l.c) / l.c FROM (SELECT substr(created_at, 1, 10) AS day, COUNT(*) AS n, "
             "SUM(total) AS r, SUM(discount) AS discount" +
             COMPLETED_OF_YEAR +
             " GROUP BY 1) d LEFT JOIN "
             "(SELECT substr(s.created_at, 1, 10) AS day, " +
             LINE_SUMS + items +
             " GROUP BY 1) l USING "
             "(day) ORDER BY 1"},
        {"Məhsullar",
         std::string("SELECT name, category, q, ") + profit +
             ", 0, stock FROM (SELECT "
             "MAX(p.name) AS name, MAX(p.category) AS category, MAX(p.stock) AS stock, " +
             LINE_SUMS + items + " GROUP BY i.product_id) ORDER BY r DESC",
         true},
        {"Kateqoriyalar",
         std::string("SELECT category, q, ") + profit +
             " FROM (SELECT p.category AS "
             "category, " +
             LINE_SUMS + items + " GROUP BY 1) ORDER BY r DESC",
         true},
        {"Firmalar",
         std::string("SELECT 'Firmasız', n, q, ") + profit +
             " FROM (SELECT COUNT(DISTINCT "
             "i.product_id) AS n, " +
             LINE_SUMS + items + ")",
         true},
        {"Kassirlər",
         std::string(
             "SELECT cashier, SUM(status = 'completed'), SUM(CASE WHEN status = "
             "'completed' THEN total END), SUM(CASE WHEN status = 'completed' THEN discount END), "
             "SUM(status = 'refunded'), SUM(CASE WHEN status = 'refunded' THEN total END), "
             "SUM(cashier_bonus)") +
             SALES_OF_YEAR + " GROUP BY cashier ORDER BY 3 DESC"},
        {"Satıcılar",
         "SELECT d.seller, d.n, d.r, d.discount, d.r - l.c, d.bonus, 0, 0 FROM (SELECT "
         "COALESCE(seller, '') AS seller, COUNT(*) AS n, SUM(total) AS r, SUM(discount) AS "
         "discount, SUM(cashier_bonus) AS bonus" +
             std::string(COMPLETED_OF_YEAR) +
             " GROUP BY 1) d "
             "LEFT JOIN (SELECT COALESCE(s.seller, '') AS seller, " +
             LINE_SUMS + items +
             " GROUP BY 1) l "
             "USING (seller)"},
        {"Saatlar", std::string("SELECT substr(created_at, 12, 2) || ':00', COUNT(*), SUM(total)") +
                        COMPLETED_OF_YEAR + " GROUP BY 1"},
        {"Satışlar",
         "SELECT " + serial("s.created_at") +
             ", upper(s.id), s.cashier, s.payment_method, "
             "s.subtotal, s.discount, s.total, s.status, group_concat(i.name || ' ×' || "
             "i.quantity, ', ') "
             "FROM sales s LEFT JOIN sale_items i ON i.sale_id = s.id WHERE s.created_at >= ?1 AND "
             "s.created_at < ?2 GROUP BY s.id ORDER BY s.created_at"},
    };
}

// One sheet: a header row of the query's column names, then its rows as read.
void write_plain_sheet(lxw_workbook* wb, const PlainSheet& sheet, double revenue) {
    // The workbook owns the sheet and frees it in workbook_close, so there is nothing to release
    // here.
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.title);
    // Stays 0 until the first record arrives, which marks that the header is still to be written.
    // A query without records leaves the sheet empty, header included.
    lxw_row_t row = 0;
    // The third value is bound just for queries that name ?3.
    const Params params =
        sheet.shares ? Params{YEAR_START, YEAR_END, revenue} : Params{YEAR_START, YEAR_END};
    g_shop->store->conn().each_row(sheet.sql, params, [&](sqlite3_stmt* st) {
        const int columns = sqlite3_column_count(st);
        if (row == 0)
            for (int c = 0; c < columns; ++c)
                worksheet_write_string(ws, row, static_cast<lxw_col_t>(c),
                                       sqlite3_column_name(st, c), nullptr);
        // The first record lands on row 1, under the header. In constant-memory mode libxlsxwriter
        // holds one row at a time and writes it out when a later one begins, so cells must be
        // written row by row, going down.
        ++row;
        for (int c = 0; c < columns; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            switch (sqlite3_column_type(st, c)) {
                // Spreadsheet numbers are doubles, so both kinds go through one call; whole
                // numbers stay exact up to 2^53.
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    worksheet_write_number(ws, row, col, sqlite3_column_double(st, c), nullptr);
                    break;
                case SQLITE_TEXT:
                    // SQLite keeps this text valid until the statement steps on, so it is written
                    // at once and the pointer is not kept.
                    worksheet_write_string(
                        ws, row, col, reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                        nullptr);
                    break;
                // NULL leaves the cell unwritten, as for a margin over zero revenue.
                default:
                    break;
            }
        }
    });
}

// Writes the same path again in every iteration, with a new workbook each time, because
// workbook_close also frees the old one.
void BM_PlainWorkbook(benchmark::State& state) {
    const std::vector<PlainSheet> sheets = plain_sheets();
    const std::string path = (g_shop->dir / "plain.xlsx").string();
    // Must outlive the loop, since the options hold a bare pointer to its characters.
    const std::string tmp = g_shop->dir.string();
    // Begun after the query texts are built, so they do not count towards the peak.
    const bench::CasePeak peak;
    for (auto _ : state) {
        lxw_workbook_options o{};
        // Finished rows go to temporary files in tmpdir instead of staying in memory, which keeps
        // this floor's peak low however many sales there are.
        o.constant_memory = LXW_TRUE;
        o.tmpdir = const_cast<char*>(tmp.c_str());
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &o);
        // The divisor of every share. It is read inside the timed loop, so the floor's time
        // includes this extra pass over the lines.
        const double revenue = number_of(g_shop->store->conn().scalar(
            std::string("SELECT SUM(COALESCE(i.net, i.price * i.quantity))") + LINES_OF_YEAR,
            {YEAR_START, YEAR_END}));
        for (const PlainSheet& sheet : sheets) {
            try {
                write_plain_sheet(wb, sheet, revenue);
            } catch (const DbError& e) {
                // Frees the workbook before leaving the case early. The sheet's title goes into
                // the message to tell which query failed, and g_peaks gets no entry.
                workbook_close(wb);
                state.SkipWithError((std::string(sheet.title) + ": " + e.sqlite_text()).c_str());
                return;
            }
        }
        // The file is put together and saved here, so a full disk or an unwritable path shows in
        // this result.
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("the plain workbook was not written");
    }
    g_peaks["plain_workbook"] = state.counters["peak_MB"] = peak.grown_mb();
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new BusyShop("period_reports_bench");
    // One table drives both the registering and the printing, so a report and its floor keep the
    // same names in both places.
    const struct {
        const char *name, *floor;
        void (*report)(benchmark::State&);
        void (*plain)(benchmark::State&);
    } pairs[] = {
        {"report_summary", "plain_summary", BM_Summary, BM_PlainSummary},
        {"report_products", "plain_products", BM_Products, BM_PlainProducts},
        {"report_categories", "plain_categories", BM_Categories, BM_PlainCategories},
        {"report_daily", "plain_daily", BM_Daily, BM_PlainDaily},
    };
    for (const auto& p : pairs) {
        bench::in_ms(p.name, p.report);
        bench::in_ms(p.floor, p.plain);
    }
    // After the reports, so that the database's pages they read are no part of either peak.
    bench::in_ms("report_workbook", BM_Workbook)->Iterations(1);
    // A single iteration, as for the report's workbook, so both peaks are taken over one workbook.
    bench::in_ms("plain_workbook", BM_PlainWorkbook)->Iterations(1);
    // Runs all the registered cases; g_peaks is filled as a side effect and read below.
    const bench::MeanReporter& reporter = run.run();
    for (const auto& p : pairs) {
        const double a = reporter.ms(p.name), b = reporter.ms(p.floor);
        // Both times must be above zero, which also keeps the ratio from dividing by zero. 30 ms
        // against a floor of 20 ms prints 1.50x.
        if (a > 0 && b > 0)
            std::printf("%-18s for a year %8.2f ms; floor (plain SQL sums) %8.2f ms: %.2fx\n",
                        p.name, a, b, a / b);
    }
    const double book = reporter.ms("report_workbook"), plain_book = reporter.ms("plain_workbook");
    if (book > 0 && plain_book > 0)
        std::printf(
            "%-18s for a year %8.2f ms, peak %.1f MB; floor (libxlsxwriter, plain SQL, "
            "constant memory) %8.2f ms, peak %.1f MB: %.2fx\n",
            "report_workbook", book, g_peaks["report_workbook"], plain_book,
            g_peaks["plain_workbook"], book / plain_book);
    // Comes after the last use of g_shop by the cases, and being a raw pointer it would not be
    // freed by itself.
    delete g_shop;
    return 0;
}
