// The customers of a busy shop: 20,000 customers and 200,000 sales (2,000 of them credit sales
// of one customer). Opening "Müştərilər", a search refresh on it, one key typed into the till's
// customer picker and the debt ledger of the customer with 2,000 credit sales, each in the
// real window beside its floor: the same rows read by plain SQL on the store's own database
// and put into a plain ttk::treeview, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/customers/customers_screen.h"
#include "app/screens/customers/debt_ledger_window.h"
#include "app/screens/pos/customer_picker.h"
#include "app/screens/pos/sale_till.h"
#include "mean_reporter.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int CUSTOMERS = 20000;
// Sale i goes to LEDGER_CID while i is below LEDGER_SALES and to one of the other customers after
// that, so the ledger's sales are part of this count and not added to it.
constexpr int SALES = 200000;
constexpr int LEDGER_SALES = 2000;
const char* const LEDGER_CID = "c0";
// Surnames repeat every five customers, so this text is found in the names numbered 120, 125, 1200
// to 1295 and 12000 to 12995 in steps of five: 222 rows, well under the floor query's limit of
// 1000.
const char* const SEARCHED = "Əliyev 12";

void fill_shop(DataStore& store) {
    Database& db = store.conn();
    const char* const surnames[] = {"Əliyev", "Məmmədova", "Həsənov", "Quliyeva", "Babayev"};
    // One transaction holds all the inserts; otherwise each of the 220,000 rows would be committed
    // by itself and the filling would take far longer.
    db.transaction([&] {
        for (int i = 0; i < CUSTOMERS; ++i) {
            char phone[16];
            std::snprintf(phone, sizeof phone, "050%07d", i);
            db.run("INSERT INTO customers(id, name, phone, bonus, created_at, active) VALUES (?,?,?,?,?,1)",
                   {"c" + std::to_string(i), std::string(surnames[i % 5]) + " " + std::to_string(i), phone,
                    (i % 7) * 1.5, "2025-01-01T09:00:00"});
        }
        // The clock is read once, so the sales stand exactly one minute apart and created_at rises
        // with i: sale 0 is 200,000 minutes old, the last one a minute old. The ledger customer's
        // sales are therefore the oldest.
        const TimePoint end = now();
        for (int i = 0; i < SALES; ++i) {
            const bool ledger = i < LEDGER_SALES;
            // The remainder runs from 0 to 19,998, so the others get c1 to c19999 and never c0:
            // sale 2000 goes to c2001, sale 19,999 to c1.
            const std::string cid = ledger ? LEDGER_CID : "c" + std::to_string(1 + i % (CUSTOMERS - 1));
            const double total = 5 + i % 40;
            // A ledger sale is wholly on credit. Of the rest every 25th is half credit: sale 2025
            // has a total of 30, so 15 is credit and 15 cash. The two parts add up to the total in
            // each row.
            const double credit = ledger ? total : (i % 25 == 0 ? total / 2 : 0);
            db.run("INSERT INTO sales(id, created_at, total, payment_method, cashier, status, customer_id, "
                   "credit_part, cash_part) VALUES (?,?,?,?,?,?,?,?,?)",
                   {"s" + std::to_string(i), iso_micro(end - std::chrono::minutes(SALES - i)), total,
                    credit > 0 ? "Nisyə" : "Nəğd", "Leyla", "completed", cid, credit, total - credit});
        }
    });
}

struct Shop {
    RetailBenchWindow win{"customers_bench", fill_shop};
};
// window() and db() dereference this without a check, so they may be called only once the shop has
// been made.
Shop* g_shop = nullptr;
app::MainWindow& window() { return *g_shop->win.window; }
DataStore& db() { return g_shop->win.db(); }

app::CustomersScreen& customers() { return g_shop->win.show<app::CustomersScreen>("customers"); }

// ----- The floors: plain SQL into a plain tree view -----

const std::string PLAIN_COLUMNS = "n ws ph b d lim c";

// Clears the tree before inserting, because ttk::treeview refuses an -id that it already holds.
// The -values text is read as a Tcl list, so spaces part the cells: a name such as "Babayev 4"
// takes two of them and the phone the third.
void plain_fill(PlainListWindow& plain, const Records& rows) {
    ui::Tk& tk = ui::Tk::get();
    plain.clear();
    for (const Record& r : rows)
        tk.call({plain.tree, "insert", "", "end", "-id", text_of(r["id"]), "-values",
                 text_of(r["name"]) + " " + text_of(r["phone"]) + " " + text_of(r["bonus"]) + " " +
                     text_of(r["debt"])});
    // Tk draws when idle; without this call the drawing would fall outside the measured round.
    tk.update_idletasks();
}

// Both queries share one condition and its parameters, so they cover the same customers. An empty
// text adds no condition and leaves the parameters empty.
Records plain_list(const std::string& like) {
    std::string where = "c.active = 1";
    Params params;
    if (!like.empty()) {
        where += " AND (lower(c.name) LIKE ? OR c.phone LIKE ?)";
        params = {"%" + like + "%", "%" + like + "%"};
    }
    const std::string sql = "SELECT c.id, c.name, c.phone, c.bonus, " + DataStore::CDEBT +
                            " FROM customers c WHERE " + where + " ORDER BY c.name LIMIT 1000";
    // The result is dropped: the query is run for its time, and it counts all the matches, where
    // the list stops at 1000.
    db().conn().query_one("SELECT COUNT(*), SUM(bonus) FROM customers c WHERE " + where, params);
    return db().conn().query(sql, params);
}

