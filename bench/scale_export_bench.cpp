// The label scales' side of a shop of 50,000 goods of which 5,000 are weighed with PLUs: the
// scale item list, each export file (Rongta text, CSV, XLSX) and the next free PLU, each
// beside its floor in the same run: the same rows read by one plain SQL query (and, for the
// files, written as plain lines), and one SELECT of every PLU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_store.h"
#include "store/data_store.h"
#include "store/scale_barcodes.h"
#include "store/scale_items.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int WEIGHED_EVERY = 10;  // 5,000 weighed goods

struct ScaleShop {
    fs::path dir;
    std::unique_ptr<DataStore> store;
    ScaleShop() {
        dir = bench::fresh_data_dir("scale_export_bench");
        store = bench::open_market_store(dir);
        set_scale_format("22", 5);
        store->conn().transaction([&] {
            for (int i = 0; i < PRODUCTS; ++i) {
                const bool weighed = i % WEIGHED_EVERY == 0;
                char plu[16];
                std::snprintf(plu, sizeof plu, "%05d", i / WEIGHED_EVERY + 1);
                store->conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, plu, weighed, type) "
                    "VALUES (?,?,?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul şəkər " + std::to_string(i), "Kateqoriya", 1.5 + i % 100, 1.0, 5,
                     std::to_string(4760000000000LL + i), weighed ? std::string(plu) : std::string(),
                     weighed ? 1 : 0});
            }
        });
        store->reload_products();
    }
    ~ScaleShop() {
        store.reset();
        fs::remove_all(dir);
    }
    std::string file(const char* name) const { return (dir / name).string(); }
};

ScaleShop& shop() {
    static ScaleShop s;
    return s;
}

void BM_ScaleItems(benchmark::State& state) {
    DataStore& store = *shop().store;  // the shop is made before the clock runs
    for (auto _ : state) benchmark::DoNotOptimize(store.scale_items());
}
BENCHMARK(BM_ScaleItems)->Unit(benchmark::kMillisecond);

void export_as(benchmark::State& state, const char* file, const char* brand) {
    ScaleShop& s = shop();
    for (auto _ : state) benchmark::DoNotOptimize(s.store->export_scale_file(s.file(file), brand));
}

void BM_ExportRongta(benchmark::State& state) { export_as(state, "plu.txt", "rongta"); }
BENCHMARK(BM_ExportRongta)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) { export_as(state, "plu.csv", "cas"); }
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportXlsx(benchmark::State& state) { export_as(state, "plu.xlsx", "generic"); }
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

void BM_NextPlu(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shop().store->next_plu());
}
BENCHMARK(BM_NextPlu)->Unit(benchmark::kMillisecond);

// The floor of the list: the weighed goods' rows by one plain query in PLU order.
void BM_FloorSqlWeighedRows(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(shop().store->conn().query(
            "SELECT plu, barcode, name, price FROM products WHERE weighed = 1 AND plu <> '' AND archived = 0 "
            "ORDER BY plu"));
}
BENCHMARK(BM_FloorSqlWeighedRows)->Unit(benchmark::kMillisecond);

// The floor of a file: the same query written as plain lines.
void BM_FloorSqlRowsToLines(benchmark::State& state) {
    ScaleShop& s = shop();
    for (auto _ : state) {
        std::ofstream out(s.file("floor.txt"), std::ios::binary);
        for (const Record& r : s.store->conn().query(
                 "SELECT plu, barcode, name, price FROM products WHERE weighed = 1 AND plu <> '' AND archived = 0 "
                 "ORDER BY plu"))
            out << text_of(r["plu"]) << ',' << text_of(r["name"]) << ',' << text_of(r["price"]) << "\r\n";
    }
}
BENCHMARK(BM_FloorSqlRowsToLines)->Unit(benchmark::kMillisecond);

// The floor of the next PLU: one SELECT of every PLU.
void BM_FloorSqlSelectPlus(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            shop().store->conn().query("SELECT plu FROM products WHERE plu IS NOT NULL AND plu <> ''"));
}
BENCHMARK(BM_FloorSqlSelectPlus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
