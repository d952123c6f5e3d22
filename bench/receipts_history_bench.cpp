// The receipts tab of goods receiving with years of history: 20,000 receipts of one to four
// lines from 12 suppliers over three years (every 25th cancelled). Each refresh's two store
// reads (the newest 1000 receipts of the period and search, and the summary over all of
// them) for today, this month, all dates and a search of all dates by a product name,
// each beside its floor: the same rows and sums read by plain SQL on the store's own
// database in the same run. Then the tab's whole refresh in the real window (the reads,
// the rows, the cards and the table) for today and for all dates, beside the same floor.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/periods/date_range.h"
#include "app/screens/receiving/receipts_history.h"
#include "app/screens/receiving/receiving_screen.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store_sql_pairs.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int RECEIPTS = 20000;
constexpr int DAYS = 3 * 365;
constexpr int CANCEL_EVERY = 25;
constexpr int LIST_LIMIT = 1000;
const char* const GOODS[] = {"Süd", "Çörək", "Çay", "Qənd", "Yağ", "Su", "Pendir", "Düyü", "Un", "Makaron"};
const char* const SEARCHED_NAME = "pendir 46";

// The receipts written straight into the tables in one transaction, evenly spread over
// the last three years up to now, the newest a minute ago.
void fill_receipts(DataStore& store) {
    const TimePoint end = now();
    const auto step = std::chrono::seconds(static_cast<long>(DAYS) * 86400 / RECEIPTS);
    Database& db = store.conn();
    db.transaction([&] {
        for (int i = RECEIPTS - 1; i >= 0; --i) {
            const std::string id = uid();
            const int lines = 1 + i % 4;
            double total = 0;
            for (int n = 0; n < lines; ++n) {
                const int product = (i * 7 + n * 11) % 300;
                total += (5 + (i + n) % 20) * (0.4 + product % 15);
            }
            const bool cancelled = i % CANCEL_EVERY == 0;
            db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, "
                   "note, total, user, username, status, cancelled_at, cancelled_by) "
                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {id, iso_micro(end - step * i - std::chrono::minutes(1)),
                    "Firma " + std::to_string(i % 12), "s" + std::to_string(i % 12),
                    i % 3 == 0 ? 0.0 : total, "Q-" + std::to_string(RECEIPTS - i), "", total,
                    "Aysel Quliyeva", "admin1", cancelled ? "cancelled" : "completed",
                    cancelled ? Record(iso_micro(end)) : Record(),
                    cancelled ? Record("Aysel Quliyeva") : Record()});
            for (int n = 0; n < lines; ++n) {
                const int product = (i * 7 + n * 11) % 300;
                const double qty = 5 + (i + n) % 20, cost = 0.4 + product % 15;
                db.run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, "
                       "old_cost, new_cost, total) VALUES (?,?,?,?,?,?,?,?)",
                       {id, "p" + std::to_string(product),
                        std::string(GOODS[product % 10]) + " " + std::to_string(product), qty, cost,
                        cost, cost, qty * cost});
            }
        }
    });
}

RetailBenchWindow* g_shop = nullptr;
DataStore& db() { return g_shop->db(); }

struct Case {
    const char* name;
    app::ReceiptPeriod period;
    Record q;
};

std::vector<Case> cases() {
    const app::Day today = app::local_today();
    return {{"today", std::make_pair(today, today), nullptr},
            {"this_month", std::make_pair(app::month_start(today), today), nullptr},
            {"all_dates", std::nullopt, nullptr},
            {"all_dates_search", std::nullopt, SEARCHED_NAME}};
}

void BM_Store(benchmark::State& state, const Case& c) {
    const auto [start, end] = app::period_bounds(c.period);
    size_t listed = 0;
    for (auto _ : state) {
        const Records rows = db().list_receipts(start, end, c.q, LIST_LIMIT);
        const Record sums = db().receipts_summary(start, end, c.q);
        listed = rows.size();
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// The floor: the same receipts with their line counts and the same three sums, in two
// plain statements, the search written as a join of the lines.
void BM_Sql(benchmark::State& state, const Case& c) {
    const auto [start, end] = app::period_bounds(c.period);
    std::string where = " WHERE NOT (status = 'cancelled' AND COALESCE(cancelled_by, '') LIKE '%(düzəliş)')";
    Params params;
    if (!start.is_null()) {
        where += " AND created_at >= ? AND created_at < ?";
        params = {start, end};
    }
    if (!c.q.is_null()) {
        where += " AND (lower(supplier) LIKE ? OR lower(invoice_no) LIKE ? OR id IN "
                 "(SELECT receipt_id FROM receipt_items WHERE lower(name) LIKE ?))";
        params.insert(params.end(), 3, "%" + text_of(c.q) + "%");
    }
    size_t listed = 0;
    for (auto _ : state) {
        const Records rows = db().conn().query(
            "SELECT r.*, (SELECT COUNT(*) FROM receipt_items i WHERE i.receipt_id = r.id) AS lines "
            "FROM receipts r" + where + " ORDER BY created_at DESC LIMIT 1000",
            params);
        const Record sums = db().conn().query_one(
            "SELECT SUM(status = 'completed'), SUM(CASE WHEN status = 'completed' THEN total END), "
            "SUM(status <> 'completed') FROM receipts" + where,
            params);
        listed = rows.size();
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// ----- The tab in the window -----

app::ReceiptsHistory& open_tab(const Case& c) {
    auto& screen = g_shop->show<app::ReceivingScreen>("receiving");
    app::ReceiptsHistory& tab = screen.history();
    if (c.period)
        tab.rh_set(c.period->first, c.period->second);
    else
        tab.rh_set(std::nullopt, std::nullopt);
    ui::Tk::get().update();
    return tab;
}

void BM_TabRefresh(benchmark::State& state, const Case& c) {
    app::ReceiptsHistory& tab = open_tab(c);
    time_redraws(state, [&] { tab._recv_history_refresh(); });
    state.counters["rows"] = static_cast<double>(tab.recv_hist_tree()->items().size());
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = timed_bench_window("receipts_history_bench", fill_receipts, RECEIPTS, "receipts");
    const std::vector<Case> all = cases();
    register_store_and_sql(all, BM_Store, BM_Sql);
    const std::vector<Case> shown = {all[0], all[2]};
    for (const Case& c : shown)
        in_ms((std::string("tab_refresh_") + c.name).c_str(), BM_TabRefresh, c);
    const MeanReporter& reporter = run.run();
    print_store_and_sql(reporter, all, "receipts reads");
    for (const Case& c : shown) {
        const double t = reporter.ms(std::string("tab_refresh_") + c.name);
        const double q = reporter.ms(std::string("sql_") + c.name);
        if (t > 0 && q > 0)
            std::printf("tab refresh %-10s %8.2f ms; floor (plain SQL) %8.2f ms: %.2fx\n", c.name, t, q,
                        t / q);
    }
    delete g_shop;
    return 0;
}
