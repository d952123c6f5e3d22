// The win-back panel of a shop with 20,000 customers and 120,000 sales over a year, 4,000 of
// the customers already sent a win-back message and 4,000 a bonus reminder. The panel's
// refill of each list (store read, message states, table, lines and "Növbəti") and its
// opening, in the real window, beside its floor: the same customers read by one plain SQL
// query on the store's own database and put into a plain ttk::treeview, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/messaging/winback_rows.h"
#include "mean_reporter.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/json_text.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int CUSTOMERS = 20000;
constexpr int SALES = 120000;
constexpr int MARKED = 4000;
constexpr int PERIOD = 30;

void fill_shop(DataStore& store) {
    Database& db = store.conn();
    const char* const surnames[] = {"Əliyev", "Məmmədova", "Həsənov", "Quliyeva", "Babayev"};
    const TimePoint end = now();
    Record lapsed_marks = Record::object(), bonus_marks = Record::object();
    db.transaction([&] {
        for (int i = 0; i < CUSTOMERS; ++i) {
            char phone[16];
            std::snprintf(phone, sizeof phone, "050%07d", i);
            db.run("INSERT INTO customers(id, name, phone, bonus, created_at, active) VALUES (?,?,?,?,?,1)",
                   {"c" + std::to_string(i), std::string(surnames[i % 5]) + " " + std::to_string(i), phone,
                    (i % 7) * 1.5, "2025-01-01T09:00:00"});
        }
        // Each customer's sales fall within a stretch of the year of its own, so that about
        // three quarters of them have not come in the last 30 days.
        for (int i = 0; i < SALES; ++i) {
            const int c = i % CUSTOMERS;
            const auto at = end - std::chrono::hours(24 * (c % 360) + i % 500);
            db.run("INSERT INTO sales(id, created_at, total, payment_method, cashier, status, customer_id, "
                   "cash_part) VALUES (?,?,?,?,?,?,?,?)",
                   {"s" + std::to_string(i), iso_micro(at), 5.0 + i % 40, "Nəğd", "Leyla", "completed",
                    "c" + std::to_string(c), 5.0 + i % 40});
        }
        for (int i = 0; i < MARKED; ++i) {
            const std::string cid = "c" + std::to_string(i * 5);
            lapsed_marks[cid] = iso_seconds(end - std::chrono::hours(24 * (i % 90)));
            bonus_marks[cid] = iso_seconds(end - std::chrono::hours(24 * (i % 40)));
        }
    });
    store.set_meta("winback_sent", json_line(lapsed_marks));
    store.set_meta("bonus_remind_sent", json_line(bonus_marks));
    store.set_meta("winback_period", "30 gün");
}

struct Shop {
    RetailBenchWindow win{"winback_bench", fill_shop};
};
Shop* g_shop = nullptr;
app::MainWindow& window() { return *g_shop->win.window; }
DataStore& db() { return g_shop->win.db(); }

// ----- The panel -----

std::shared_ptr<app::WinbackPanel> panel_on(const char* tab) {
    auto p = app::WinbackPanel::open(window());
    settle();
    if (p->tab->get() != tab) {
        p->tab->set(tab);
        p->switch_mode();
    }
    return p;
}

void time_refills(benchmark::State& state, const char* tab) {
    auto p = panel_on(tab);
    time_redraws(state, [&p] { p->fill(); });
    state.counters["rows"] = static_cast<double>(p->rows.size());
    p->close();
    settle();
}

void BM_LapsedRefill(benchmark::State& state) { time_refills(state, app::winback::LAPSED_TAB); }
void BM_BonusRefill(benchmark::State& state) { time_refills(state, app::winback::BONUS_TAB); }

void BM_Open(benchmark::State& state) {
    std::shared_ptr<app::WinbackPanel> p;
    time_openings(
        state,
        [&p] {
            p = app::WinbackPanel::open(window());
            ui::Tk::get().update_idletasks();
        },
        [&p] {
            if (p) p->close();
            p.reset();
        });
}

