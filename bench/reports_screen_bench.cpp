// The reports screen of a busy shop in the real window: 50,000 products in 40 categories and
// 60,000 sales of three lines spread over this year, so that "Bu il" sells most of the goods
// and the goods tab shows its cap of 1,000 rows. A refresh for "Bu il" (the summary, the goods
// rows, the cards and the goods tab drawn) beside its floor: the same summary and goods rows
// read by plain SQL and the first 1,000 put into a plain ttk treeview. Then one keystroke in
// the goods tab's search box (the filter over the drawn rows and the refill) beside its floor:
// the same kept rows put into a plain treeview. The store's own reads of a refresh are timed
// apart, to show what of it is the store's.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/reports/reports_screen.h"
#include "bench_store.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store_sql_pairs.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000, SALES = 60000, LINES = 3;

// The sales of this year up to now, evenly spread, each of three lines of different goods.
void fill_year(DataStore& store) {
    const Texts ids = fill_bench_goods(store, PRODUCTS, 20.0);
    const Day today = local_today();
    const Day first = std::chrono::year_month_day{today.year() / 1 / 1};
    const long days = day_number(today) - day_number(first) + 1;
    Database& db = store.conn();
    db.transaction([&] {
        for (int i = 0; i < SALES; ++i) {
            const std::string sid = uid();
            char time[16];
            std::snprintf(time, sizeof time, "T%02d:%02d:00", 9 + i % 12, i % 60);
            const std::string at = iso_text(add_days(first, i * days / SALES)) + time;
            db.run("INSERT INTO sales(id, created_at, total, subtotal, discount, cash_part, card_part, "
                   "status, payment_method) VALUES (?, ?, 7.5, 7.5, 0, 7.5, 0, 'completed', 'Nəğd')",
                   {sid, at});
            for (int n = 0; n < LINES; ++n) {
                const int p = (i * 7 + n * 13) % PRODUCTS;
                db.run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
                       "VALUES (?, ?, ?, 2.5, 1, 2.5, 1.0)",
                       {sid, ids[static_cast<size_t>(p)], "Məhsul " + std::to_string(p)});
            }
        }
    });
}

RetailBenchWindow* g_shop = nullptr;

app::ReportsScreen& open_year() {
    auto& screen = g_shop->show<app::ReportsScreen>("reports");
    screen.rep_period_var->set("Bu il");
    screen._on_report_period();
    ui::Tk::get().update();
    return screen;
}

void BM_ScreenRefresh(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    time_redraws(state, [&] { screen._refresh_reports(); });
    state.counters["rows"] = static_cast<double>(screen.tree->items().size());
}

// A switch back to the goods tab: the table card drawn again from the goods rows the refresh
// read, with the period's received and returned quantities read anew.
void BM_GoodsTabSwitch(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    time_redraws(state, [&] { screen._switch_report_tab("Məhsullar"); });
    state.counters["rows"] = static_cast<double>(screen.tree->items().size());
}

// What of the refresh is the store's: its summary, goods, received and returned quantities.
void BM_StoreReads(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    const Record start = screen._rep_range->start, end = screen._rep_range->end;
    DataStore& db = g_shop->db();
    size_t rows = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.report_summary(start, end).size());
        rows = db.report_products(start, end).size();
        benchmark::DoNotOptimize(db.received_qty(start, end).size() + db.returned_qty(start, end).size());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor: the summary and the goods of the year by plain SQL, the first 1,000 goods into a
