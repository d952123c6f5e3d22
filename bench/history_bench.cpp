// The sales history with years of sales: 200,000 sales of one to five lines over two years
// (some refunded, some of them by a partial return that left a new receipt). Each query the
// history makes for one refresh (the four figures and the newest 1000 sales with their
// lines) for today, the last 30 days of one cashier, all time, all time of one cashier, all
// refunds and two searches, each beside its floor: the same rows read by plain SQL on the
// store's own database. Then the refresh of the open screen in the real window (the store,
// the rows, the figures and the list) beside its floor: the same rows put into a plain Tk
// tree view and four plain Tk labels. Last a search of all time on the open screen, read in
// the background: how long the window thread is held by it and how long until its matches
// are shown, beside the same search in plain SQL.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/history/history_screen.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "store_sql_pairs.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/widget.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SALES = 200000;
constexpr int DAYS = 730;
constexpr int REFUND_EVERY = 40;    // every 40th sale is refunded
constexpr int PARTIAL_EVERY = 200;  // and every 200th of all by a partial return
const char* const KINDS[] = {"Çörək", "Süd", "Çay", "Qənd", "Yağ",
                             "Su",    "Pendir", "Düyü", "Un", "Makaron"};
const char* const METHODS[] = {"Nəğd", "Nəğd", "Kart", "Qarışıq", "Nisyə", "Kartdan karta"};
const char* const CASHIERS[][2] = {
    {"kassir1", "Leyla Məmmədova"}, {"kassir2", "Orxan Əliyev"}, {"admin1", "Aysel Quliyeva"}};

// 200,000 sales written straight into the tables in one transaction, evenly spread over the
// last two years up to now.
void fill_sales(DataStore& store) {
    const TimePoint end = now();
    const auto step = std::chrono::seconds(static_cast<long>(DAYS) * 86400 / SALES);
    Database& db = store.conn();
    db.transaction([&] {
        std::string kept_id;  // the new receipt the partial return of the next sale names
        for (int i = SALES - 1; i >= 0; --i) {
            const TimePoint at = end - step * i - std::chrono::seconds(30);
            const std::string id = uid();
            const int lines = 1 + i % 5;
            double total = 0;
            for (int n = 0; n < lines; ++n) {
                const int product = (i * 7 + n * 13) % 400;
                const double price = 0.5 + product % 20;
                const double qty = 1 + (i + n) % 3;
                total += price * qty;
                db.run(
                    "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
                    "VALUES (?,?,?,?,?,?,?)",
                    {id, "p" + std::to_string(product),
                     std::string(KINDS[product % 10]) + " " + std::to_string(product), price, qty,
                     price * qty, price * 0.7});
            }
            const char* method = METHODS[i % 6];
            const auto& who = CASHIERS[i % 3];
            const bool refunded = i % REFUND_EVERY == 0;
            std::string reason;
            if (i % PARTIAL_EVERY == 0 && !kept_id.empty())
                reason = "Qismən qaytarma (Aysel Quliyeva) → yeni çek " + pyupper(kept_id);
            const std::string created = iso_micro(at);
            db.run(
                "INSERT INTO sales(id, created_at, total, payment_method, cashier, "
                "cashier_username, shift_id, status, refunded_at, refunded_by, refund_reason, "
                "terminal, cash_part, card_part) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {id, created, total, method, who[1], who[0], "s" + std::to_string(i / 250),
                 refunded ? "refunded" : "completed",
                 refunded ? Record(iso_micro(at + std::chrono::minutes(40))) : Record(),
                 refunded ? Record("Aysel Quliyeva") : Record(), reason, "Kassa 1",
                 std::string(method) == "Kart" ? 0.0 : total,
                 std::string(method) == "Kart" ? total : 0.0});
            kept_id = id;
        }
    });
}

// The name the searches look for.
const char* const SEARCHED_NAME = "pendir 16";

RetailBenchWindow* g_shop = nullptr;
DataStore& db() { return g_shop->db(); }