void BM_OpenCustomers(benchmark::State& state) {
    // Brings the screen up once before the timing starts.
    customers();
    time_redraws(state, [] { customers().show_customers(); });
}

void BM_PlainOpen(benchmark::State& state) {
    PlainListWindow plain(window(), PLAIN_COLUMNS, 1);
    for (auto _ : state) plain_fill(plain, plain_list(""));
}

// The store's read of the opening alone, beside the plain SQL read of the same rows.
void BM_OverviewRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db().customers_overview("", false).size());
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plain_list("").size());
}

void BM_SearchRefresh(benchmark::State& state) {
    app::CustomersScreen& screen = customers();
    // The text goes in before the timing and the refresh is called directly, so typing is not
    // measured.
    screen.cust_search->insert("0", SEARCHED);
    time_redraws(state, [&screen] { screen._customers_refresh(); });
}

void BM_PlainSearch(benchmark::State& state) {
    PlainListWindow plain(window(), PLAIN_COLUMNS, 1);
    // The text is in lower case already, because plain_list compares it with lower(c.name).
    for (auto _ : state) plain_fill(plain, plain_list("əliyev 12"));
}

// One key in the till's picker: the list for the text typed so far, as the key release fills it.
void BM_PickerKey(benchmark::State& state) {
    window()._navigate("pos");
    ui::Tk::get().update();
    // The cast to a reference throws std::bad_cast if the till is of another type, so a wrong
    // window stops the run here.
    auto& till = dynamic_cast<app::SaleTill&>(window().till());
    till._open_customer_dialog([](const Record&) {}, "Müştəri", {});
    app::CustomerPicker& picker = *till._cust_picker;
    picker.search->insert("0", "Məmmədova 1");
    time_redraws(state, [&picker] { picker.fill(); });
    // Read before cancel(), after which the picker is no longer used.
    state.counters["rows"] = static_cast<double>(picker.rows.size());
    picker.cancel();
}

// Far more than 30 names match, 2,223 of them, so the database has to sort them all before LIMIT
// cuts the list.
void BM_PlainPickerKey(benchmark::State& state) {
    PlainListWindow plain(window(), PLAIN_COLUMNS, 0);
    for (auto _ : state)
        plain_fill(plain, db().conn().query("SELECT c.id, c.name, c.phone, c.bonus, " + DataStore::CDEBT +
                                                " FROM customers c WHERE c.active = 1 AND lower(c.name) LIKE ? "
                                                "ORDER BY c.name LIMIT 30",
                                            {"%məmmədova 1%"}));
}

// The ledger window of the customer with 2,000 credit sales: read, built, filled and placed.
void BM_Ledger(benchmark::State& state) {
    // Shared by the two functions below: the first puts the opened window here, the second
    // destroys it and lets go of it before the next opening.
    std::shared_ptr<app::DebtLedgerWindow> w;
    time_openings(
        state,
        [&w] {
            w = app::DebtLedgerWindow::open(window(), Record{{"id", LEDGER_CID}});
            // Makes Tk finish the pending layout and drawing within the opening.
            ui::Tk::get().update_idletasks();
        },
        [&w] {
            if (w && w->win) w->win->destroy();
            w.reset();
        });
}

void BM_PlainLedger(benchmark::State& state) {
    PlainListWindow plain(window(), "t n d c b u", 2);
    ui::Tk& tk = ui::Tk::get();
    for (auto _ : state) {
        db().conn().query_one("SELECT c.*, " + DataStore::CDEBT + " FROM customers c WHERE c.id = ?", {LEDGER_CID});
        const Records sales = db().conn().query(
            "SELECT id, created_at, total, credit_part, cashier FROM sales WHERE customer_id = ? AND "
            "status = 'completed' AND credit_part > 0 ORDER BY created_at",
            {LEDGER_CID});
        // fill_shop writes no payments, so this finds nothing, but the query's time still belongs
        // to the floor.
        db().conn().query("SELECT * FROM customer_payments WHERE customer_id = ?", {LEDGER_CID});
        plain.clear();
        double balance = 0;
        for (const Record& s : sales) {
            // The running balance relies on the query's order by created_at. The first totals are
            // 5, 6 and 7, which gives 5, 11 and 18; after all 2,000 sales it stands at 49,000.
            balance += s["credit_part"].get<double>();
            tk.call({plain.tree, "insert", "", "end", "-id", text_of(s["id"]), "-values",
                     text_of(s["created_at"]) + " Çek " + text_of(s["credit_part"]) + " " + std::to_string(balance)});
        }
        tk.update_idletasks();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The first list names the benchmarks, the second pairs each measured one with its floor; a
    // name in a pair has to be spelled as in the first list.
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"open_customers_20000", BM_OpenCustomers},
         {"plain_sql_tree_open", BM_PlainOpen},
         {"overview_read", BM_OverviewRead},
         {"plain_sql_read", BM_PlainRead},
         {"search_refresh", BM_SearchRefresh},
         {"plain_sql_tree_search", BM_PlainSearch},
         {"picker_key", BM_PickerKey},
         {"plain_sql_tree_picker_key", BM_PlainPickerKey},
         {"ledger_2000_credit_sales", BM_Ledger},
         {"plain_sql_tree_ledger", BM_PlainLedger}},
        {{"open_customers_20000", "plain_sql_tree_open"},
         {"overview_read", "plain_sql_read"},
         {"search_refresh", "plain_sql_tree_search"},
         {"picker_key", "plain_sql_tree_picker_key"},
         {"ledger_2000_credit_sales", "plain_sql_tree_ledger"}});
}
