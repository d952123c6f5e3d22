// The birthdays panel of a shop with 20,000 customers, each with a birthday spread over the
// year, 5,000 greetings recorded and 3,000 coupons in the book: opening the panel on the
// coming week, and its refill on the coming month, each in the real window beside its
// floor: the customers of the same days read by plain SQL on the store's own database and
// put into a plain ttk::treeview, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/birthdays_panel.h"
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

// The counts depend on each other: greetings go to every fourth customer and coupons to every
// sixth, so GREETED * 4 and COUPONS * 6 must not exceed CUSTOMERS, or records would name customers
// that were never inserted.
constexpr int CUSTOMERS = 20000;
constexpr int GREETED = 5000;
constexpr int COUPONS = 3000;

// Zero-padded "MM-DD", such as "03-07". The padding keeps it at five characters, which the floor's
// substr(birthday, -5) relies on.
std::string month_day(Day d) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u-%02u", unsigned(d.month()), unsigned(d.day()));
    return buf;
}

void fill_shop(DataStore& store) {
    Database& db = store.conn();
    const char* const surnames[] = {"Əliyev", "Məmmədova", "Həsənov", "Quliyeva", "Babayev"};
    // Starting 180 days back puts today at offset 180 of the 365 days used. 20,000 customers give
    // the first 290 offsets 55 each and the rest 54, so a week of 7 days finds 385 customers and
    // 31 days find 1,705, whatever the date of the run.
    const Day first = day_of_number(day_number(local_today()) - 180);
    Record greetings = Record::object(), coupons = Record::object();
    // One transaction for all the inserts, so that the setup does not pay for a commit per
    // customer.
    db.transaction([&] {
        for (int i = 0; i < CUSTOMERS; ++i) {
            char phone[16];
            std::snprintf(phone, sizeof phone, "050%07d", i);
            const std::string md = month_day(add_days(first, i % 365));
            // Every third customer has a birthday without a year ("03-07"), the others a full date
            // ("1961-03-07"), so both forms are read.
            const std::string birthday = i % 3 ? std::to_string(1960 + i % 45) + "-" + md : md;
            db.run("INSERT INTO customers(id, name, phone, birthday, created_at, active) VALUES (?,?,?,?,?,1)",
                   {"c" + std::to_string(i), std::string(surnames[i % 5]) + " " + std::to_string(i), phone, birthday,
                    "2025-01-01T09:00:00"});
        }
    });
    const long today = day_number(local_today());
    // Customers c0, c4, c8 and so on, with greeting dates spread over today and the 299 days
    // before it.
    for (int i = 0; i < GREETED; ++i)
        greetings["c" + std::to_string(i * 4)] = iso_text(day_of_number(today - i % 300));
    // Coupons start 0 to 49 days ago and end 7 days after their start, so only those with i % 50
    // up to 7 end today or later: 480 of the 3,000.
    for (int i = 0; i < COUPONS; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "AD%06d", i);
        coupons[code] = {{"cid", "c" + std::to_string(i * 6)},
                         {"name", "X"},
                         {"pct", 10.0},
                         {"kind", "discount"},
                         {"created", iso_text(day_of_number(today - i % 50))},
                         {"until", iso_text(day_of_number(today - i % 50 + 7))},
                         {"used", i % 4 ? "" : "s1"}};
    }
    // Each book is stored whole as one JSON text under its key, not as rows.
    store.set_meta("bday_sent", json_line(greetings));
    store.set_meta("bday_coupons", json_line(coupons));
    store.set_meta("bday_advance", "2");
}

struct Shop {
    RetailBenchWindow win{"birthdays_panel_bench", fill_shop};
};
Shop* g_shop = nullptr;
app::MainWindow& window() { return *g_shop->win.window; }
DataStore& db() { return g_shop->win.db(); }

// ----- The floor: plain SQL into a plain tree view -----

void plain_days(benchmark::State& state, long days_ahead) {
    PlainListWindow plain(window(), "d n p a s k", 1);
    ui::Tk& tk = ui::Tk::get();
    std::string marks;
    Params days;
    // Both ends count: days_ahead of 6 gives 7 days, today included. The placeholder and its value
    // are added together, so their numbers stay equal.
    for (long i = 0; i <= days_ahead; ++i) {
        marks += i ? ",?" : "?";
        days.push_back(month_day(add_days(local_today(), i)));
    }
    // Comparing the last five characters matches birthdays with and without a year alike.
    const std::string sql = "SELECT id, name, phone, birthday FROM customers WHERE active = 1 AND "
                            "substr(birthday, -5) IN (" + marks + ") ORDER BY substr(birthday, -5), lower(name)";
    size_t rows = 0;
    for (auto _ : state) {
        // The query, the clearing and the inserts are all timed. Clearing must come before the
        // inserts, because a tree view refuses an item id it already holds.
        const Records found = db().conn().query(sql, days);
        plain.clear();
        for (const Record& r : found)
            tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                     text_of(r["birthday"]) + " " + text_of(r["name"]) + " " + text_of(r["phone"])});
        // Runs the pending idle redraw inside the timed loop, so that drawing counts too.
        tk.update_idletasks();
        rows = found.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// Both callbacks share `p`: one opens the panel, the other closes it and lets it go, and does
// nothing to an empty `p`.
void BM_OpenWeek(benchmark::State& state) {
    std::shared_ptr<app::BirthdaysPanel> p;
    time_openings(
        state,
        [&p] {
            p = app::BirthdaysPanel::open(window());
            ui::Tk::get().update_idletasks();
        },
        [&p] {
            if (p) p->close();
            p.reset();
        });
}

void BM_PlainWeek(benchmark::State& state) { plain_days(state, 6); }

void BM_RefillMonth(benchmark::State& state) {
    std::shared_ptr<app::BirthdaysPanel> p = app::BirthdaysPanel::open(window());
    // Opening the panel and choosing the period stay outside the timing; only fill() is repeated.
    p->period->set("Bu ay");
    time_redraws(state, [&p] { p->fill(); });
    state.counters["rows"] = static_cast<double>(p->rows.size());
    p->close();
}

// 30 days ahead makes 31 with today.
void BM_PlainMonth(benchmark::State& state) { plain_days(state, 30); }

// The parts of a refill without the window: the month's list with its greetings and coupons,
// and the month's results.
void BM_RowsMonth(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::birthday_rows(window(), 30).size());
}

// Counted from the start of the current month, not from today as the other month cases are.
void BM_StatsMonth(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db().bday_stats(iso_text(month_start(local_today()))).size());
}

void BM_BetweenMonth(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db().birthdays_between(30).size());
}

}  // namespace

// The second list pairs a panel case with its floor by name, so a renamed case must be changed in
// both lists. The last three cases have no floor.
int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(argc, argv, g_shop, [] { return new Shop(); },
                                       {{"birthdays_panel_open_week", BM_OpenWeek},
                                        {"plain_sql_tree_week", BM_PlainWeek},
                                        {"birthdays_panel_refill_month", BM_RefillMonth},
                                        {"plain_sql_tree_month", BM_PlainMonth},
                                        {"birthday_rows_month", BM_RowsMonth},
                                        {"birthdays_between_month", BM_BetweenMonth},
                                        {"bday_stats_month", BM_StatsMonth}},
                                       {{"birthdays_panel_open_week", "plain_sql_tree_week"},
                                        {"birthdays_panel_refill_month", "plain_sql_tree_month"}});
}
