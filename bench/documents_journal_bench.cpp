// The documents journal of a busy shop: a year of 200,000 sales (one to three lines, every
// 40th refunded), 3,000 goods receipts (every 25th cancelled), 1,000 stock documents, 600
// supplier payments and 1,200 expenses. One refresh's store reads (the newest 300 documents
// of the period and the four cards' sums over all of it) for this month, this month of one
// kind and a search of this month, each beside its floor: the same rows and sums by plain
// SQL on the store's own database. Then the journal's refresh of this month in the real
// window beside the same rows by plain SQL into a plain Tk tree view.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/periods/date_range.h"
#include "app/screens/documents/documents_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store_sql_pairs.h"
#include "ui/tcl.h"
#include "ui/widget.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SALES = 200000, RECEIPTS = 3000, STOCK_DOCS = 1000, PAYMENTS = 600, EXPENSES = 1200;
constexpr int DAYS = 365;
// The store cases take the screen's own limit, while the plain SQL writes out LIMIT 300; the two
// must agree for a pair to list the same number of rows.
constexpr int LIMIT = app::DocumentsScreen::LIMIT;
// Stock documents take these kinds in turn, 200 of each.
const char* const KINDS[] = {"writeoff", "supplier_return", "inventory", "wh_out", "wh_in"};
const char* const GOODS[] = {"Çörək", "Süd",    "Çay",  "Qənd", "Yağ",
                             "Su",    "Pendir", "Düyü", "Un",   "Makaron"};

// The time of the i-th of `count` documents spread evenly over the last year up to now.
std::string at(int i, int count) {
    // Whole seconds, rounded down: 31,536,000 / 200,000 gives 157 s between sales, so the oldest
    // lies about 363 days back, while 3,000 receipts are 10,512 s apart. Document 0 is the newest,
    // 30 s before the clock's reading, and higher numbers go further into the past.
    const auto step = std::chrono::seconds(static_cast<long>(DAYS) * 86400 / count);
    return iso_micro(now() - step * i - std::chrono::seconds(30));
}

// Relies on the caller's open transaction; without one, each of these roughly 600,000 inserts
// would be committed separately.
void fill_sales(Database& db) {
    for (int i = 0; i < SALES; ++i) {
        const std::string id = uid();
        const int lines = 1 + i % 3;
        double total = 0;
        for (int n = 0; n < lines; ++n) {
            // The product number alone fixes the name and price, so a product looks the same on
            // every sale. Sale 1 has two lines, "Düyü 7" at 7.5 and "Çörək 20" at 0.5, which make
            // a total of 8.
            const int product = (i * 7 + n * 13) % 400;
            const double price = 0.5 + product % 20;
            total += price;
            db.run(
                "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES "
                "(?,?,?,?,1)",
                {id, "p" + std::to_string(product),
                 std::string(GOODS[product % 10]) + " " + std::to_string(product), price});
        }
        const bool refunded = i % 40 == 0;
        // The sale follows its lines because its total is known only once they are priced. A
        // refund is stamped with the sale's own place in the year, so both times fall in
        // practically the same moment; other sales get nulls.
        db.run(
            "INSERT INTO sales(id, created_at, total, payment_method, cashier, status, "
            "refunded_at, "
            "refunded_by) VALUES (?,?,?,?,?,?,?,?)",
            {id, at(i, SALES), total, i % 2 ? "Nəğd" : "Kart", "Leyla Məmmədova",
             refunded ? "refunded" : "completed", refunded ? Record(at(i, SALES)) : Record(),
             refunded ? Record("Aysel Quliyeva") : Record()});
    }
}

// Fills the five document tables in one transaction. The single supplier goes in before the
// receipts and payments that refer to it as 's1'.
void fill_documents(DataStore& store) {
    Database& db = store.conn();
    db.transaction([&] {
        fill_sales(db);
        db.run("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu MMC', 'x')");
        for (int i = 0; i < RECEIPTS; ++i) {
            const bool cancelled = i % 25 == 0;
            db.run(
                "INSERT INTO receipts(id, created_at, supplier, supplier_id, invoice_no, total, "
                "user, "
                "status, cancelled_at, cancelled_by) VALUES (?,?,?,?,?,?,?,?,?,?)",
                {uid(), at(i, RECEIPTS), "Azərsu MMC", "s1", "Q-" + std::to_string(i),
                 50.0 + i % 300, "Aysel Quliyeva", cancelled ? "cancelled" : "completed",
                 cancelled ? Record(at(i, RECEIPTS)) : Record(),
                 cancelled ? Record("Aysel") : Record()});
        }
        for (int i = 0; i < STOCK_DOCS; ++i)
            db.run(
                "INSERT INTO stock_docs(id, kind, doc_no, created_at, note, total, user) "
                "VALUES (?,?,?,?,?,?,?)",
                {uid(), KINDS[i % 5], std::to_string(i), at(i, STOCK_DOCS), "qeyd", 10.0 + i % 50,
                 "Aysel Quliyeva"});
        for (int i = 0; i < PAYMENTS; ++i)
            db.run(
                "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, note, "
                "user) "
                "VALUES (?, 's1', ?, ?, 'Nəğd', '', 'Aysel Quliyeva')",
                {uid(), at(i, PAYMENTS), 100.0 + i % 40});
        for (int i = 0; i < EXPENSES; ++i)
            db.run(
                "INSERT INTO expenses(id, created_at, category, amount, method, user) "
                "VALUES (?, ?, 'İcarə', ?, 'Nəğd', 'Aysel Quliyeva')",
                {uid(), at(i, EXPENSES), 20.0 + i % 30});
    });
}

