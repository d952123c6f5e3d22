// The product spreadsheet and the demo shop at shop size, each beside its floor:
// - a 50,000-row product workbook imported into an empty store and again over the goods it
//   made, beside the same products written by plain SQL in one transaction;
// - reading that workbook into cell values, beside unzipping its two XML parts with libzip
//   and parsing them without looking at a value;
// - exporting 50,000 products, beside the same cells written unstyled by libxlsxwriter;
// - building the 60-day demo shop, beside plain inserts of the sales and lines it holds.
// Every file lives in a temporary data folder of its own, made before the clock runs.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/screens/products/product_sheet.h"
#include "bench_store.h"
#include "store/data_store.h"
#include "store/demo_builder.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/product_importer.h"
#include "store/sheet_reader.h"
#include "zip_part.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int ROWS = 50000;
const Record AUTHOR{{"user", "Administrator"}, {"username", "admin1"}};

// The product columns the plain writes fill, as the export's sheet carries them.
const char* const PRODUCT_INSERT =
    "INSERT INTO products(id, barcode, name, category, unit, cost, price, min_stock, weighed, "
    "quick, discount_eligible, bonus_eligible, stock, plu, alt_barcodes, wholesale_price, "
    "vat_eligible, type) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'market')";

Params product_row(int i) {
    const bool weighed = i % 25 == 0;
    return {uid(),
            weighed ? "" : std::to_string(4760000000000LL + i),
            "Məhsul " + std::to_string(i),
            "Kateqoriya " + std::to_string(i % 40),
            weighed ? "kq" : "ədəd",
            0.95 + i % 70 * 0.01,
            1.5 + i % 100,
            i % 7,
            weighed ? 1 : 0,
            i % 50 == 0 ? 1 : 0,
            1,
            1,
            static_cast<double>(i % 17),
            weighed ? std::to_string(10000 + i / 25) : "",
            i % 10 == 0 ? std::to_string(4770000000000LL + i) : "",
            i % 3 == 0 ? 1.2 + i % 100 : 0.0,
            i % 9 == 0 ? 0 : 1};
}

struct Files {
    fs::path dir;
    std::string empty_db, goods_xlsx, over_db, demo_db;
    std::unique_ptr<DataStore> source;  // the 50,000 goods the workbook was exported from
    Records demo_sales, demo_lines;

    Files() {
        dir = bench::fresh_data_dir("import_bench");
        empty_db = (dir / "empty.db").string();
        open_store("market", empty_db)->close();
        source = open_store("market", (dir / "source.db").string());
        source->conn().transaction([&] {
            for (int i = 0; i < ROWS; ++i) source->conn().run(PRODUCT_INSERT, product_row(i));
        });
        source->reload_products();
        goods_xlsx = (dir / "mallar.xlsx").string();
        app::write_product_sheet(*source->products(), goods_xlsx);
        over_db = fresh_copy("over.db");
        auto over = open_store("market", over_db);
        import_products(*over, goods_xlsx, "none", false, AUTHOR);
        over->close();
        demo_db = (dir / "demo" / "varokan_market.db").string();
        auto demo = build_demo("market", demo_db);
        demo_sales = demo->conn().query("SELECT * FROM sales");
        demo_lines = demo->conn().query("SELECT * FROM sale_items");
        demo->close();
    }
    ~Files() {
        source->close();
        fs::remove_all(dir);
    }
    // A copy of the empty database under `name`, its journal files gone.
    std::string fresh_copy(const std::string& name) const {
        const std::string path = (dir / name).string();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
        fs::copy_file(empty_db, path);
        return path;
    }
};

Files& files() {
    static Files f;
    return f;
}

// Runs `timed` on a fresh empty store each iteration; the copying and opening are not timed.
template <class Fn>
void on_empty_store(benchmark::State& state, Fn timed) {
    Files& f = files();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = open_store("market", f.fresh_copy("run.db"));
        state.ResumeTiming();
        timed(*store);
        state.PauseTiming();
        store->close();
        state.ResumeTiming();
    }
}