// ----- The store's queries beside plain SQL -----

struct Case {
    const char* name;
    Record start, end, payment, status, username, q;
};

std::string day_start(int days_back) {
    return iso_date(now() - std::chrono::hours(24) * days_back) + "T00:00:00";
}

std::vector<Case> cases() {
    const Record none;
    const std::string some_id = text_of(
        db().conn().query_one("SELECT id FROM sales ORDER BY created_at LIMIT 1 OFFSET 5000")["id"]);
    return {
        {"today", day_start(0), none, none, none, none, none},
        {"last30_one_cashier", day_start(29), none, none, none, "kassir1", none},
        {"all_time", none, none, none, none, none, none},
        {"all_time_one_cashier", none, none, none, none, "kassir2", none},
        {"all_time_refunded", none, none, none, "refunded", none, none},
        {"all_time_search_name", none, none, none, none, none, SEARCHED_NAME},
        {"all_time_search_receipt", none, none, none, none, none, some_id.substr(0, 8)},
    };
}

void BM_Store(benchmark::State& state, const Case& c) {
    size_t listed = 0;
    for (auto _ : state) {
        const Record stats = db().sales_stats(c.start, c.end, c.payment, c.status, c.username, c.q);
        const Records sales =
            db().query_sales(c.start, c.end, c.payment, c.status, c.username, c.q, app::HISTORY_LIMIT);
        listed = sales.size();
        benchmark::DoNotOptimize(stats.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// The floor: the same figures, sale rows and lines in three plain statements, the search
// written as a join of the lines rather than a look-up per sale.
void BM_Sql(benchmark::State& state, const Case& c) {
    std::string where;
    Params params;
    auto add = [&](const std::string& cond, const Record& v) {
        where += where.empty() ? " WHERE " : " AND ";
        where += cond;
        params.push_back(v);
    };
    if (!c.start.is_null()) add("created_at >= ?", c.start);
    if (!c.status.is_null()) add("status = ?", c.status);
    if (!c.username.is_null()) add("cashier_username = ?", c.username);
    if (!c.q.is_null()) {
        where += where.empty() ? " WHERE " : " AND ";
        where += "(lower(id) LIKE ? OR id IN (SELECT sale_id FROM sale_items WHERE lower(name) LIKE ?))";
        params.push_back("%" + text_of(c.q) + "%");
        params.push_back(params.back());
    }
    const std::string newest = "SELECT * FROM sales" + where + " ORDER BY created_at DESC LIMIT 1000";
    size_t listed = 0;
    for (auto _ : state) {
        const Record stats = db().conn().query_one(
            "SELECT SUM(status = 'completed'), SUM(CASE WHEN status = 'completed' THEN total END), "
            "SUM(CASE WHEN status = 'completed' THEN card_part END), SUM(status = 'refunded'), "
            "SUM(CASE WHEN status = 'refunded' THEN total END), COUNT(*) FROM sales" + where,
            params);
        const Records sales = db().conn().query(newest, params);
        const Records lines = db().conn().query(
            "SELECT si.* FROM sale_items si JOIN (" + newest + ") s ON si.sale_id = s.id ORDER BY si.id",
            params);
        listed = sales.size();
        benchmark::DoNotOptimize(stats.size() + lines.size());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// ----- The screen in the window beside plain Tk -----

app::HistoryScreen& open_history(const std::string& period) {
    auto& screen = g_shop->show<app::HistoryScreen>("history");
    screen.hist_period_var->set(period);
    screen._refresh_history();
    ui::Tk::get().update();
    return screen;
}

void BM_ScreenRefresh(benchmark::State& state, const std::string& period) {
    app::HistoryScreen& screen = open_history(period);
    time_redraws(state, [&] { screen._refresh_history(); });
    state.counters["rows"] = static_cast<double>(screen.hist_tree->items().size());
}

// The floor: the rows of the same sales in a plain Tk tree view (one delete, one insert per
// row) and four plain labels, with the sales read by the store as the screen reads them.
void BM_PlainTk(benchmark::State& state, const std::string& period) {
    app::HistoryScreen& screen = open_history(period);
    const Record f = screen._history_filters();
    ui::Tk& tk = ui::Tk::get();
    const PlainListWindow plain(*g_shop->window, "t id it c p s st", 4);
    size_t rows = 0;
    for (auto _ : state) {
        const Record stats = db().sales_stats(f["start"], f["end"], f["payment"], f["status"],
                                              f["username"], f["q"]);
        const Records sales = db().query_sales(f["start"], f["end"], f["payment"], f["status"],
                                               f["username"], f["q"], app::HISTORY_LIMIT);
        for (size_t i = 0; i < plain.labels.size(); ++i)
            tk.call({plain.labels[i], "configure", "-text",
                     text_of(stats["count"]) + std::to_string(i)});
        plain.clear();
        rows = 0;
        for (const Record& s : sales) {
            std::string items;
            for (const Record& it : s["items"]) items += text_of(it["name"]) + "×" + text_of(it["quantity"]) + ", ";
            tk.call(
                {plain.tree, "insert", "", "end", "-id", text_of(s["id"]), "-values",
                 ui::Words::value_type(Texts{text_of(s["created_at"]), text_of(s["id"]), items,
                                             text_of(s["cashier"]), text_of(s["payment_method"]),
                                             fmt_money(s["total"]), text_of(s["status"])})});
            ++rows;
        }
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A search of all time on the open screen. `until_shown` false: only the refresh call, the
// time the window thread is held; true: until the matches are in the list.
void BM_ScreenSearch(benchmark::State& state, bool until_shown) {
    app::HistoryScreen& screen = open_history("Hamısı");
    screen.hist_search_var->set(SEARCHED_NAME);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app::TableKit::_tree_fill(*screen.hist_tree, {});
        state.ResumeTiming();
        screen._refresh_history();
        if (!until_shown) state.PauseTiming();
        while (screen.hist_tree->items().empty()) {
            ui::Tk::get().update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!until_shown) state.ResumeTiming();
        rows = screen.hist_tree->items().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    screen.hist_search_var->set("");
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = timed_bench_window("history_bench", fill_sales, SALES, "sales");
    const std::vector<Case> all = cases();
    register_store_and_sql(all, BM_Store, BM_Sql);
    const std::vector<std::pair<std::string, std::string>> periods = {{"today", "Bu gün"},
                                                                      {"all_time", "Hamısı"}};
    for (const auto& [key, period] : periods) {
        in_ms(("screen_refresh_" + key).c_str(), BM_ScreenRefresh, period);
        in_ms(("plain_tk_" + key).c_str(), BM_PlainTk, period);
    }
    // A fixed count: the time held is short, and Google Benchmark would otherwise repeat
    // the whole search until the held times add up to its minimum.
    in_ms("screen_search_held", BM_ScreenSearch, false)->Iterations(5);
    in_ms("screen_search_shown", BM_ScreenSearch, true)->Iterations(5);
    const MeanReporter& reporter = run.run();
    print_store_and_sql(reporter, all, "history query");
    for (const auto& [key, period] : periods) {
        const double s = reporter.ms("screen_refresh_" + key);
        const double t = reporter.ms("plain_tk_" + key);
        if (s > 0 && t > 0)
            std::printf("screen refresh %-10s %8.2f ms; floor (store + plain Tk) %8.2f ms: %.2fx\n",
                        key.c_str(), s, t, s / t);
    }
    const double held = reporter.ms("screen_search_held");
    const double shown = reporter.ms("screen_search_shown");
    const double floor = reporter.ms("sql_all_time_search_name");
    if (held > 0 && shown > 0 && floor > 0)
        std::printf("screen search of all time: window thread held %8.2f ms, shown after %8.2f ms; "
                    "floor (plain SQL) %8.2f ms\n",
                    held, shown, floor);
    delete g_shop;
    return 0;
}
