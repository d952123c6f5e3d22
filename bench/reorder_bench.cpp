// The reorder list over 50,000 products, 20,000 of them at stock 0, with a history of
// 20,000 receipt lines from 60 suppliers and 5,000 recent sale lines: the store's grouped
// list beside one plain SQL query for the same rows; the dialog opened (the list, 20,000
// lines in the fast table, sized and placed) beside the same rows by plain SQL into a plain
// ttk tree view in a plain toplevel; and one tick beside one plain item update.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/inventory/reorder_dialog.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int RECEIPTS = 2000, LINES_PER_RECEIPT = 10;
constexpr int SUPPLIERS = 60;
constexpr int SALE_LINES = 5000;

// Newest completed receipt line of each product at or below its minimum, in one query.
const char* const PLAIN_SQL =
    "SELECT p.id, p.name, p.barcode, p.unit, p.stock, p.min_stock, "
    "(SELECT r.supplier FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id "
    " WHERE ri.product_id = p.id AND r.status = 'completed' ORDER BY r.created_at DESC, ri.id DESC LIMIT 1) AS supplier "
    "FROM products p WHERE p.archived = 0 AND p.stock <= p.min_stock ORDER BY p.rowid";

// The filling function is handed to the base class's constructor, before any part of Shop itself
// exists, so it is static and works only on the store it is given.
struct Shop : RetailBenchWindow {
    Shop() : RetailBenchWindow("reorder_bench", fill) {}

  private:
    static void fill(DataStore& store) {
        fill_bench_goods(store, PRODUCTS, 10);
        // Two in five out of stock; one in ten of the rest at its minimum.
        store.conn().run("UPDATE products SET stock = 0 WHERE rowid % 5 < 2");
        // Both conditions hold for rowids 2, 12, 22 and so on. None of them was set to 0 above,
        // where the remainder by 5 is 0 or 1, so these rows join the list with stock 2 under a
        // minimum of 3.
        store.conn().run("UPDATE products SET min_stock = 3, stock = 2 WHERE rowid % 5 = 2 AND rowid % 2 = 0");
        const Record ids = store.conn().column("SELECT id FROM products ORDER BY rowid");
        // One transaction holds all 27,001 inserts, so the filling pays for one commit instead of
        // one per row.
        store.conn().transaction([&] {
            for (int r = 0; r < RECEIPTS; ++r) {
                const std::string rid = "r" + std::to_string(r);
                char at[32];
                // Receipt 13 gets 2026-02-14. The dates repeat every 84 receipts, so receipts can
                // share a time, and the plain query then takes the line with the higher id.
                std::snprintf(at, sizeof at, "2026-%02d-%02dT10:00:00", 1 + r % 12, 1 + r % 28);
                // Every tenth receipt is cancelled. As 60 is a multiple of 10, "Firma 0", "Firma
                // 10" and so on up to "Firma 50" stand only on cancelled receipts, and the other
                // 54 names supply the completed ones.
                store.conn().run("INSERT INTO receipts(id, created_at, supplier, status) VALUES (?, ?, ?, ?)",
                                 {rid, at, "Firma " + std::to_string(r % SUPPLIERS),
                                  r % 10 == 0 ? "cancelled" : "completed"});
                // The step of 1009 gives a receipt ten different products, and the remainder keeps
                // the index inside the catalogue: the last line of receipt 1999 is 83,044, which
                // becomes 33,044.
                for (int l = 0; l < LINES_PER_RECEIPT; ++l)
                    store.conn().run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) "
                                     "VALUES (?, ?, 'x', 5, 1.2)",
                                     {rid, ids[(r * 37 + l * 1009) % PRODUCTS]});
            }
            // One sale, dated at the time of the run so that it stays recent, carries all the sale
            // lines. Their step of 7 reaches index 34,993 at most, so no product is sold twice.
            store.conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('s1', ?, 1, 'completed')",
                             {iso_micro(now())});
            for (int s = 0; s < SALE_LINES; ++s)
                store.conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
                                 "VALUES ('s1', ?, 'x', 1, 1)",
                                 {ids[(s * 7) % PRODUCTS]});
        });
        // The rows above went in by SQL on the connection, so the store has to read its products
        // again.
        store.reload_products();
    }
};

Shop* g_shop = nullptr;

