// The technician page's tools over a shop of 50,000 goods and 200,000 sales (600,000 lines):
// the record counts of its facts card beside the same counts by plain SQL; and emptying the
// sales with the backup the wipe takes first, beside plain DELETEs of the same tables and a
// plain copy of the database file, with the backup and the wipe also timed alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/screens/service/data_wipe.h"
#include "bench_run.h"
#include "shop_catalogue.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int SALES = 200000;

const char* const COUNTS_SQL =
    "SELECT (SELECT COUNT(*) FROM sales), (SELECT COUNT(*) FROM receipts), "
    "(SELECT COUNT(*) FROM stock_docs), (SELECT COUNT(*) FROM customers), "
    "(SELECT COUNT(*) FROM supplier_payments), (SELECT COUNT(*) FROM suppliers), "
    "(SELECT COUNT(*) FROM products), "
    "(SELECT COUNT(*) FROM products WHERE stock <> 0 OR wh_stock <> 0), "
    "(SELECT COUNT(*) FROM shifts), (SELECT COUNT(*) FROM expenses), (SELECT COUNT(*) FROM users)";

const char* const PLAIN_WIPE_SQL =
    "BEGIN; DELETE FROM sale_items; DELETE FROM sales; DELETE FROM shifts; "
    "DELETE FROM gift_card_moves; UPDATE gift_cards SET status = 'new', balance = 0, sold_at = NULL, "
    "sold_shift_id = NULL, sold_method = NULL, sold_by = NULL, customer_id = NULL, "
    "customer_name = '', customer_phone = '', expires = '' WHERE status <> 'void'; COMMIT;";

struct ShopOfSales : bench::ShopCatalogue {
    ShopOfSales() : ShopCatalogue("service_tools_bench", PRODUCTS, 100, 0, 5.0) { fill(); }
    // Writes the sales unless they are there already.
    void fill() {
        if (store->conn().scalar("SELECT COUNT(*) FROM sales").get<int64_t>() > 0) return;
        store->conn().transaction([&] {
            for (int i = 0; i < SALES; ++i) {
                const std::string sid = "s" + std::to_string(i);
                store->conn().run(
                    "INSERT INTO sales(id, created_at, total) VALUES (?, '2026-05-01T10:00:00', 7.5)",
                    {sid});
                for (int l = 0; l < 3; ++l)
                    store->conn().run(
                        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
                        "VALUES (?, ?, 'Məhsul', 2.5, 1)",
                        {sid, ids[static_cast<size_t>((i + l) % ids.size())]});
            }
        });
    }
};

ShopOfSales* g_shop = nullptr;

void BM_Counts(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_shop->store->counts());
}

void BM_PlainCounts(benchmark::State& state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_shop->store->conn().handle(), COUNTS_SQL, -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void BM_WipeWithBackup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->fill();
        state.ResumeTiming();
        const app::WipeOutcome out = app::run_wipe(*g_shop->store, {"sales"}, {"Satışlar"});
        if (!out.error.empty()) state.SkipWithError(out.error.c_str());
        state.PauseTiming();
        std::filesystem::remove(out.backup);
        state.ResumeTiming();
    }
}

// The two halves of the wipe, to tell where its time goes: the forced copy alone (made
// through SQLite's backup interface, encrypted as the shop's file is), and the store's wipe
// of the sales alone.
void BM_BackupAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->fill();
        state.ResumeTiming();
        const std::string file = g_shop->store->backup(true);
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
}

void BM_WipeAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shop->fill();
        state.ResumeTiming();
        benchmark::DoNotOptimize(g_shop->store->wipe("sales"));
    }
}

// The floor: the shop's database as a plain file (its tables, indexes, foreign keys and
// rows), copied as a file, then the same tables emptied by plain DELETEs in one transaction.
void BM_PlainDeleteAndCopy(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path master = g_shop->dir / "floor_master.db";
    const fs::path work = g_shop->dir / "floor.db";
    const fs::path copy = g_shop->dir / "floor_copy.db";
    if (!fs::exists(master)) {
        // The shop's own tables, indexes and rows, written out once as a plain file.
        g_shop->fill();
        const std::string sql = "ATTACH DATABASE '" + master.string() +
                                "' AS floor KEY ''; SELECT sqlcipher_export('floor'); DETACH DATABASE floor;";
        sqlite3_exec(g_shop->store->conn().handle(), sql.c_str(), nullptr, nullptr, nullptr);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(master, work, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        fs::copy_file(work, copy, fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(work.string().c_str(), &db);
        sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        sqlite3_exec(db, PLAIN_WIPE_SQL, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new ShopOfSales();
    bench::in_ms("technician_counts", BM_Counts);
    bench::in_ms("plain_counts", BM_PlainCounts);
    bench::in_ms("wipe_sales_with_backup", BM_WipeWithBackup)->Iterations(3);
    bench::in_ms("plain_delete_and_file_copy", BM_PlainDeleteAndCopy)->Iterations(3);
    bench::in_ms("backup_alone", BM_BackupAlone)->Iterations(3);
    bench::in_ms("wipe_alone", BM_WipeAlone)->Iterations(3);
    const bench::MeanReporter& reporter = run.run();
    bench::print_beside_floors(reporter,
                               {{"technician_counts", "plain_counts"},
                                {"wipe_sales_with_backup", "plain_delete_and_file_copy"}},
                               "plain SQL and a plain file copy");
    delete g_shop;
    return 0;
}