void BM_ImportIntoEmptyStore(benchmark::State& state) {
    on_empty_store(state, [](DataStore& s) {
        benchmark::DoNotOptimize(import_products(s, files().goods_xlsx, "none", false, AUTHOR));
    });
}
BENCHMARK(BM_ImportIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportOverItsOwnGoods(benchmark::State& state) {
    Files& f = files();
    auto store = open_store("market", f.over_db);
    for (auto _ : state)
        benchmark::DoNotOptimize(import_products(*store, f.goods_xlsx, "none", false, AUTHOR));
    store->close();
}
BENCHMARK(BM_ImportOverItsOwnGoods)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor of both: the same products written by hand in one transaction.
void BM_FloorPlainSqlProducts(benchmark::State& state) {
    on_empty_store(state, [](DataStore& s) {
        s.conn().transaction([&] {
            for (int i = 0; i < ROWS; ++i) s.conn().run(PRODUCT_INSERT, product_row(i));
        });
    });
}
BENCHMARK(BM_FloorPlainSqlProducts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadSheets(benchmark::State& state) {
    const std::string& path = files().goods_xlsx;
    for (auto _ : state) benchmark::DoNotOptimize(_read_sheets(path));
}
BENCHMARK(BM_ReadSheets)->Unit(benchmark::kMillisecond);

void BM_FloorInflateAndBareParse(benchmark::State& state) {
    const std::string& path = files().goods_xlsx;
    for (auto _ : state) {
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        std::string parts[] = {bench::inflated(z, "xl/sharedStrings.xml"),
                               bench::inflated(z, "xl/worksheets/sheet1.xml")};
        zip_discard(z);
        for (std::string& part : parts) {
            pugi::xml_document doc;
            doc.load_buffer_inplace(part.data(), part.size());
            benchmark::DoNotOptimize(doc.first_child());
        }
    }
}
BENCHMARK(BM_FloorInflateAndBareParse)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    Files& f = files();
    const std::string path = (f.dir / "ixrac.xlsx").string();
    for (auto _ : state) benchmark::DoNotOptimize(app::write_product_sheet(*f.source->products(), path));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

// The floor: the sixteen values of each product as unstyled cells, in the list's order.
void BM_FloorUnstyledCells(benchmark::State& state) {
    Files& f = files();
    const std::string path = (f.dir / "sade.xlsx").string();
    static const char* const TEXTS[] = {"barcode", "name", "category", "unit"};
    static const char* const NUMBERS[] = {"cost", "price", "min_stock", "weighed", "quick",
                                          "discount_eligible", "bonus_eligible", "stock"};
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Mallar");
        lxw_row_t r = 1;
        for (const Record& p : *f.source->products()) {
            lxw_col_t c = 0;
            for (const char* key : TEXTS) worksheet_write_string(ws, r, c++, text_of(p[key]).c_str(), nullptr);
            for (const char* key : NUMBERS) worksheet_write_number(ws, r, c++, number_of(p[key]), nullptr);
            for (const char* key : {"plu", "alt_barcodes"})
                worksheet_write_string(ws, r, c++, text_of(p[key]).c_str(), nullptr);
            worksheet_write_number(ws, r, c++, number_of(p["wholesale_price"]), nullptr);
            worksheet_write_string(ws, r, c++, number_of(p["vat_eligible"]) ? "18%" : "ƏDV-siz", nullptr);
            ++r;
        }
        workbook_close(wb);
    }
}
BENCHMARK(BM_FloorUnstyledCells)->Unit(benchmark::kMillisecond);

void BM_DemoBuild(benchmark::State& state) {
    const std::string& path = files().demo_db;
    for (auto _ : state) build_demo("market", path)->close();
}
BENCHMARK(BM_DemoBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// "INSERT INTO table(every key of row) VALUES (...)" and the row's values in that order.
std::pair<std::string, Params> insert_of(const std::string& table, const Record& row) {
    std::string cols, marks;
    Params values;
    for (const auto& [key, value] : row.items()) {
        cols += (cols.empty() ? "" : ", ") + key;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    return {"INSERT INTO " + table + "(" + cols + ") VALUES (" + marks + ")", values};
}

// The floor: the demo's sales and their lines inserted by hand in one transaction.
void BM_FloorPlainDemoSales(benchmark::State& state) {
    on_empty_store(state, [](DataStore& s) {
        s.conn().transaction([&] {
            for (const Record& sale : files().demo_sales) {
                const auto [sql, values] = insert_of("sales", sale);
                s.conn().run(sql, values);
            }
            for (const Record& line : files().demo_lines) {
                const auto [sql, values] = insert_of("sale_items", line);
                s.conn().run(sql, values);
            }
        });
    });
    state.counters["sales"] = static_cast<double>(files().demo_sales.size());
}
BENCHMARK(BM_FloorPlainDemoSales)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
