// Turning a scanned code into a product among 50,000 goods: the store's code tables (a
// barcode, an additional barcode, a weight barcode, a code nobody has), building the tables
// after the list changed, beside the same lookup by one plain SQL query on the same rows
// and a walk of the whole list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "store/barcode_rules.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/product_codes.h"
#include "store/scale_barcodes.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int WEIGHED_EVERY = 50;  // every 50th product is weighed, with a short scale code
constexpr int CODES = 1024;        // the codes the loops go round

std::string barcode_of(int i) { return std::to_string(4760000000000LL + i); }
std::string alt_of(int i) { return std::to_string(2900000000000LL + i); }

struct Shop {
    fs::path dir;
    std::unique_ptr<DataStore> store;
    std::vector<std::string> mains, alts, weights, unknown, scale_codes;
    Shop() {
        dir = bench::fresh_data_dir("codes_bench");
        store = bench::open_market_store(dir);
        set_scale_format("22", 5);
        store->conn().transaction([&] {
            for (int i = 0; i < PRODUCTS; ++i) {
                const bool weighed = i % WEIGHED_EVERY == 0;
                store->conn().run(
                    "INSERT INTO products(id, name, category, price, cost, stock, barcode, alt_barcodes, "
                    "weighed, type) VALUES (?,?,?,?,?,?,?,?,?, 'market')",
                    {uid(), "Məhsul " + std::to_string(i), "Kateqoriya " + std::to_string(i % 40),
                     1.5 + i % 100, 1.0, i % 17, weighed ? std::to_string(i / WEIGHED_EVERY + 1) : barcode_of(i),
                     alt_of(i), weighed ? 1 : 0});
            }
        });
        store->reload_products();
        for (int k = 0; k < CODES; ++k) {
            const int i = (k * 7919) % PRODUCTS;
            mains.push_back(barcode_of(i | 1));  // odd: never weighed
            alts.push_back(alt_of(i));
            char w[16];
            std::snprintf(w, sizeof w, "22%05d%05d", (i % (PRODUCTS / WEIGHED_EVERY)) + 1, 1250);
            weights.push_back(std::string(w) + ean13_check_digit(w));
            scale_codes.push_back(std::to_string((i % (PRODUCTS / WEIGHED_EVERY)) + 1));
            unknown.push_back(std::to_string(4890000000000LL + i));
        }
    }
    ~Shop() {
        store.reset();
        fs::remove_all(dir);
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void resolve_round(benchmark::State& state, const std::vector<std::string>& codes) {
    DataStore& st = *shop().store;
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(st.resolve_barcode(codes[k++ % codes.size()]));
}

void BM_ResolveMainBarcode(benchmark::State& state) { resolve_round(state, shop().mains); }
BENCHMARK(BM_ResolveMainBarcode)->Unit(benchmark::kMicrosecond);

void BM_ResolveAdditionalBarcode(benchmark::State& state) { resolve_round(state, shop().alts); }
BENCHMARK(BM_ResolveAdditionalBarcode)->Unit(benchmark::kMicrosecond);

void BM_ResolveWeightBarcode(benchmark::State& state) { resolve_round(state, shop().weights); }
BENCHMARK(BM_ResolveWeightBarcode)->Unit(benchmark::kMicrosecond);

void BM_ResolveUnknownCode(benchmark::State& state) { resolve_round(state, shop().unknown); }
BENCHMARK(BM_ResolveUnknownCode)->Unit(benchmark::kMicrosecond);

// What the first scan after a change of the product list pays once.
void BM_BuildCodeTables(benchmark::State& state) {
    const ProductList list = shop().store->products();
    for (auto _ : state) {
        ProductCodes codes(list);
        benchmark::DoNotOptimize(codes.by_main("x"));
    }
}
BENCHMARK(BM_BuildCodeTables)->Unit(benchmark::kMillisecond);

// What the first scan after a sale pays: the new list's codes compared with the tables'.
void BM_TakeOverListAfterSale(benchmark::State& state) {
    const ProductList list = shop().store->products();
    ProductCodes codes(list);
    Records copy = *list;
    copy[7]["stock"] = 1;
    const ProductList after = std::make_shared<const Records>(std::move(copy));
    for (auto _ : state) benchmark::DoNotOptimize(codes.take_over(after));
}
BENCHMARK(BM_TakeOverListAfterSale)->Unit(benchmark::kMillisecond);

// One plain query a scan, going round the codes.
void sql_round(benchmark::State& state, const char* sql, const std::vector<std::string>& codes) {
    Shop& s = shop();
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.store->conn().query_one(sql, {codes[k++ % codes.size()]}));
}

// The floor: the main barcode by the products table's barcode index, one query a scan.
void BM_FloorSqlMainBarcode(benchmark::State& state) {
    sql_round(state, "SELECT * FROM products WHERE barcode = ? AND archived = 0 ORDER BY rowid LIMIT 1", shop().mains);
}
BENCHMARK(BM_FloorSqlMainBarcode)->Unit(benchmark::kMicrosecond);

// The floor for a weight barcode: its scale code found by one query over the weighed goods'
// short barcodes (the code already cut out of the scanned digits).
void BM_FloorSqlWeighedScaleCode(benchmark::State& state) {
    sql_round(state, "SELECT * FROM products WHERE barcode = ? AND weighed = 1 AND archived = 0 ORDER BY rowid LIMIT 1",
              shop().scale_codes);
}
BENCHMARK(BM_FloorSqlWeighedScaleCode)->Unit(benchmark::kMicrosecond);

// The floor for an additional barcode: SQL has no index into the code list, it reads all.
void BM_FloorSqlAdditionalBarcode(benchmark::State& state) {
    Shop& s = shop();
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.store->conn().query_one(
            "SELECT * FROM products WHERE archived = 0 AND (' ' || alt_barcodes || ' ') LIKE ? "
            "ORDER BY rowid LIMIT 1",
            {"% " + s.alts[k++ % s.alts.size()] + " %"}));
}
BENCHMARK(BM_FloorSqlAdditionalBarcode)->Unit(benchmark::kMicrosecond);

// A walk of the in-memory list to the first equal main barcode.
void BM_WalkListMainBarcode(benchmark::State& state) {
    Shop& s = shop();
    const ProductList list = s.store->products();
    size_t k = 0;
    for (auto _ : state) {
        const std::string& code = s.mains[k++ % s.mains.size()];
        const Record* hit = nullptr;
        for (const Record& p : *list)
            if (text_of(member(p, "barcode")) == code) {
                hit = &p;
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_WalkListMainBarcode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
