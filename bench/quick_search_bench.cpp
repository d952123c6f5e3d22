// Quick search in a shop of 50,000 goods, 2,000 suppliers, 20,000 customers and 10,000
// goods receipts (three lines each): one key in the panel of the Ctrl+F popup to the result
// table and the first hit's card drawn (the search as the 120 ms wait runs it), for a name,
// for a scanned code and for a short text that reaches every group, each beside its floor:
// SQL LIKE over the same products on the store's own database, the count of the hits and
// the first eight put into a plain ttk::treeview, in the same run; and the store's reads of
// a search by themselves.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/quick_search/qs_panel.h"
#include "mean_reporter.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int SUPPLIERS = 2000;
constexpr int CUSTOMERS = 20000;
constexpr int RECEIPTS = 10000;

void fill_shop(DataStore& store) {
    const Texts goods = fill_bench_goods(store, PRODUCTS, 12);
    Database& db = store.conn();
    db.transaction([&] {
        for (int i = 0; i < SUPPLIERS; ++i)
            db.run("INSERT INTO suppliers(id, name, phone, created_at) VALUES (?,?,?,?)",
                   {"f" + std::to_string(i), "Firma " + std::to_string(i), "012" + std::to_string(4000000 + i),
                    "2025-01-01T09:00:00"});
        for (int i = 0; i < CUSTOMERS; ++i)
            db.run("INSERT INTO customers(id, name, phone, bonus, created_at, active) VALUES (?,?,?,?,?,1)",
                   {"c" + std::to_string(i), "Müştəri " + std::to_string(i), "050" + std::to_string(1000000 + i),
                    (i % 7) * 1.5, "2025-01-01T09:00:00"});
        for (int i = 0; i < RECEIPTS; ++i) {
            const std::string id = "r" + std::to_string(i);
            const int s = i % SUPPLIERS;
            char at[32];
            std::snprintf(at, sizeof at, "2025-%02d-%02dT10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
            db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, total, status) "
                   "VALUES (?,?,?,?,?,?,?,'completed')",
                   {id, at, "Firma " + std::to_string(s), "f" + std::to_string(s), 0, "Q-" + std::to_string(i), 30.0});
            for (int k = 0; k < 3; ++k) {
                const int g = (i * 3 + k) % PRODUCTS;
                db.run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, total) "
                       "VALUES (?,?,?,?,?,?)",
                       {id, goods[static_cast<size_t>(g)], "Məhsul " + std::to_string(g), 10, 1.0, 10.0});
            }
        }
    });
}

struct Shop {
    RetailBenchWindow win{"quick_search_bench", fill_shop};
    ui::Toplevel* popup = nullptr;
    std::shared_ptr<app::QsState> st;
    Shop() {
        win.window->_navigate("reports");
        popup = win.window->make<ui::Toplevel>();
        popup->geometry("1080x600+40+70");
        st = app::qs_build_panel(*win.window, popup, nullptr, popup);
        ui::Tk::get().update();
    }
};
Shop* g_shop = nullptr;
DataStore& db() { return g_shop->win.db(); }

// The text typed, then the search as the wait after the key runs it: table and card.
void key_to_list_and_card(benchmark::State& state, const std::string& typed) {
    app::QsState& st = *g_shop->st;
    st.qs->entry->erase("0");
    st.qs->entry->insert("0", typed);
    app::qs_keys::run(g_shop->st);  // the panel's first search loads the supplier balances
    settle();
    time_redraws(state, [] { app::qs_keys::run(g_shop->st); });
    state.counters["rows"] = static_cast<double>(st.items.size());
}

// The store's reads of one search and card by themselves (the customers', the receipts' and
// the card's facts; the barcode lookup): what of a key's time the panel does not spend.
void store_reads(benchmark::State& state, const std::string& typed) {
    const Record first = db().products()->front();
    for (auto _ : state) {
        db().find_by_barcode(typed);
        benchmark::DoNotOptimize(db().find_customers(typed, 4));
        benchmark::DoNotOptimize(db().list_receipts(nullptr, nullptr, typed, 30));
        benchmark::DoNotOptimize(db().quick_product_info(field(first, "id")));
    }
}

void BM_NameReads(benchmark::State& state) { store_reads(state, "məhsul 123"); }
void BM_CodeReads(benchmark::State& state) { store_reads(state, "4760000012345"); }

void BM_NameKey(benchmark::State& state) { key_to_list_and_card(state, "məhsul 123"); }
void BM_CodeKey(benchmark::State& state) { key_to_list_and_card(state, "4760000012345"); }
void BM_EveryGroupKey(benchmark::State& state) { key_to_list_and_card(state, "12"); }

// The floor: the products matching by LIKE on name, code or category, counted, the first
// eight by name put into a plain tree view.
void plain_like(benchmark::State& state, const std::string& like) {
    PlainListWindow plain(*g_shop->win.window, "t i", 0);
    ui::Tk& tk = ui::Tk::get();
    const std::string where = " FROM products WHERE lower(name) LIKE ?1 OR barcode LIKE ?1 OR lower(category) LIKE ?1";
    const Params p = {"%" + like + "%"};
    for (auto _ : state) {
        db().conn().scalar("SELECT COUNT(*)" + where, p);
        const Records rows = db().conn().query("SELECT id, name, barcode, stock, unit, price" + where +
                                                   " ORDER BY name LIMIT 8",
                                               p);
        plain.clear();
        for (const Record& r : rows)
            tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                     text_of(r["name"]) + " " + text_of(r["barcode"]) + " stok " + text_of(r["stock"]) + " " +
                         text_of(r["price"])});
        tk.update_idletasks();
    }
}

void BM_PlainName(benchmark::State& state) { plain_like(state, "məhsul 123"); }
void BM_PlainCode(benchmark::State& state) { plain_like(state, "4760000012345"); }
void BM_PlainShort(benchmark::State& state) { plain_like(state, "12"); }

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"key_name_to_list_and_card", BM_NameKey},
         {"plain_sql_like_tree_name", BM_PlainName},
         {"key_code_to_list_and_card", BM_CodeKey},
         {"plain_sql_like_tree_code", BM_PlainCode},
         {"key_every_group_to_list_and_card", BM_EveryGroupKey},
         {"plain_sql_like_tree_short", BM_PlainShort},
         {"store_reads_name", BM_NameReads},
         {"store_reads_code", BM_CodeReads}},
        {{"key_name_to_list_and_card", "plain_sql_like_tree_name"},
         {"key_code_to_list_and_card", "plain_sql_like_tree_code"},
         {"key_every_group_to_list_and_card", "plain_sql_like_tree_short"}});
}