// The store's reads of a refill by themselves.
void BM_LapsedRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db().lapsed_customers(PERIOD).size());
}
void BM_BonusRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db().bonus_holders(1.0).size());
}
void BM_StatsRead(benchmark::State& state) {
    const std::string since = iso_text(month_start(local_today()));
    for (auto _ : state) benchmark::DoNotOptimize(db().winback_stats(since).size());
}

// ----- The floors: plain SQL into a plain tree view -----

const std::string LAPSED_COLUMNS = "g n p l d v s f b debt m";
const std::string BONUS_COLUMNS = "n p b l v s m";

void plain_fill(PlainListWindow& plain, const Records& rows) {
    ui::Tk& tk = ui::Tk::get();
    plain.clear();
    for (const Record& r : rows)
        tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                 text_of(r["name"]) + " " + text_of(r["phone"]) + " " + text_of(r["last"]) + " " +
                     text_of(r["visits"]) + " " + text_of(r["spent"]) + " " + text_of(r["bonus"])});
    tk.update_idletasks();
}

// The customers who bought before the period but not within it, largest spending first.
Records plain_lapsed_rows() {
    return db().conn().query(
        "SELECT c.id, c.name, c.phone, c.bonus, COUNT(s.id) AS visits, SUM(s.total) AS spent, "
        "MAX(s.created_at) AS last FROM customers c JOIN sales s ON s.customer_id = c.id "
        "AND s.status = 'completed' AND s.total > 0 WHERE c.active = 1 GROUP BY c.id "
        "HAVING MAX(s.created_at) < ? ORDER BY spent DESC, lower(c.name)",
        {iso_seconds(now() - std::chrono::hours(24 * PERIOD))});
}

void BM_PlainLapsed(benchmark::State& state) {
    PlainListWindow plain(window(), LAPSED_COLUMNS, 2);
    size_t n = 0;
    for (auto _ : state) {
        const Records rows = plain_lapsed_rows();
        plain_fill(plain, rows);
        n = rows.size();
    }
    state.counters["rows"] = static_cast<double>(n);
}

void BM_PlainBonus(benchmark::State& state) {
    PlainListWindow plain(window(), BONUS_COLUMNS, 2);
    size_t n = 0;
    for (auto _ : state) {
        const Records rows = db().conn().query(
            "SELECT c.id, c.name, c.phone, c.bonus, COUNT(s.id) AS visits, COALESCE(SUM(s.total), 0) AS spent, "
            "MAX(s.created_at) AS last FROM customers c LEFT JOIN sales s ON s.customer_id = c.id "
            "AND s.status = 'completed' AND s.total > 0 WHERE c.active = 1 AND c.bonus >= 0.999 GROUP BY c.id "
            "ORDER BY c.bonus DESC, lower(c.name)");
        plain_fill(plain, rows);
        n = rows.size();
    }
    state.counters["rows"] = static_cast<double>(n);
}

// A plain window made and filled; its closing stays out of the timing, as the panel's does.
void BM_PlainOpen(benchmark::State& state) {
    for (auto _ : state) {
        auto plain = std::make_unique<PlainListWindow>(window(), LAPSED_COLUMNS, 2);
        plain_fill(*plain, plain_lapsed_rows());
        state.PauseTiming();
        plain.reset();
        settle();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(argc, argv, g_shop, [] { return new Shop(); },
                                       {{"lapsed_refill_20000", BM_LapsedRefill},
                                        {"plain_sql_tree_lapsed", BM_PlainLapsed},
                                        {"bonus_refill_20000", BM_BonusRefill},
                                        {"plain_sql_tree_bonus", BM_PlainBonus},
                                        {"panel_open", BM_Open},
                                        {"store_lapsed_read", BM_LapsedRead},
                                        {"store_bonus_read", BM_BonusRead},
                                        {"store_stats_read", BM_StatsRead},
                                        {"plain_sql_tree_open", BM_PlainOpen}},
                                       {{"lapsed_refill_20000", "plain_sql_tree_lapsed"},
                                        {"bonus_refill_20000", "plain_sql_tree_bonus"},
                                        {"panel_open", "plain_sql_tree_open"}});
}
