// The restaurant's report screens in the real window, in one run: the stock movement report
// of June from the period click to its table and cards drawn, over 50,000 products with a
// year of history (rs_stock_year.h), beside the store's own call and beside that call with
// the same rows put into a plain ttk tree view; and June's sales report of 200,000 sales
// from the period click to its cards and dish table drawn, beside the store's call and
// beside plain SQL of the same dish rows into a plain tree view. Starts its own Xvfb
// without DISPLAY.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/reports/rs_sales_report.h"
#include "restaurant/screens/reports/rs_stock_report.h"
#include "rs_bench_window.h"
#include "rs_stock_year.h"
#include "store/clock.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SALES = 200000;
constexpr int LINES_PER_SALE = 2;

RsBenchWindow* g_office = nullptr;

// June's sales: 200,000 completed bills spread over the month, two dish lines each.
void write_sales_month(Database& db, const Texts& ids) {
    std::vector<Params> sales, items;
    StockSequence seq;
    const char* sellers[] = {"Nigar", "Elvin", "Rəşad", "Kamran", "Leyla"};
    for (int i = 0; i < SALES; ++i) {
        const std::string id = uid();
        const std::string at = stock_moment(151 + i % 30, 36000 + (i / 30) % 43200);
        sales.push_back({id, at, 24.0, sellers[i % 5], i % 3 ? 24.0 : 0.0, i % 3 ? 0.0 : 24.0});
        for (int l = 0; l < LINES_PER_SALE; ++l) {
            const std::string& dish = ids[static_cast<size_t>(seq.next(STOCK_DISHES))];
            items.push_back({id, dish, "Yemək", 12.0, 1.0, 12.0, 3.5});
        }
    }
    db.run_many(
        "INSERT INTO sales(id, created_at, total, status, seller, cash_part, card_part) "
        "VALUES (?, ?, ?, 'completed', ?, ?, ?)",
        sales);
    db.run_many(
        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        items);
}

void fill_office(Database& db) {
    const StockYear year(db);
    write_sales_month(db, year.ids);
}

// A report screen opened on June, after its bar's first load.
template <class Screen>
Screen& report_on_june(const std::string& view) {
    set_fake_now(local_time(2025, 6, 30, 12));
    g_office->window->rsr_memory.period = "Bu ay";
    auto* s = dynamic_cast<Screen*>(g_office->show(view));
    // The bar's restore loads the period 10 ms after the build.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        settle();
        if (!s->state.title.empty()) break;
    }
    return *s;
}

void BM_StockReportClick(benchmark::State& state) {
    auto& s = report_on_june<restaurant::RsStockReportScreen>("rep_stock");
    time_redraws(state, [&] { s.bar->preset("Bu ay"); });
    state.counters["rows"] = static_cast<double>(s.tree->items().size());
    g_office->rest();
}

void BM_StoreStockReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_office->rs().rs_report_stock(STOCK_MONTH_START, STOCK_MONTH_END));
}

// The floor: the store's call, then its moved rows' ten cells into a plain tree view.
void BM_StoreAndPlainTreeStock(benchmark::State& state) {
    const PlainSqlTree plain(*g_office->window, 10);
    ui::Tk& tk = ui::Tk::get();
    size_t shown = 0;
    for (auto _ : state) {
        plain.clear();
        shown = 0;
        for (const Record& r : g_office->rs().rs_report_stock(STOCK_MONTH_START, STOCK_MONTH_END)) {
            if (!truth_of(r["moved"])) continue;
            Texts cells;
            for (const char* key : {"name", "unit", "open", "in", "sale", "writeoff", "return",
                                    "inventory", "close", "value"})
                cells.push_back(text_of(r[key]));
            tk.call({plain.path(), "insert", "", "end", "-id", text_of(r["id"]), "-values", cells});
            ++shown;
        }
        tk.update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(shown);
}

void BM_SalesReportClick(benchmark::State& state) {
    auto& s = report_on_june<restaurant::RsSalesReportScreen>("rep_sales");
    time_redraws(state, [&] { s.bar->preset("Bu ay"); });
    g_office->rest();
}

void BM_StoreSalesReport(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_office->rs().rs_report_sales(STOCK_MONTH_START, STOCK_MONTH_END));
}

// The floor: June's dishes summed by plain SQL into a plain tree view of the dish tab's
// eight columns.
constexpr const char* DISHES_SQL = R"SQL(
SELECT i.product_id, p.name, p.category, TOTAL(i.quantity), TOTAL(i.net),
       TOTAL(i.cost * i.quantity), TOTAL(i.net) - TOTAL(i.cost * i.quantity), '', ''
FROM sales s JOIN sale_items i ON i.sale_id = s.id LEFT JOIN products p ON p.id = i.product_id
WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ?
GROUP BY i.product_id ORDER BY 5 DESC
)SQL";

void BM_PlainSqlTreeSales(benchmark::State& state) {
    plain_refills(state, *g_office, 8, DISHES_SQL, {STOCK_MONTH_START, STOCK_MONTH_END});
}

}  // namespace

int main(int argc, char** argv) {
    const int code = run_window_benchmarks(
        argc, argv, g_office,
        [] {
            return new RsBenchWindow("rs_reports_bench", fill_office,
                                     "50,000 products with a year of stock history and June's 200,000 sales");
        },
        {{"stock_report_click", BM_StockReportClick},
         {"part_store_rs_report_stock", BM_StoreStockReport},
         {"store_and_plain_tree_stock", BM_StoreAndPlainTreeStock},
         {"sales_report_click", BM_SalesReportClick},
         {"part_store_rs_report_sales", BM_StoreSalesReport},
         {"plain_sql_tree_sales", BM_PlainSqlTreeSales}},
        {{"stock_report_click", "store_and_plain_tree_stock"},
         {"part_store_rs_report_stock", "store_and_plain_tree_stock"},
         {"sales_report_click", "plain_sql_tree_sales"},
         {"part_store_rs_report_sales", "plain_sql_tree_sales"}});
    set_fake_now(std::nullopt);
    return code;
}
