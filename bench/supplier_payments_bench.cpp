// The payments window of one supplier with 2,000 separate payments and 400 receipts paid
// with their goods, among 50 suppliers with 10,000 payments in all: the window's two store
// reads, and its whole fill in the real window (the reads, the rows sorted, the table
// refilled and the footer), each beside its floor: the same two lists read by plain SQL on
// the store's own database in the same run, and for the fill also beside those reads with the
// same rows put into the table by the table kit's fill. Opening the window (built, filled, placed)
// is measured as well.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/screens/suppliers/payment_rows.h"
#include "app/screens/suppliers/supplier_payments_window.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store_sql_pairs.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SUPPLIERS = 50;
constexpr int OWN_PAYMENTS = 2000;
constexpr int OTHER_PAYMENTS = 8000;
constexpr int OWN_RECEIPTS = 400;
const char* const SID = "s0";
const char* const METHODS[] = {"Nəğd", "Kart", "Köçürmə"};

// Suppliers, payments and receipts written straight into the tables in one transaction,
// a year of them up to now.
void fill_payments(DataStore& store) {
    const TimePoint end = now();
    Database& db = store.conn();
    auto at = [&](int i, int of) {
        return iso_micro(end - std::chrono::minutes(525600L * i / of + 1));
    };
    db.transaction([&] {
        for (int s = 0; s < SUPPLIERS; ++s)
            db.run("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, ?)",
                   {"s" + std::to_string(s), "Firma " + std::to_string(s), iso_seconds(end)});
        auto pay = [&](const std::string& sid, int i, int of) {
            db.run(
                "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, note, "
                "receipt_id, "
                "user, username) VALUES (?,?,?,?,?,?,?,?,?)",
                {uid(), sid, at(i, of), 10.0 + i % 500, METHODS[i % 3],
                 i % 4 ? std::string() : "qeyd " + std::to_string(i),
                 i % 5 ? Record() : Record("rc" + std::to_string(i)), "Aysel Quliyeva", "admin1"});
        };
        for (int i = 0; i < OWN_PAYMENTS; ++i) pay(SID, i, OWN_PAYMENTS);
        for (int i = 0; i < OTHER_PAYMENTS; ++i)
            pay("s" + std::to_string(1 + i % (SUPPLIERS - 1)), i, OTHER_PAYMENTS);
        for (int i = 0; i < OWN_RECEIPTS; ++i) {
            const double total = 100.0 + i % 900;
            db.run(
                "INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, "
                "total, user, "
                "username) VALUES (?,?,?,?,?,?,?,?,?)",
                {uid(), at(i, OWN_RECEIPTS), "Firma 0", SID, i % 50 ? total / 2 : total * 5,
                 "Q-" + std::to_string(i), total, "Aysel Quliyeva", "admin1"});
        }
    });
}

RetailBenchWindow* g_shop = nullptr;
DataStore& db() { return g_shop->db(); }

struct Case {
    const char* name;
};
const std::vector<Case> CASES = {{"supplier_2000_payments"}};

void BM_Store(benchmark::State& state, const Case&) {
    size_t rows = 0;
    for (auto _ : state) {
        const Records payments = db().list_supplier_payments(
            SID, nullptr, nullptr, static_cast<int64_t>(app::PAYMENTS_SHOWN + 1));
        const Records receipts = db().receipt_payments(SID);
        rows = payments.size() + receipts.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The same two lists by the plainest statements; the count of rows read.
size_t plain_reads() {
    const Records payments = db().conn().query(
        "SELECT p.*, s.name AS supplier FROM supplier_payments p "
        "JOIN suppliers s ON s.id = p.supplier_id "
        "WHERE p.supplier_id = ? ORDER BY p.created_at DESC LIMIT 2001",
        {SID});
    const Records receipts = db().conn().query(
        "SELECT id, created_at, invoice_no, paid, total, user FROM receipts "
        "WHERE supplier_id = ? AND status = 'completed' AND paid <> 0 ORDER BY created_at DESC",
        {SID});
    return payments.size() + receipts.size();
}

// The floor of the store's reads.
void BM_Sql(benchmark::State& state, const Case&) {
    size_t rows = 0;
    for (auto _ : state) rows = plain_reads();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_WindowFill(benchmark::State& state) {
    auto w = app::SupplierPaymentsWindow::open(*g_shop->window, SID);
    ui::Tk::get().update();
    time_redraws(state, [&] { w->fill(); });
    state.counters["rows"] = static_cast<double>(w->tree->items().size());
    w->close();
    ui::Tk::get().update();
}

// The window's floor: the two plain queries and the same rows, made once beforehand, put
// into the same table by the table kit's fill.
void BM_SqlAndTreeFill(benchmark::State& state) {
    auto w = app::SupplierPaymentsWindow::open(*g_shop->window, SID);
    ui::Tk::get().update();
    const app::PaymentList list =
        app::payment_list(db().list_supplier_payments(
                              SID, nullptr, nullptr, static_cast<int64_t>(app::PAYMENTS_SHOWN + 1)),
                          db().receipt_payments(SID));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_reads());
        app::TableKit::_tree_fill(*w->tree, list.rows);
        ui::Tk::get().update_idletasks();
    }
    w->close();
    ui::Tk::get().update();
}

void BM_WindowOpen(benchmark::State& state) {
    for (auto _ : state) {
        auto w = app::SupplierPaymentsWindow::open(*g_shop->window, SID);
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        w->close();
        ui::Tk::get().update();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = timed_bench_window("supplier_payments_bench", fill_payments,
                                OWN_PAYMENTS + OTHER_PAYMENTS, "payments");
    register_store_and_sql(CASES, BM_Store, BM_Sql);
    in_ms("window_fill", BM_WindowFill);
    in_ms("sql_and_tree_fill", BM_SqlAndTreeFill);
    in_ms("window_open", BM_WindowOpen);
    const MeanReporter& reporter = run.run();
    print_store_and_sql(reporter, CASES, "payments reads");
    const double q = reporter.ms(std::string("sql_") + CASES[0].name);
    const double f = reporter.ms("sql_and_tree_fill");
    for (const char* name : {"window_fill", "window_open"}) {
        const double t = reporter.ms(name);
        if (t > 0 && q > 0 && f > 0)
            std::printf(
                "%-11s %8.2f ms; floor (plain SQL) %8.2f ms: %.2fx; floor (plain SQL and the "
                "table's fill) "
                "%8.2f ms: %.2fx\n",
                name, t, q, t / q, f, t / f);
    }
    delete g_shop;
    return 0;
}
