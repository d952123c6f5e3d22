// The suppliers screen with a year of documents: 500 suppliers, 20,000 goods receipts,
// 10,000 supplier payments and 2,000 supplier returns spread over the last year. The
// store's supplier list for this month and for all time, each beside its floor: the same
// supplier rows and the same three sums (bought and paid with receipts, paid separately,
// returned; for the period and up to its end) read by plain SQL on the store's own
// database. Then the screen in the real window: opening it on "Bu ay" and on "Hamısı" beside
// the same store read put into a plain Tk tree view, and one search keystroke beside the
// same matching rows put into a plain Tk tree view.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/kits/window_kits.h"
#include "app/list_tables/table_tree.h"
#include "app/periods/calendar_kit.h"
#include "app/periods/date_range.h"
#include "app/screens/suppliers/suppliers_rows.h"
#include "app/screens/suppliers/suppliers_screen.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store_sql_pairs.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SUPPLIERS = 500;
constexpr int RECEIPTS = 20000;
constexpr int PAYMENTS = 10000;
constexpr int RETURNS = 2000;
constexpr int YEAR_S = 365 * 86400;
const char* const SEARCH = "firma 1";  // matches 111 of the 500

std::string sid(int i) { return "s" + std::to_string(i % SUPPLIERS); }

// The i-th of `count` documents, evenly spread over the year up to a minute ago.
std::string when(int i, int count) {
    return iso_micro(now() - std::chrono::minutes(1) - std::chrono::seconds(static_cast<long>(YEAR_S) / count * i));
}

void fill_documents(DataStore& store) {
    Database& db = store.conn();
    db.transaction([&] {
        for (int i = 0; i < SUPPLIERS; ++i)
            db.run("INSERT INTO suppliers(id, name, phone, created_at, active) VALUES (?,?,?,?,?)",
                   {sid(i), "Firma " + std::to_string(i), "050 " + std::to_string(1000000 + i),
                    "2025-01-01T09:00:00", i % 25 == 0 ? 0 : 1});
        for (int i = 0; i < RECEIPTS; ++i) {
            const double total = 20 + (i * 37) % 900;
            db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, total, "
                   "user, username, status) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   {"r" + std::to_string(i), when(i, RECEIPTS), "Firma " + std::to_string(i % SUPPLIERS),
                    sid(i), i % 3 == 0 ? total : 0.0, "Q-" + std::to_string(i), total, "Aysel Quliyeva",
                    "admin1", i % 40 == 0 ? "cancelled" : "completed"});
        }
        for (int i = 0; i < PAYMENTS; ++i)
            db.run("INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method) "
                   "VALUES (?,?,?,?,?)",
                   {"p" + std::to_string(i), sid(i * 7), when(i, PAYMENTS), 10 + (i * 13) % 500, "Nəğd"});
        for (int i = 0; i < RETURNS; ++i)
            db.run("INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier_id, total, status) "
                   "VALUES (?,?,?,?,?,?,?)",
                   {"d" + std::to_string(i), "supplier_return", "FQ-" + std::to_string(i), when(i, RETURNS),
                    sid(i * 3), 5 + (i * 11) % 200, "completed"});
    });
}

RetailBenchWindow* g_shop = nullptr;
DataStore& db() { return g_shop->db(); }

struct Case {
    const char* name;
    const char* preset;  // the period bar's preset
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {{"this_month", "month"}, {"all_time", "all"}};
    return all;
}

std::pair<Record, Record> bounds(const Case& c) {
    const app::DaySpan days = app::bar_preset_days(c.preset, app::local_today());
    return app::period_records(app::period_of(days));
}

void BM_Store(benchmark::State& state, const Case& c) {
    const auto [start, end] = bounds(c);
    for (auto _ : state) benchmark::DoNotOptimize(db().list_suppliers(false, true, start, end).size());
}

// The floor: the suppliers in their order, and per table one grouped pass that sums the
// period's figures and everything before its end together.
Records plain_read(const Case& c) {
    const auto [start, end] = bounds(c);
    const std::string from = start.is_null() ? "" : text_of(start);
    const std::string until = end.is_null() ? "9999" : text_of(end);
    const Params p = {from, until};
    Records rows = db().conn().query("SELECT * FROM suppliers ORDER BY active DESC, name");
    benchmark::DoNotOptimize(db().conn().query(
        "SELECT supplier_id, SUM(CASE WHEN created_at >= ?1 THEN total END), SUM(CASE WHEN created_at >= ?1 "
        "THEN paid END), SUM(total - paid) FROM receipts WHERE status = 'completed' AND supplier_id IS NOT "
        "NULL AND created_at < ?2 GROUP BY supplier_id",
        p));
    benchmark::DoNotOptimize(db().conn().query(
        "SELECT supplier_id, SUM(CASE WHEN created_at >= ?1 THEN amount END), SUM(amount) FROM "
        "supplier_payments WHERE created_at < ?2 GROUP BY supplier_id",
        p));
    benchmark::DoNotOptimize(db().conn().query(
        "SELECT supplier_id, SUM(CASE WHEN created_at >= ?1 THEN total END), SUM(total) FROM stock_docs "
        "WHERE kind = 'supplier_return' AND status = 'completed' AND supplier_id IS NOT NULL AND "
        "created_at < ?2 GROUP BY supplier_id",
        p));
    return rows;
}

