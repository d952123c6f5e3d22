// Loading 2,000 suppliers with their opening debts from a two-column .xlsx (written by
// libxlsxwriter, amounts in both separator styles) through import_supplier_debts on a fresh
// store file, beside the floor of the same 2,000 suppliers and opening-debt receipts written
// by plain SQL inserts in one transaction. Each figure is printed beside its floor at the end.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_run.h"
#include "bench_store.h"
#include "store/clock.h"
#include "store/data_store.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int SUPPLIERS = 2000;

std::string name_of(int i) { return "Firma " + std::to_string(i) + " MMC"; }
double debt_of(int i) { return 100 + i % 997 + (i % 100) / 100.0; }

// "1 234,56" and "1,234.56" by turns, as two accounting programs write them.
std::string amount_text(int i) {
    const long cents = static_cast<long>(debt_of(i) * 100 + 0.5);
    const std::string whole = std::to_string(cents / 100), frac = std::to_string(100 + cents % 100).substr(1);
    const bool comma_style = i % 2 == 0;
    std::string grouped = whole.size() > 3 ? whole.substr(0, whole.size() - 3) + (comma_style ? " " : ",") +
                                                 whole.substr(whole.size() - 3)
                                           : whole;
    return grouped + (comma_style ? "," : ".") + frac;
}

struct Shop {
    fs::path dir;
    std::string sheet;
    std::unique_ptr<DataStore> store;
    Shop() {
        dir = bench::fresh_data_dir("debt_bench");
        store = bench::open_market_store(dir);
        store->set_actor("admin1", "Aysel Quliyeva");
        sheet = (dir / "borclar.xlsx").string();
        lxw_workbook* wb = workbook_new(sheet.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Borclar");
        worksheet_write_string(ws, 0, 0, "Firma", nullptr);
        worksheet_write_string(ws, 0, 1, "Borc", nullptr);
        for (int i = 0; i < SUPPLIERS; ++i) {
            worksheet_write_string(ws, static_cast<lxw_row_t>(i + 1), 0, name_of(i).c_str(), nullptr);
            worksheet_write_string(ws, static_cast<lxw_row_t>(i + 1), 1, amount_text(i).c_str(), nullptr);
        }
        workbook_close(wb);
    }
    ~Shop() {
        store.reset();
        fs::remove_all(dir);
    }
    void clear() {
        store->conn().transaction([&] {
            store->conn().run("DELETE FROM receipts");
            store->conn().run("DELETE FROM suppliers");
            store->conn().run("DELETE FROM audit_log");
        });
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void BM_ImportSupplierDebts(benchmark::State& state) {
    Shop& s = shop();
    for (auto _ : state) {
        state.PauseTiming();
        s.clear();
        state.ResumeTiming();
        const Record r = s.store->import_supplier_debts(s.sheet, "", "", true);
        if (r["loaded"].size() != SUPPLIERS) state.SkipWithError("rows lost");
    }
}
BENCHMARK(BM_ImportSupplierDebts)->Unit(benchmark::kMillisecond);

// The floor: the same suppliers and opening-debt receipts inserted by plain SQL.
void BM_FloorPlainInserts(benchmark::State& state) {
    Shop& s = shop();
    Database& db = s.store->conn();
    for (auto _ : state) {
        state.PauseTiming();
        s.clear();
        state.ResumeTiming();
        db.transaction([&] {
            for (int i = 0; i < SUPPLIERS; ++i) {
                const std::string id = uid(), at = iso_micro(now());
                db.run("INSERT INTO suppliers(id, name, created_at) VALUES (?, ?, ?)", {id, name_of(i), at});
                db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, total, "
                       "user, username) VALUES (?, ?, ?, ?, 0, 'İLKİN-BORC', ?, ?, ?)",
                       {uid(), at, name_of(i), id, debt_of(i), "Aysel Quliyeva", "admin1"});
            }
        });
    }
}
BENCHMARK(BM_FloorPlainInserts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    shop();  // the store and the sheet are made before any clock runs
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"BM_ImportSupplierDebts", "BM_FloorPlainInserts"}});
}
