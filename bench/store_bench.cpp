// Benchmarks of the store's hot paths with a shop-sized catalogue (50,000 products).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_store.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;

// Fills one database file and closes it; each benchmark then opens a store of its own on `db`. The
// rows go in by plain SQL in a single transaction, because a commit per row would make the filling
// far slower.
struct Catalogue {
    fs::path dir;
    std::string db;
    Catalogue() {
        dir = bench::fresh_data_dir("bench");
        db = (dir / "varokan_market.db").string();
        auto store = open_store("market", db);
        store->conn().transaction([&] {
            for (int i = 0; i < PRODUCTS; ++i) {
                store->conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, type) "
                    "VALUES (?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul " + std::to_string(i) + " şokolad",
                     "Kateqoriya " + std::to_string(i % 40), 1.5 + i % 100, 1.0, i % 17,
                     std::to_string(4760000000000LL + i)});
            }
        });
        store->close();
    }
    // Runs at program exit, since the one instance is the static in catalogue().
    ~Catalogue() { fs::remove_all(dir); }
};

// Built at the first call, which each benchmark makes before its timed loop, so the filling is in
// no measured time.
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// The timed cycle covers opening the file, reaching the product list and closing again.
void BM_OpenStore(benchmark::State& state) {
    Catalogue& c = catalogue();
    for (auto _ : state) {
        auto store = open_store("market", c.db);
        benchmark::DoNotOptimize(store->products()->size());
        store->close();
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_ReloadProducts(benchmark::State& state) {
    Catalogue& c = catalogue();
    auto store = open_store("market", c.db);
    for (auto _ : state) store->reload_products();
    store->close();
}
BENCHMARK(BM_ReloadProducts)->Unit(benchmark::kMillisecond);

void BM_ProductById(benchmark::State& state) {
    Catalogue& c = catalogue();
    auto store = open_store("market", c.db);
    // The ids come from uid(), so one is read from the list: the 25,001st record, asked for in
    // every iteration.
    std::string id = text_of((*store->products())[PRODUCTS / 2]["id"]);
    for (auto _ : state) benchmark::DoNotOptimize(store->product_by_id(id));
    store->close();
}
BENCHMARK(BM_ProductById);

// The query is Cyrillic while the names hold the Latin "şokolad". The count goes to DoNotOptimize
// so that the compiler can't drop the loop.
void BM_SearchWholeList(benchmark::State& state) {
    Catalogue& c = catalogue();
    auto store = open_store("market", c.db);
    auto list = store->products();
    for (auto _ : state) {
        int hits = 0;
        for (const Record& p : *list)
            hits += nmatch("шоколад", p["name"].get_ref<const std::string&>());
        benchmark::DoNotOptimize(hits);
    }
    store->close();
}
BENCHMARK(BM_SearchWholeList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
