// The clothing store over 2,000 models of 25 variants each (50,000 products) and 200,000
// sales: the model list, the till's variant map and the model report beside plain SQL reading
// the same rows; and a 5,000-row model workbook imported (300 new models, 50 extended) beside
// plain inserts of the products it makes.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_run.h"
#include "bench_store.h"
#include "clothing/store/geyim_store.h"
#include "store/editions.h"
#include "store/installation.h"

using namespace varokan;

namespace {

constexpr int MODELS = 2000;
// The catalogue uses all five colours and five sizes, which makes 25 variants a model and 2,000 ×
// 25 = 50,000 products. The import workbook takes just the first four of each for its new models.
const char* const COLORS[] = {"Ağ", "Qara", "Boz", "Göy", "Bej"};
const char* const SIZES[] = {"XS", "S", "M", "L", "XL"};
constexpr int SALES = 200000;
constexpr int NEW_MODELS = 300;
// Must not exceed MODELS: the workbook names "Model 0" to "Model 49" and relies on the constructor
// having inserted models with those names.
constexpr int EXTENDED = 50;

struct ClothingShop {
    std::filesystem::path dir;
    std::unique_ptr<DataStore> store;
    Texts models, products;
    std::string workbook;

    // The clothing edition is registered before open_store asks for "geyim". The rows then go in
    // by plain SQL, so filling the shop doesn't run the store methods being measured.
    ClothingShop() {
        dir = bench::fresh_data_dir("clothing_bench");
        clothing::register_geyim_store();
        store = open_store("geyim", (dir / "varokan_geyim.db").string());
        Database& db = store->conn();
        // One transaction holds all the models, variants and sales. Without it each of the several
        // hundred thousand inserts would commit by itself, and the setup would take far longer.
        db.transaction([&] {
            for (int m = 0; m < MODELS; ++m) {
                const std::string mid = uid(), name = "Model " + std::to_string(m);
                models.push_back(mid);
                db.run("INSERT INTO gy_models(id, code, name, category, brand, grid, price, cost, "
                       "created_at) VALUES (?, ?, ?, ?, ?, 'geyim', 30, 20, '2025-01-01T10:00:00')",
                       {mid, "A-" + std::to_string(m), name, "Kat " + std::to_string(m % 20),
                        "Brend " + std::to_string(m % 30)});
                for (const char* color : COLORS)
                    for (const char* size : SIZES) {
                        const std::string pid = uid();
                        // Pushed before the insert because the stock and barcode below are worked
                        // out from the new size: the first product gets stock 1 and barcode
                        // 2000000000001, the seventh gets stock 0, and the last barcode is
                        // 2000000050000.
                        products.push_back(pid);
                        db.run("INSERT INTO products(id, name, category, price, cost, stock, barcode, "
                               "type) VALUES (?, ?, 'Kat', 30, 20, ?, ?, 'geyim')",
                               {pid, clothing::variant_name(name, color, size), double(products.size() % 7),
                                std::to_string(2000000000000LL + products.size())});
                        db.run("INSERT INTO gy_variants(product_id, model_id, color, size) VALUES (?, ?, ?, ?)",
                               {pid, mid, color, size});
                    }
            }
            for (int i = 0; i < SALES; ++i) {
                const std::string sid = uid();
                char at[32];
                // Days stop at 28, so every month gets valid dates, and every sale falls in 2026,
                // the year the report benchmarks ask for. For example, i = 100 gives
                // 2026-05-17T12:40:00.
                std::snprintf(at, sizeof at, "2026-%02d-%02dT%02d:%02d:00", 1 + i % 12, 1 + i % 28,
                              8 + i % 12, i % 60);
                db.run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 30, 'completed')",
                       {sid, std::string(at)});
                // 7919 shares no factor with 50,000, so the step visits every product once before
                // repeating, and 200,000 sales give each product exactly four. i = 1 picks index
                // 7919 and i = 7 wraps to 5433. The product is computed in int: the largest,
                // 199,999 × 7919, still fits, but i = 271,182 would overflow, so a larger SALES
                // needs a wider type.
                db.run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net) "
                       "VALUES (?, ?, 'x', 30, 1, 30)",
                       {sid, products[(i * 7919) % products.size()]});
            }
        });
        // The products were inserted through the connection, not through the store's own methods,
        // so its product list is read again before anything is measured.
        store->reload_products();
        write_import_workbook();
    }
    // The store is closed first because its database file lies in the directory being removed.
    ~ClothingShop() {
        store->close();
        std::filesystem::remove_all(dir);
    }

    // 300 new models in 4 colours × 4 sizes (4,800 rows) and 50 known models given a new
    // colour in 4 sizes (200 rows), each row with a quantity.
    void write_import_workbook() {
        workbook = (dir / "modellər.xlsx").string();
        lxw_workbook* book = workbook_new(workbook.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_row_t r = 0;
        // The headings come from the store's own column list, while the row cells below are
        // written by fixed position. A change in the order of that list means changing those
        // positions too.
        for (size_t c = 0; c < clothing::GeyimStore::GY_XLSX_COLS.size(); ++c)
            worksheet_write_string(sheet, r, c, clothing::GeyimStore::GY_XLSX_COLS[c].c_str(), nullptr);
        auto row = [&](const std::string& model, const char* color, const char* size) {
            // Raised before writing, so row 0 keeps the headings and the data fills rows 1 to
            // 5,000.
            ++r;
            worksheet_write_string(sheet, r, 0, model.c_str(), nullptr);
            worksheet_write_string(sheet, r, 1, "Köynək", nullptr);
            worksheet_write_string(sheet, r, 4, color, nullptr);
            worksheet_write_string(sheet, r, 5, size, nullptr);
            // Quantity 3, cost 20 and price 35 are the same values BM_PlainInserts writes, which
            // keeps the two sides comparable.
            worksheet_write_number(sheet, r, 6, 3, nullptr);
            worksheet_write_number(sheet, r, 7, 20, nullptr);
            worksheet_write_number(sheet, r, 8, 35, nullptr);
        };
        for (int m = 0; m < NEW_MODELS; ++m)
            for (int c = 0; c < 4; ++c)
                for (int s = 0; s < 4; ++s) row("Yeni model " + std::to_string(m), COLORS[c], SIZES[s]);
        // "Krem" is not in COLORS, so none of these 200 rows repeats a variant the models already
        // have.
        for (int m = 0; m < EXTENDED; ++m)
            for (int s = 0; s < 4; ++s) row("Model " + std::to_string(m), "Krem", SIZES[s]);
        // libxlsxwriter writes the file and frees the book here; neither book nor sheet may be
        // used afterwards.
        workbook_close(book);
    }

    // The cast to a reference throws std::bad_cast if the opened store is not a GeyimStore.
    clothing::GeyimStore& gy() { return dynamic_cast<clothing::GeyimStore&>(*store); }
};

