// The reports screen's "Bonuslar" tab for a month with 3,000 customers and 12 sellers, in the
// real window: the tab as it is drawn (its store reads, both blocks in the fast table) beside
// its floors, the same display rows as one plain Tk label per cell in a grid and in two plain
// ttk tree views, and beside the same cells as one themed label each, the way a label per cell
// would draw them. Every case reads the store as the tab does.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reports/bonus_report_tab.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int CUSTOMERS = 3000;
constexpr int SELLERS = 12;
const app::ReportRange MONTH{"2026-03-01T00:00:00", "2026-04-01T00:00:00", "Mart"};

RetailBenchWindow* g_shop = nullptr;

// Every customer buys twice in March with a seller chosen.
void fill_customers(DataStore& store) {
    Database& db = store.conn();
    db.transaction([&] {
        for (int c = 0; c < CUSTOMERS; ++c) {
            const std::string cid = "cu" + std::to_string(c);
            db.run("INSERT INTO customers(id, name, phone, bonus, created_at) VALUES (?,?,?,?,?)",
                   {cid, "Müştəri " + std::to_string(c), "050" + std::to_string(1000000 + c),
                    c % 37 * 0.5, "2025-01-01T10:00:00"});
            for (int s = 0; s < 2; ++s) {
                const double total = 5 + (c * 7 + s) % 90;
                db.run(
                    "INSERT INTO sales(id, created_at, total, subtotal, status, cash_part, "
                    "card_part, seller, "
                    "cashier_bonus, customer_id, customer_name, bonus_earned, bonus_used) "
                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {cid + "s" + std::to_string(s),
                     "2026-03-" + std::to_string(10 + (c + s) % 18) + "T10:00:00", total, total,
                     "completed", total, 0, "Satıcı " + std::to_string(c % SELLERS), total * 0.01,
                     cid, "Müştəri " + std::to_string(c), total * 0.02, s ? 1.0 : 0.0});
            }
        }
    });
}

// A fresh card in the content area for each drawing; the last one goes before the next.
ui::Widget* fresh_card(ui::Widget*& card) {
    if (card) card->destroy();
    card = g_shop->window->content_parent()->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    return card;
}

std::vector<app::BonusBlock> display_blocks() {
    DataStore& db = g_shop->db();
    return {
        app::seller_bonus_block(db.report_sellers(MONTH.start, MONTH.end), db.cashier_bonus_pct()),
        app::customer_bonus_block(db.report_customer_bonus(MONTH.start, MONTH.end),
                                  db.bonus_settings())};
}

size_t cell_count(const std::vector<app::BonusBlock>& blocks) {
    size_t n = 0;
    for (const auto& b : blocks) n += b.rows.size() * b.headers.size();
    return n;
}

void BM_BonusTab(benchmark::State& state) {
    ui::Widget* card = nullptr;
    time_redraws(state,
                 [&] { app::_render_bonus_report(*g_shop->window, fresh_card(card), MONTH); });
    state.counters["cells"] = static_cast<double>(cell_count(display_blocks()));
    card->destroy();
}

// The floor: the rows read as the tab reads them, each cell a plain Tk label in a grid.
void BM_PlainLabels(benchmark::State& state) {
    ui::Widget* card = nullptr;
    ui::Tk& tk = ui::Tk::get();
    time_redraws(state, [&] {
        const std::string body = fresh_card(card)->path() + ".b";
        tk.call({"frame", body});
        tk.call({"pack", body, "-fill", "both", "-expand", "1"});
        int r = 0;
        for (const app::BonusBlock& b : display_blocks())
            for (const Texts& row : b.rows) {
                for (size_t c = 0; c < row.size(); ++c) {
                    const std::string cell =
                        body + ".c" + std::to_string(r) + "_" + std::to_string(c);
                    tk.call({"label", cell, "-text", row[c], "-anchor", "w"});
                    tk.call(
                        {"grid", cell, "-row", r, "-column", static_cast<int>(c), "-sticky", "ew"});
                }
                ++r;
            }
    });
    card->destroy();
}

// The floor of the tab as it is drawn: the same rows into two plain ttk tree views.
void BM_PlainTrees(benchmark::State& state) {
    ui::Widget* card = nullptr;
    ui::Tk& tk = ui::Tk::get();
    time_redraws(state, [&] {
        const std::string at = fresh_card(card)->path();
        int n = 0;
        for (const app::BonusBlock& b : display_blocks()) {
            const std::string tree = at + ".t" + std::to_string(n++);
            Texts cols;
            for (size_t c = 0; c < b.headers.size(); ++c) cols.push_back("c" + std::to_string(c));
            tk.call({"ttk::treeview", tree, "-columns", ui::Words::value_type(cols), "-show",
                     "headings"});
            tk.call({"pack", tree, "-fill", "both", "-expand", "1"});
            int r = 0;
            for (const Texts& row : b.rows)
                tk.call(
                    {tree, "insert", "", "end", "-id", r++, "-values", ui::Words::value_type(row)});
        }
    });
    card->destroy();
}

// What one themed label per cell costs: the same cells as the project's themed labels.
void BM_ThemedLabels(benchmark::State& state) {
    ui::Widget* card = nullptr;
    time_redraws(state, [&] {
        auto* body = fresh_card(card)->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        body->pack(Record{{"fill", "both"}, {"expand", true}});
        int r = 0;
        for (const app::BonusBlock& b : display_blocks())
            for (const Texts& row : b.rows) {
                for (size_t c = 0; c < row.size(); ++c)
                    body->make<ui::Label>(
                            Record{{"text", row[c]}, {"font", app::font_spec(12)}, {"anchor", "w"}})
                        ->grid(
                            Record{{"row", r}, {"column", static_cast<int>(c)}, {"sticky", "ew"}});
                ++r;
            }
    });
    card->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("bonus_tab_bench", fill_customers);
    in_ms("bonus_tab", BM_BonusTab);
    in_ms("plain_tk_labels", BM_PlainLabels)->Iterations(2);
    in_ms("plain_tk_trees", BM_PlainTrees);
    in_ms("themed_labels", BM_ThemedLabels)->Iterations(2);
    const MeanReporter& reporter = run.run();
    const double tab = reporter.ms("bonus_tab"), labels = reporter.ms("plain_tk_labels"),
                 trees = reporter.ms("plain_tk_trees"), themed = reporter.ms("themed_labels");
    if (tab > 0 && labels > 0 && trees > 0)
        std::printf(
            "bonus tab, %d customers: %8.2f ms; floors: plain Tk labels %8.2f ms (%.3fx), plain "
            "tree "
            "views %8.2f ms (%.2fx); a themed label per cell %8.2f ms\n",
            CUSTOMERS, tab, labels, tab / labels, trees, tab / trees, themed);
    delete g_shop;
    return 0;
}