void BM_Sql(benchmark::State& state, const Case& c) {
    for (auto _ : state) benchmark::DoNotOptimize(plain_read(c).size());
}

// ----- The screen in the window beside plain Tk -----

app::SuppliersScreen& open_screen(const Case& c) {
    g_shop->window->kits().calendar()._drb_mem["suppliers"] = c.preset;
    g_shop->window->_navigate("suppliers");
    ui::Tk::get().update_idletasks();
    return dynamic_cast<app::SuppliersScreen&>(*g_shop->window->current_screen());
}

void BM_ScreenOpen(benchmark::State& state, const Case& c) {
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->window->_navigate("dashboard");
        ui::Tk::get().update();
        state.ResumeTiming();
        rows = open_screen(c).sup_tree->items().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A plain ttk tree view of the screen's seven columns in a window of its own.
struct PlainTree {
    ui::Widget* top = g_shop->window->make<ui::TkWidget>("toplevel");
    std::string tree = top->path() + ".t";
    PlainTree() {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"ttk::treeview", tree, "-columns", "n pu pa rt d ph a", "-show", "headings"});
        tk.call({"pack", tree, "-fill", "both", "-expand", "1"});
    }
    ~PlainTree() { top->destroy(); }
    void fill(const std::vector<app::TableRow>& rows) const {
        ui::Tk& tk = ui::Tk::get();
        tk.call({tree, "delete", tk.call({tree, "children", ""})});
        for (const app::TableRow& r : rows) {
            Texts values;
            for (const Record& v : r.values) values.push_back(text_of(v));
            tk.call({tree, "insert", "", "end", "-id", r.iid, "-values", ui::Words::value_type(values)});
        }
        tk.update_idletasks();
    }
};

std::vector<app::TableRow> table_rows(const std::vector<const Record*>& shown) {
    std::vector<app::TableRow> rows;
    for (const Record* r : shown) rows.push_back(app::supplier_table_row(*r));
    return rows;
}

// The floor of opening: the plain read, and the rows of the same figures (made once, before)
// in a plain tree view.
void BM_PlainOpen(benchmark::State& state, const Case& c) {
    const PlainTree plain;
    const auto [start, end] = bounds(c);
    const Records read = db().list_suppliers(false, true, start, end);
    std::vector<const Record*> all;
    for (const Record& r : read) all.push_back(&r);
    const std::vector<app::TableRow> rows = table_rows(all);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_read(c).size());
        plain.fill(rows);
    }
}

// One key released in the search entry, all time on the screen.
void BM_Keystroke(benchmark::State& state) {
    app::SuppliersScreen& screen = open_screen(cases()[1]);
    for (auto _ : state) {
        state.PauseTiming();
        screen.sup_q->erase("0", "end");
        screen._suppliers_refresh(false);
        screen.sup_q->insert("0", SEARCH);
        state.ResumeTiming();
        screen._suppliers_refresh(false);
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(screen.sup_tree->items().size());
}

void BM_PlainKeystroke(benchmark::State& state) {
    const PlainTree plain;
    const Records read = db().list_suppliers();
    const std::vector<app::TableRow> rows = table_rows(app::suppliers_matching(read, SEARCH));
    for (auto _ : state) plain.fill(rows);
    state.counters["rows"] = static_cast<double>(rows.size());
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = timed_bench_window("suppliers_bench", fill_documents, RECEIPTS + PAYMENTS + RETURNS, "documents");
    register_store_and_sql(cases(), BM_Store, BM_Sql);
    for (const Case& c : cases()) {
        in_ms((std::string("screen_open_") + c.name).c_str(), BM_ScreenOpen, c);
        in_ms((std::string("plain_open_") + c.name).c_str(), BM_PlainOpen, c);
    }
    in_ms("screen_keystroke", BM_Keystroke);
    in_ms("plain_keystroke", BM_PlainKeystroke);
    const MeanReporter& reporter = run.run();
    print_store_and_sql(reporter, cases(), "supplier list");
    print_against_floors(reporter, {{"screen_open_this_month", "plain_open_this_month"},
                                    {"screen_open_all_time", "plain_open_all_time"},
                                    {"screen_keystroke", "plain_keystroke"}});
    delete g_shop;
    return 0;
}
