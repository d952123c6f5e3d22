// Reading a 50,000-row product sheet of eight columns (.xlsx written by libxlsxwriter): the
// whole read into cell values, the same read of a package whose shared strings need one
// repair first, beside the floor of unzipping the sheet and its shared strings and parsing
// both XML parts without looking at a value.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench_store.h"
#include "store/sheet_reader.h"
#include "zip_part.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int ROWS = 50000;

void write_sheet(const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Mallar");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    const char* titles[] = {"Barkod", "Ad", "Kateqoriya", "Qiymət", "Maya", "Say", "Tarix", "Qeyd"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), titles[c], nullptr);
    for (int i = 1; i <= ROWS; ++i) {
        const auto r = static_cast<lxw_row_t>(i);
        worksheet_write_string(ws, r, 0, std::to_string(4760000000000LL + i).c_str(), nullptr);
        worksheet_write_string(ws, r, 1, ("Məhsul " + std::to_string(i)).c_str(), nullptr);
        worksheet_write_string(ws, r, 2, ("Kateqoriya " + std::to_string(i % 40)).c_str(), nullptr);
        worksheet_write_number(ws, r, 3, 1.5 + i % 100, nullptr);
        worksheet_write_number(ws, r, 4, 0.95 + i % 70 * 0.01, nullptr);
        worksheet_write_number(ws, r, 5, i % 17, nullptr);
        worksheet_write_number(ws, r, 6, 45292 + i % 365, date);
        if (i % 5 == 0) worksheet_write_string(ws, r, 7, "qeyd", nullptr);
    }
    workbook_close(wb);
}

// The same package with its shared strings stored as xl/SharedStrings.xml.
void rename_strings(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    int err = 0;
    zip_t* z = zip_open(to.c_str(), 0, &err);
    zip_file_rename(z, static_cast<zip_uint64_t>(zip_name_locate(z, "xl/sharedStrings.xml", 0)),
                    "xl/SharedStrings.xml", 0);
    zip_close(z);
}

struct Files {
    fs::path dir;
    std::string sound, damaged;
    Files() {
        dir = bench::fresh_temp_dir("sheet_bench");
        sound = (dir / "mallar.xlsx").string();
        damaged = (dir / "zedeli.xlsx").string();
        write_sheet(sound);
        rename_strings(sound, damaged);
    }
    ~Files() { fs::remove_all(dir); }
};

const Files& files() {
    static Files f;
    return f;
}

void BM_ReadSheets(benchmark::State& state) {
    const std::string& path = files().sound;  // written before the clock runs
    for (auto _ : state) benchmark::DoNotOptimize(_read_sheets(path));
}
BENCHMARK(BM_ReadSheets)->Unit(benchmark::kMillisecond);

void BM_ReadSheetsAfterOneRepair(benchmark::State& state) {
    const std::string& path = files().damaged;
    for (auto _ : state) benchmark::DoNotOptimize(_read_sheets(path));
}
BENCHMARK(BM_ReadSheetsAfterOneRepair)->Unit(benchmark::kMillisecond);

// The floor: the two parts unzipped and parsed, nothing more.
void BM_FloorUnzipAndParse(benchmark::State& state) {
    const std::string& path = files().sound;
    for (auto _ : state) bench::unzip_and_parse_sheet(path);
}
BENCHMARK(BM_FloorUnzipAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
