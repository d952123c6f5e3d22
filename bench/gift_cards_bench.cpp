// The gift cards screen over 20,000 cards (unsold, sold, used and void, each with a sale
// move): its refresh with every card listed (the store's 2,000 newest) and with a search for
// one buyer's phone, each in the real window beside its floor: the same rows and totals read
// by plain SQL on the store's own database and put into a plain ttk::treeview, in the same
// run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/screens/gift_cards/gift_cards_screen.h"
#include "mean_reporter.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int CARDS = 20000;
const char* const STATUSES[] = {"new", "sold", "sold", "used", "void"};

void fill_shop(DataStore& store) {
    Database& db = store.conn();
    store.set_meta("gift_cards", "1");
    db.transaction([&] {
        for (int i = 0; i < CARDS; ++i) {
            const std::string status = STATUSES[i % 5];
            const bool sold = status != "new";
            char code[16], phone[16], day[32];
            std::snprintf(code, sizeof code, "M50%08d", i);
            std::snprintf(phone, sizeof phone, "050%07d", i);
            std::snprintf(day, sizeof day, "2025-%02d-%02dT10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
            db.run("INSERT INTO gift_cards(code, nominal, balance, status, created_at, sold_at, sold_method, "
                   "customer_name, customer_phone, expires) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   {code, 50, status == "sold" ? 30.0 : 0.0, status, "2025-01-01T09:00:00",
                    sold ? Record(day) : Record(nullptr), sold ? "Nəğd" : "", sold ? "Müştəri " + std::to_string(i) : "",
                    sold ? phone : "", sold ? "2026-06-30" : ""});
            if (sold)
                db.run("INSERT INTO gift_card_moves(id, code, created_at, kind, amount, method) VALUES (?,?,?,?,?,?)",
                       {"gm" + std::to_string(i), code, day, "sell", 50, "Nəğd"});
        }
    });
}

struct Shop {
    RetailBenchWindow win{"gift_cards_bench", fill_shop};
};
Shop* g_shop = nullptr;
app::MainWindow& window() { return *g_shop->win.window; }
DataStore& db() { return g_shop->win.db(); }

app::GiftCardsScreen& gift_screen() { return g_shop->win.show<app::GiftCardsScreen>("gift_cards"); }

// ----- The floor: plain SQL into a plain tree view -----

void plain_fill(PlainListWindow& plain, const std::string& like) {
    std::string where = "1 = 1";
    Params params;
    if (!like.empty()) {
        where = "(code LIKE ? OR customer_name LIKE ? OR customer_phone LIKE ?)";
        params = {"%" + like + "%", "%" + like + "%", "%" + like + "%"};
    }
    const Records rows = db().conn().query(
        "SELECT code, nominal, balance, status, sold_at, sold_method, customer_name, customer_phone, expires "
        "FROM gift_cards WHERE " + where + " ORDER BY COALESCE(sold_at, created_at) DESC LIMIT 2000",
        params);
    db().conn().query_one(
        "SELECT SUM(status = 'new'), SUM(status IN ('sold','used')), SUM(CASE WHEN status IN ('sold','used') "
        "THEN nominal END), SUM(CASE WHEN status = 'sold' THEN balance END) FROM gift_cards");
    ui::Tk& tk = ui::Tk::get();
    plain.clear();
    for (const Record& r : rows)
        tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["code"]), "-values",
                 text_of(r["code"]) + " " + text_of(r["nominal"]) + " " + text_of(r["balance"]) + " " +
                     text_of(r["status"]) + " " + text_of(r["sold_at"]) + " " + text_of(r["customer_name"]) + " " +
                     text_of(r["customer_phone"]) + " " + text_of(r["expires"])});
    tk.update_idletasks();
}

const std::string PLAIN_COLUMNS = "c n b s d m cu ph u e";

void BM_Refresh(benchmark::State& state) {
    app::GiftCardsScreen& screen = gift_screen();
    time_redraws(state, [&screen] { screen._gift_refresh(); });
    state.counters["rows"] = static_cast<double>(screen.actions->_gift_rows.size());
}

void BM_PlainRefresh(benchmark::State& state) {
    PlainListWindow plain(window(), PLAIN_COLUMNS, 1);
    for (auto _ : state) plain_fill(plain, "");
}

void BM_SearchRefresh(benchmark::State& state) {
    app::GiftCardsScreen& screen = gift_screen();
    screen.gift_q->insert("0", "0500012");
    time_redraws(state, [&screen] { screen._gift_refresh(); });
    screen.gift_q->erase("0");
}

void BM_PlainSearch(benchmark::State& state) {
    PlainListWindow plain(window(), PLAIN_COLUMNS, 1);
    for (auto _ : state) plain_fill(plain, "0500012");
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"gift_refresh_20000", BM_Refresh},
         {"plain_sql_tree_refresh", BM_PlainRefresh},
         {"gift_search_refresh", BM_SearchRefresh},
         {"plain_sql_tree_search", BM_PlainSearch}},
        {{"gift_refresh_20000", "plain_sql_tree_refresh"}, {"gift_search_refresh", "plain_sql_tree_search"}});
}