// plain treeview of twelve columns and five labels for the cards.
void BM_PlainRefresh(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    const Record start = screen._rep_range->start, end = screen._rep_range->end;
    ui::Tk& tk = ui::Tk::get();
    const PlainListWindow plain(*g_shop->window, "n c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11", 5);
    Database& db = g_shop->db().conn();
    size_t rows = 0;
    for (auto _ : state) {
        const Record sm = db.query_one(
            "SELECT COUNT(*) AS n, SUM(total) AS t, SUM(subtotal), SUM(discount), SUM(cash_part), "
            "SUM(card_part) FROM sales WHERE status = 'completed' AND created_at >= ? AND "
            "created_at < ?",
            {start, end});
        const Records goods = db.query(
            "SELECT i.product_id AS pid, MAX(p.name) AS name, MAX(p.category) AS category, "
            "SUM(i.quantity) AS qty, MAX(p.stock) AS stock, SUM(i.net) AS revenue, "
            "SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS cost FROM sale_items i JOIN sales s "
            "ON s.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id WHERE s.status = "
            "'completed' AND s.created_at >= ? AND s.created_at < ? GROUP BY i.product_id "
            "ORDER BY revenue DESC",
            {start, end});
        for (const std::string& l : plain.labels)
            tk.call({l, "configure", "-text", fmt_money(sm["t"])});
        plain.clear();
        rows = 0;
        for (const Record& g : goods) {
            if (rows == app::REPORT_GOODS_LIMIT) break;
            const double revenue = number_of(g["revenue"]), cost = number_of(g["cost"]);
            tk.call({plain.tree, "insert", "", "end", "-id", std::to_string(rows), "-values",
                     ui::Words::value_type(Texts{
                         std::to_string(rows + 1), text_of(g["name"]), text_of(g["category"]), "—",
                         text_of(g["qty"]), "—", fmt_money(revenue), fmt_money(cost),
                         fmt_money(revenue - cost), text_of(g["stock"]), "", ""})});
            ++rows;
        }
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The two texts a keystroke goes between: one more digit narrows "Məhsul 1" to "Məhsul 12".
const char* const TYPED[] = {"Məhsul 1", "Məhsul 12"};

// Each keystroke types the last digit or takes it back, one change of the text each.
void BM_FilterKeystroke(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    screen.goods_search->insert("0", TYPED[0]);
    const std::string last = ui::Tk::get().call({"string", "length", TYPED[0]});
    int i = 0;
    time_redraws(state, [&] {
        if (i++ % 2 == 0)
            screen.goods_search->insert("end", "2");
        else
            screen.goods_search->erase(last, "end");
    });
    state.counters["rows"] = static_cast<double>(screen.tree->items().size());
}

// The floor: the rows the same keystrokes keep, worked out beforehand, put into a plain
// treeview (one delete, one insert per row).
void BM_PlainRefill(benchmark::State& state) {
    app::ReportsScreen& screen = open_year();
    std::vector<std::vector<app::TableRow>> kept;
    const app::GoodsFilter filter(screen.all_rows);
    for (const char* text : TYPED) kept.push_back(filter.kept(text, app::GOODS_ALL));
    ui::Tk& tk = ui::Tk::get();
    const PlainListWindow plain(*g_shop->window, "n c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11", 0);
    int i = 0;
    size_t rows = 0;
    for (auto _ : state) {
        plain.clear();
        const auto& these = kept[static_cast<size_t>(i++ % 2)];
        for (const app::TableRow& r : these) {
            Texts cells;
            for (const Record& v : r.values) cells.push_back(text_of(v));
            tk.call({plain.tree, "insert", "", "end", "-id", r.iid, "-values",
                     ui::Words::value_type(cells)});
        }
        rows = these.size();
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<RetailBenchWindow>(
        argc, argv, g_shop,
        [] { return timed_bench_window("reports_screen_bench", fill_year, SALES, "sales"); },
        {{"screen_refresh_year", BM_ScreenRefresh},
         {"goods_tab_switch", BM_GoodsTabSwitch},
         {"store_reads_year", BM_StoreReads},
         {"plain_refresh_year", BM_PlainRefresh},
         {"filter_keystroke", BM_FilterKeystroke},
         {"plain_refill", BM_PlainRefill}},
        {{"screen_refresh_year", "plain_refresh_year"}, {"filter_keystroke", "plain_refill"}});
}