// Benchmark functions receive just their state, so they reach the shop through this pointer. main
// sets it before the run and deletes it after the figures are printed.
ClothingShop* g_shop = nullptr;

// Runs `read` for every iteration and shows the size of its last answer as `counter`.
template <class Read>
void timed_reads(benchmark::State& state, const char* counter, Read read) {
    size_t n = 0;
    for (auto _ : state) n = read();
    state.counters[counter] = double(n);
}

Database& db() { return g_shop->store->conn(); }

void BM_Models(benchmark::State& state) {
    timed_reads(state, "models", [] { return g_shop->gy().gy_models("", "").size(); });
}

void BM_SqlModels(benchmark::State& state) {
    timed_reads(state, "rows", [] {
        // The join gives one row per variant, not per model, so this counter is not meant to equal
        // the "models" counter of BM_Models.
        return db().query("SELECT m.*, v.color, v.size, p.stock, p.cost, p.barcode FROM gy_models m "
                          "JOIN gy_variants v ON v.model_id = m.id JOIN products p ON p.id = v.product_id "
                          "WHERE m.archived = 0 AND p.archived = 0 ORDER BY m.name")
            .size();
    });
}

void BM_VariantMap(benchmark::State& state) {
    timed_reads(state, "variants", [] { return g_shop->gy().gy_variant_map()["v"].size(); });
}