void BM_ReorderList(benchmark::State& state) {
    size_t groups = 0;
    for (auto _ : state) {
        const Record list = g_shop->db().reorder_list();
        groups = list.size();
    }
    // This counts the groups of the list, while the plain query's counter is its rows, so the two
    // figures are not meant to match.
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_PlainSql(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) rows = g_shop->db().conn().query(PLAIN_SQL).size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_DialogOpen(benchmark::State& state) {
    // Kept outside both callbacks, because the opening one sets it and the closing one needs it.
    std::shared_ptr<app::ReorderDialog> d;
    size_t rows = 0;
    time_openings(
        state,
        [&] {
            d = app::ReorderDialog::_reorder_dialog(*g_shop->window);
            // Tk puts off layout and drawing until it is idle, so this brings them into the
            // opening.
            ui::Tk::get().update_idletasks();
            rows = d->items.size();
        },
        [&] { d->close(); });
    state.counters["lines"] = static_cast<double>(rows);
}

const char* const PLAIN = ".plain_reorder";
const std::string PLAIN_TREE = std::string(PLAIN) + ".t";

// Leaves the window open. The caller has to destroy it before the next call, since Tk refuses a
// path already in use; destroying the toplevel takes the tree with it.
void plain_open() {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", PLAIN});
    tk.call({"ttk::treeview", PLAIN_TREE, "-columns", Texts{"chk", "sup", "name", "stock", "min", "qty"},
             "-show", "headings"});
    tk.call({"pack", PLAIN_TREE, "-fill", "both", "-expand", 1});
    int i = 0;
    // The product id serves as the row id, by which the plain tick finds its row. Tk rejects a
    // repeated row id, and the query gives one row per product, the supplier being a subselect.
    for (const Record& r : g_shop->db().conn().query(PLAIN_SQL))
        tk.call({PLAIN_TREE, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                 Texts{"☑", text_of(r["supplier"]), text_of(r["name"]), text_of(r["stock"]), text_of(r["min_stock"]), "1"},
                 "-tags", (i++ % 2) ? Texts{"odd"} : Texts{}});
    tk.update_idletasks();
}

void BM_PlainOpen(benchmark::State& state) {
    time_openings(state, plain_open, [] { ui::Tk::get().call({"destroy", PLAIN}); });
}

void BM_DialogTick(benchmark::State& state) {
    auto d = app::ReorderDialog::_reorder_dialog(*g_shop->window);
    settle();
    // Taken once as a copy, so each toggle hits the same line from the middle of the list.
    const std::string pid = d->items[d->items.size() / 2].pid();
    time_redraws(state, [&] { d->toggle({pid}); });
    d->close();
    settle();
}

void BM_PlainTick(benchmark::State& state) {
    plain_open();
    settle();
    ui::Tk& tk = ui::Tk::get();
    // Looked up before the timed loop; the list must hold at least 10,001 rows.
    const std::string pid = text_of(g_shop->db().conn().query(PLAIN_SQL)[10000]["id"]);
    // Matches the ticked box plain_open draws, so the first pass unticks the row and empties its
    // quantity.
    bool on = true;
    for (auto _ : state) {
        on = !on;
        // Setting the values replaces the whole row, so all six cells are passed though only the
        // box and the quantity change.
        tk.call({PLAIN_TREE, "item", pid, "-values", Texts{on ? "☑" : "☐", "Firma", "Mal", "0", "0", on ? "1" : ""}});
        tk.update_idletasks();
    }
    tk.call({"destroy", PLAIN});
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    // The last list pairs each benchmark with its floor by name, so a renamed entry has to change
    // in both lists.
    return run_window_benchmarks(argc, argv, g_shop, [] { return new Shop(); },
                                 {{"reorder_list_50k", BM_ReorderList},
                                  {"plain_sql_50k", BM_PlainSql},
                                  {"dialog_open_50k", BM_DialogOpen},
                                  {"plain_tk_open_50k", BM_PlainOpen},
                                  {"dialog_tick", BM_DialogTick, benchmark::kMicrosecond},
                                  {"plain_tk_tick", BM_PlainTick, benchmark::kMicrosecond}},
                                 {{"reorder_list_50k", "plain_sql_50k"},
                                  {"dialog_open_50k", "plain_tk_open_50k"},
                                  {"dialog_tick", "plain_tk_tick"}});
}
