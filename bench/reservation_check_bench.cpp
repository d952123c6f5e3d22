// The till's reserved stock check with 2,000 open reservations (on 500 of 50,000 goods, four
// each, none eaten into by the scan), in the real window beside its floors in the same run:
//  - one scan's check with the reservation map cached (what nearly every scan costs) beside
//    the plain SQL read of that product's open reservations;
//  - the check right after the map is read anew (the first scan after the cache time, or
//    after a reservation screen) beside the plain SQL read of every open reservation.
// No warning opens: the scanned quantity fits beside what the reservations hold.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>

#include "app/main_window.h"
#include "app/screens/pos/sale_till.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int RESERVED_GOODS = 500;
constexpr int PER_PRODUCT = 4;  // 2,000 open reservations

Texts g_ids;

void fill_shop(DataStore& store) {
    g_ids = fill_bench_goods(store, PRODUCTS, 1000);
    const std::string until = iso_text(add_days(local_today(), 5));
    store.conn().transaction([&] {
        for (int p = 0; p < RESERVED_GOODS; ++p)
            for (int k = 0; k < PER_PRODUCT; ++k)
                store.conn().run(
                    "INSERT INTO reservations(id, created_at, product_id, product_name, qty, customer_name, "
                    "deposit, deposit_method, until, status) VALUES (?,?,?,?,?,?,?,?,?, 'active')",
                    {"r" + std::to_string(p) + "-" + std::to_string(k), "2026-01-01T10:00:00", g_ids[p * 100],
                     "Məhsul " + std::to_string(p * 100), 2, "Müştəri " + std::to_string(k), 5, "Nəğd", until});
    });
}

struct Shop {
    RetailBenchWindow win{"reservation_check_bench", fill_shop};
};
Shop* g_shop = nullptr;

app::SaleTill& till() {
    static bool shown = false;
    if (!shown) {
        g_shop->win.window->_navigate("pos");
        ui::Tk::get().update();
        shown = true;
    }
    return dynamic_cast<app::SaleTill&>(g_shop->win.window->till());
}

// The scanned product: one of the reserved goods, in the middle of the list.
Record scanned() { return *g_shop->win.db().product_by_id(g_ids[250 * 100]); }

void BM_CheckCached(benchmark::State& state) {
    app::SaleTill& t = till();
    const Record p = scanned();
    t._res_map(true);
    for (auto _ : state) {
        // Within the cache time: the map the last read kept.
        const auto answer = t._res_check(p, 1);
        benchmark::DoNotOptimize(answer);
    }
}

void BM_PlainProductRead(benchmark::State& state) {
    Database& db = g_shop->win.db().conn();
    const std::string pid = text_of(member(scanned(), "id"));
    const std::string today = iso_date(now());
    for (auto _ : state) {
        const Records rows = db.query(
            "SELECT id, qty FROM reservations WHERE product_id = ? AND status = 'active' AND until >= ? "
            "ORDER BY created_at, rowid",
            {pid, today});
        benchmark::DoNotOptimize(rows);
    }
}

void BM_CheckFresh(benchmark::State& state) {
    app::SaleTill& t = till();
    const Record p = scanned();
    for (auto _ : state) {
        t._res_map(true);
        const auto answer = t._res_check(p, 1);
        benchmark::DoNotOptimize(answer);
    }
}

void BM_PlainAllRead(benchmark::State& state) {
    Database& db = g_shop->win.db().conn();
    const std::string today = iso_date(now());
    for (auto _ : state) {
        const Records rows = db.query(
            "SELECT * FROM reservations WHERE status = 'active' AND until >= ? ORDER BY created_at, rowid", {today});
        benchmark::DoNotOptimize(rows);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Shop>(
        argc, argv, g_shop, [] { return new Shop(); },
        {{"res_check_scan_cached", BM_CheckCached, benchmark::kMicrosecond},
         {"plain_sql_product_reservations", BM_PlainProductRead, benchmark::kMicrosecond},
         {"res_check_after_fresh_read_2000", BM_CheckFresh, benchmark::kMicrosecond},
         {"plain_sql_all_open_reservations", BM_PlainAllRead, benchmark::kMicrosecond}},
        {{"res_check_scan_cached", "plain_sql_product_reservations"},
         {"res_check_after_fresh_read_2000", "plain_sql_all_open_reservations"}});
}
