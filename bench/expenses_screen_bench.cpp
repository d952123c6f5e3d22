// The expenses screen over a year of 30,000 expenses (eight categories, a recipient on
// every third): a change of the period, "Son 30 gün" and "Hamısı" in turn, with tiles, bars
// and the table of the newest 500 drawn, in the real window beside its floor: the same rows
// and sums read by plain SQL on the store's own database and put into a plain
// ttk::treeview with plain labels, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/main_window.h"
#include "app/screens/expenses/expense_rows.h"
#include "app/screens/expenses/expenses_screen.h"
#include "mean_reporter.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int EXPENSES = 30000;
const char* const METHODS[] = {"Nəğd", "Nəğd", "Kart", "Köçürmə"};
const char* const PERIODS[] = {"Son 30 gün", "Hamısı"};

void fill_shop(DataStore& store) {
    Database& db = store.conn();
    const TimePoint start = now() - std::chrono::hours(24 * 365);
    const auto step = std::chrono::hours(24 * 365) / EXPENSES;
    db.transaction([&] {
        for (int i = 0; i < EXPENSES; ++i) {
            db.run("INSERT INTO expenses(id, created_at, category, amount, method, note, party) "
                   "VALUES (?,?,?,?,?,?,?)",
                   {"x" + std::to_string(i), iso_seconds(start + step * i),
                    EXPENSE_CATEGORIES[i % EXPENSE_CATEGORIES.size()], 5.0 + i % 400, METHODS[i % 4],
                    i % 5 ? "" : "qeyd " + std::to_string(i), i % 3 ? "" : "İşçi " + std::to_string(i % 40)});
        }
    });
}

struct Shop {
    RetailBenchWindow win{"expenses_screen_bench", fill_shop};
};
Shop* g_shop = nullptr;
app::MainWindow& window() { return *g_shop->win.window; }
DataStore& db() { return g_shop->win.db(); }

app::ExpensesScreen& expenses_screen() { return g_shop->win.show<app::ExpensesScreen>("expenses"); }

// ----- The floor: plain SQL into a plain tree view and labels -----

void plain_fill(PlainListWindow& plain, const std::string& period) {
    const auto [from, to] = app::expense_period_bounds(period, local_today());
    const std::string where = from.empty() ? "" : " WHERE created_at >= '" + from + "'";
    const Records rows = db().conn().query("SELECT * FROM expenses" + where +
                                           " ORDER BY created_at DESC, rowid DESC LIMIT 500");
    const Record head = db().conn().query_one(
        "SELECT COUNT(*) AS n, SUM(amount) AS t, SUM(CASE WHEN method = 'Nəğd' THEN amount END) AS c "
        "FROM expenses" + where);
    const Records cats = db().conn().query("SELECT category, SUM(amount) AS s FROM expenses" + where +
                                           " GROUP BY category ORDER BY s DESC");
    const Records parties = db().conn().query(
        "SELECT category, party, SUM(amount) AS s FROM expenses" +
        (where.empty() ? std::string(" WHERE") : where + " AND") +
        " party != '' GROUP BY category, party ORDER BY s DESC");
    ui::Tk& tk = ui::Tk::get();
    plain.clear();
    for (const Record& r : rows)
        tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                 text_of(r["created_at"]) + " " + text_of(r["category"]) + " " + text_of(r["party"]) + " " +
                     text_of(r["method"]) + " " + text_of(r["amount"]) + " " + text_of(r["note"])});
    tk.call({plain.labels[0], "configure", "-text", text_of(head["t"]) + " " + text_of(head["n"]) + " " +
                                                         text_of(head["c"])});
    std::string bars;
    for (const Record& c : cats) bars += text_of(c["category"]) + " " + text_of(c["s"]) + "\n";
    for (const Record& p : parties) bars += text_of(p["party"]) + " " + text_of(p["s"]) + "\n";
    tk.call({plain.labels[1], "configure", "-text", bars});
    tk.update_idletasks();
}

void BM_PeriodChange(benchmark::State& state) {
    app::ExpensesScreen& screen = expenses_screen();
    int turn = 0;
    time_redraws(state, [&screen, &turn] {
        screen.exp_period->set(PERIODS[turn++ % 2]);
        screen._expenses_refresh();
    });
    state.counters["rows"] = static_cast<double>(screen._exp_by_id.size());
}

void BM_PlainPeriodChange(benchmark::State& state) {
    PlainListWindow plain(window(), "t c p m a n", 2);
    int turn = 0;
    for (auto _ : state) plain_fill(plain, PERIODS[turn++ % 2]);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"expenses_period_change_30000", BM_PeriodChange}, {"plain_sql_tree_period_change", BM_PlainPeriodChange}},
        {{"expenses_period_change_30000", "plain_sql_tree_period_change"}});
}