void BM_SqlVariantMap(benchmark::State& state) {
    timed_reads(state, "rows", [] {
        return db().query("SELECT * FROM gy_models WHERE archived = 0").size() +
               db().query("SELECT * FROM gy_variants").size();
    });
}

void BM_ModelReport(benchmark::State& state) {
    timed_reads(state, "models", [] { return g_shop->gy().gy_model_report("2026-01-01", "2027-01-01").size(); });
}

void BM_SqlModelReport(benchmark::State& state) {
    timed_reads(state, "rows", [] {
        // The floor takes two queries: sales summed per product, then the model details of each
        // variant. Joining the two and grouping them by model is left out of its time.
        return db().query("SELECT i.product_id, SUM(i.quantity), SUM(i.net) FROM sale_items i JOIN sales s "
                          "ON s.id = i.sale_id WHERE s.status = 'completed' AND s.created_at >= ? AND "
                          "s.created_at < ? GROUP BY i.product_id",
                          {"2026-01-01", "2027-01-01"})
                   .size() +
               db().query("SELECT v.product_id, v.size, m.id, m.name, m.code, m.grid, m.category FROM "
                          "gy_variants v JOIN gy_models m ON m.id = v.model_id WHERE m.archived = 0")
                   .size();
    });
}

void BM_Import(benchmark::State& state) {
    Record result;
    for (auto _ : state) result = g_shop->gy().gy_import_xlsx(g_shop->workbook, "Bench", "bench", false);
    state.counters["models_new"] = number_of(result["models_new"]);
    state.counters["variants"] = number_of(result["variants"]);
}

void BM_PlainInserts(benchmark::State& state) {
    for (auto _ : state) {
        Database& db = g_shop->store->conn();
        db.transaction([&] {
            // 300 × 16 + 50 × 4 = 5,000, one product for each workbook row.
            const int count = NEW_MODELS * 16 + EXTENDED * 4;
            for (int i = 0; i < count; ++i) {
                const std::string pid = uid();
                // These barcodes start at 2100000000000, above the last one of the catalogue, so
                // they don't meet existing ones. A second pass would repeat them.
                db.run("INSERT INTO products(id, name, category, price, cost, stock, barcode, type) "
                       "VALUES (?, ?, 'Köynək', 35, 20, 3, ?, 'geyim')",
                       {pid, "Düz " + std::to_string(i), std::to_string(2100000000000LL + i)});
                db.run("INSERT INTO gy_variants(product_id, model_id, color, size) VALUES (?, 'x', 'Ağ', 'M')",
                       {pid});
            }
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    g_shop = new ClothingShop();
    bench::in_ms("gy_models", BM_Models);
    bench::in_ms("sql_models", BM_SqlModels);
    bench::in_ms("gy_variant_map", BM_VariantMap);
    bench::in_ms("sql_variant_map", BM_SqlVariantMap);
    bench::in_ms("gy_model_report", BM_ModelReport);
    bench::in_ms("sql_model_report", BM_SqlModelReport);
    // The import and the inserts run once and last: both add products, which would change what the
    // read benchmarks above measure, and a second import would find its models already there.
    bench::in_ms("gy_import_xlsx", BM_Import)->Iterations(1);
    bench::in_ms("plain_inserts", BM_PlainInserts)->Iterations(1);
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"gy_models", "sql_models"},
                                           {"gy_variant_map", "sql_variant_map"},
                                           {"gy_model_report", "sql_model_report"},
                                           {"gy_import_xlsx", "plain_inserts"}});
    delete g_shop;
    return 0;
}