RetailBenchWindow* g_shop = nullptr;
// Usable only once main has set g_shop, so the fill functions take their store or database as a
// parameter instead.
DataStore& db() { return g_shop->db(); }

// A null doc_type or q means no filter on it.
struct Case {
    const char* name;
    Record doc_type, q;
};

std::vector<Case> cases() {
    // The first case must stay the unfiltered month, because BM_PlainTk takes it as the floor of
    // the window's refresh. "pendir 46" finds product 46 alone: 46 % 10 picks "Pendir", and
    // numbers stop at 399, so no 460 can match. The text is plain ASCII, the only letters SQLite's
    // built-in lower() folds.
    return {{"this_month", nullptr, nullptr},
            {"this_month_sales", "Satış", nullptr},
            {"this_month_search", nullptr, "pendir 46"}};
}

// From midnight on the first of the month up to, but not including, tomorrow's midnight, so all of
// today counts: on 15 June, 1 June to 16 June. The load depends on the date of the run, growing by
// about 550 sales with each day of the month.
std::pair<Record, Record> month() {
    const app::Day today = app::local_today();
    return {app::day_start_iso(app::month_start(today)),
            app::day_start_iso(app::add_days(today, 1))};
}

void BM_Store(benchmark::State& state, const Case& c) {
    const auto [start, end] = month();
    size_t listed = 0;
    for (auto _ : state) {
        // The list stops at LIMIT, while the totals below cover every document of the period, so
        // the second call cannot be worked out from the first.
        const Record rows = db().list_documents(start, end, c.doc_type, c.q, LIMIT);
        const Record sums = db().document_totals(start, end, c.doc_type, c.q);
        listed = rows.size();
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// The floor: one UNION of the five tables for the rows and one for the sums, the search as
// a plain LIKE on the names.
std::pair<std::string, Params> plain_union(const Case& c, const Record& start, const Record& end) {
    const std::string period = " created_at >= ? AND created_at < ?";
    const std::string like = c.q.is_null() ? "" : "%" + text_of(c.q) + "%";
    // Values are collected in the order their question marks appear in the text. The plain month
    // needs 10 (two for each of five parts), the search 15, and sales alone 2.
    Params params;
    std::string sql;
    // Adds one table's SELECT to the text. A UNION names its columns after its first SELECT, and a
    // kind filter can make any part the first, so every part must give the same names in the same
    // order for the outer ORDER BY date and SUM(total) to work.
    auto part = [&](const std::string& kind_sql, const std::string& select, const std::string& from,
                    const std::string& search) {
        // Leaves before touching either the text or the values, so the two stay in step. The kind
        // is compared with its SQL quotes on. doc_type must be null or one of the five kinds
        // below, otherwise the text stays empty.
        if (!c.doc_type.is_null() && kind_sql != "'" + text_of(c.doc_type) + "'") return;
        // UNION ALL keeps every row as it is; a plain UNION would spend time looking for
        // duplicates.
        if (!sql.empty()) sql += " UNION ALL ";
        sql += "SELECT " + kind_sql + " AS kind, " + select + " FROM " + from + " WHERE" + period;
        params.insert(params.end(), {start, end});
        if (!like.empty()) {
            sql += " AND " + search;
            params.push_back(like);
        }
    };
    // Goods receipts and sales are searched by the names on their lines, through a subquery that
    // lists each document once however many lines match. The other three kinds are searched by
    // their note.
    part("'Mal qəbulu'", "id, created_at AS date, invoice_no AS no, supplier AS party, user, total",
         "receipts", "id IN (SELECT receipt_id FROM receipt_items WHERE lower(name) LIKE ?)");
    part("'Firmaya ödəniş'",
         "id, created_at AS date, method AS no, 'Azərsu MMC' AS party, user, amount AS total",
         "supplier_payments", "lower(note) LIKE ?");
    part("'Satış'", "id, created_at AS date, id AS no, cashier AS party, cashier AS user, total",
         "sales", "id IN (SELECT sale_id FROM sale_items WHERE lower(name) LIKE ?)");
    part("'Sair xərc'",
         "id, created_at AS date, method AS no, category AS party, user, amount AS total",
         "expenses", "lower(note) LIKE ?");
    part("'Anbar'", "id, created_at AS date, doc_no AS no, supplier AS party, user, total",
         "stock_docs", "lower(note) LIKE ?");
    return {sql, params};
}

void BM_Sql(benchmark::State& state, const Case& c) {
    const auto [start, end] = month();
    const auto [sql, params] = plain_union(c, start, end);
    size_t listed = 0;
    for (auto _ : state) {
        // ISO dates sort as text in order of time, so this gives the newest first. The same text
        // is wrapped below, without the limit, to count and sum the whole period; its question
        // marks are unchanged, so the same values serve both.
        const Records rows = db().conn().query(sql + " ORDER BY date DESC LIMIT 300", params);
        const Record sums =
            db().conn().query_one("SELECT COUNT(*), SUM(total) FROM (" + sql + ")", params);
        listed = rows.size();
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

app::DocumentsScreen& open_journal() {
    g_shop->window->_navigate("documents");
    // Lets Tk work through its pending events, so the first opening of the page is not charged to
    // the first timed refresh.
    ui::Tk::get().update();
    app::DocumentsScreen* screen = app::DocumentsScreen::live(*g_shop->window);
    return *screen;
}

void BM_JournalRefresh(benchmark::State& state) {
    app::DocumentsScreen& screen = open_journal();
    time_redraws(state, [&] { screen._docs_refresh(); });
    // Shown beside the floor's counter of the same name, to tell whether both filled their trees
    // with as many rows.
    state.counters["rows"] = static_cast<double>(screen.doc_tree->items().size());
}

// The floor of the window: the same month's rows and sums by plain SQL into a plain Tk tree
// view (one delete, one insert per row) and four plain labels.
void BM_PlainTk(benchmark::State& state) {
    const auto [start, end] = month();
    const auto [sql, params] = plain_union(cases()[0], start, end);
    ui::Tk& tk = ui::Tk::get();
    // Six column names, matched by the six values of each insert below, and four labels standing
    // in for the cards.
    const PlainListWindow plain(*g_shop->window, "d k no p u t", 4);
    size_t rows = 0;
    for (auto _ : state) {
        const Records found = db().conn().query(sql + " ORDER BY date DESC LIMIT 300", params);
        const Record sums = db().conn().query_one(
            "SELECT COUNT(*) AS n, SUM(total) AS t FROM (" + sql + ")", params);
        // All four labels get the same count: the floor is after the cost of four updates, not
        // their content.
        for (const std::string& label : plain.labels)
            tk.call({label, "configure", "-text", text_of(sums["n"])});
        // Without this the tree would grow by up to 300 rows each round; the counter restarts too,
        // so it reports one round.
        plain.clear();
        rows = 0;
        for (const Record& r : found) {
            // The treeview's -values option takes a single list, so the six texts travel as one
            // argument and "Azərsu MMC" stays in one cell despite its space.
            tk.call({plain.tree, "insert", "", "end", "-values",
                     ui::Words::value_type(Texts{text_of(r["date"]), text_of(r["kind"]),
                                                 text_of(r["no"]), text_of(r["party"]),
                                                 text_of(r["user"]), fmt_money(r["total"])})});
            ++rows;
        }
        // Tk puts off layout and drawing until it is idle. Running that work here brings it into
        // the timed round; otherwise only the inserts would be measured.
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    // The fill's size goes along as 205,800 documents, sale lines not counted. The window belongs
    // to main, which deletes it after the last figure is printed.
    g_shop = timed_bench_window("documents_journal_bench", fill_documents,
                                SALES + RECEIPTS + STOCK_DOCS + PAYMENTS + EXPENSES, "documents");
    const std::vector<Case> all = cases();
    // Registering only lists the cases; they run in run.run(). The same list is used again for
    // printing, so the names match.
    register_store_and_sql(all, BM_Store, BM_Sql);
    in_ms("journal_refresh", BM_JournalRefresh);
    in_ms("plain_tk", BM_PlainTk);
    const MeanReporter& reporter = run.run();
    print_store_and_sql(reporter, all, "journal reads");
    const double t = reporter.ms("journal_refresh"), q = reporter.ms("plain_tk");
    // Both figures must be above zero, which also guards the division by q.
    if (t > 0 && q > 0)
        std::printf(
            "journal refresh this month %8.2f ms; floor (plain SQL, plain Tk) %8.2f ms: %.2fx\n", t,
            q, t / q);
    delete g_shop;
    return 0;
}
