// Reading a 20,000-line supplier invoice: an .xlsx (written by libxlsxwriter, title rows
// over the table) read into its goods lines, beside the floor of unzipping its sheet and
// shared strings and parsing both XML parts with pugixml; and the same invoice as a
// 20,000-line CSV, beside the floor of reading its bytes and splitting them into lines and
// cells; and for each the table alone, before its lines are read. Each figure is printed
// beside its floor at the end.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench_run.h"
#include "bench_store.h"
#include "store/file_bytes.h"
#include "store/invoice_reader.h"
#include "store/table_file.h"
#include "zip_part.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

constexpr int LINES = 20000;

std::string line_name(int i) { return "Məhsul " + std::to_string(i) + " 1 kq"; }
std::string line_code(int i) { return std::to_string(4760000000000LL + i); }

void write_xlsx_invoice(const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Qaimə");
    worksheet_write_string(ws, 0, 0, "Azersun Holding MMC", nullptr);
    worksheet_write_string(ws, 1, 0, "Qaimə-faktura № 1234 tarix 12.03.2026", nullptr);
    const char* titles[] = {"№", "Malın adı", "Barkod", "Say", "Qiymət", "Məbləğ"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(ws, 3, static_cast<lxw_col_t>(c), titles[c], nullptr);
    for (int i = 0; i < LINES; ++i) {
        const auto r = static_cast<lxw_row_t>(4 + i);
        worksheet_write_number(ws, r, 0, i + 1, nullptr);
        worksheet_write_string(ws, r, 1, line_name(i).c_str(), nullptr);
        worksheet_write_string(ws, r, 2, line_code(i).c_str(), nullptr);
        worksheet_write_number(ws, r, 3, 1 + i % 24, nullptr);
        worksheet_write_number(ws, r, 4, 0.35 + i % 90 * 0.05, nullptr);
        worksheet_write_number(ws, r, 5, (1 + i % 24) * (0.35 + i % 90 * 0.05), nullptr);
    }
    workbook_close(wb);
}

void write_csv_invoice(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "Qaimə № 1234 tarix 12.03.2026\nMalın adı;Barkod;Say;Qiymət;Məbləğ\n";
    for (int i = 0; i < LINES; ++i) {
        const int q = 1 + i % 24;
        const int cost_cents = 35 + i % 90 * 5;
        out << line_name(i) << ';' << line_code(i) << ';' << q << ';' << cost_cents / 100 << ','
            << cost_cents % 100 / 10 << cost_cents % 10 << ';' << q * cost_cents / 100 << ','
            << q * cost_cents % 100 / 10 << q * cost_cents % 10 << '\n';
    }
}

struct Files {
    fs::path dir;
    std::string xlsx, csv;
    Files() {
        dir = bench::fresh_temp_dir("invoice_bench");
        xlsx = (dir / "qaime.xlsx").string();
        csv = (dir / "qaime.csv").string();
        write_xlsx_invoice(xlsx);
        write_csv_invoice(csv);
    }
    ~Files() { fs::remove_all(dir); }
};

const Files& files() {
    static Files f;
    return f;
}

// The whole read as the receiving screen does it: the table, its columns, lines and facts.
size_t read_invoice(const std::string& path) {
    const std::vector<SheetRow> rows = read_table_file(path);
    const InvoiceColumns cols = guess_invoice_columns(rows);
    const auto header = cols.header ? std::optional<long>(static_cast<long>(*cols.header)) : std::nullopt;
    const size_t lines = invoice_rows(rows, header, cols.cols).size();
    benchmark::DoNotOptimize(invoice_meta(rows));
    return lines;
}

void BM_XlsxInvoice(benchmark::State& state) {
    const std::string& path = files().xlsx;
    for (auto _ : state)
        if (read_invoice(path) != LINES) state.SkipWithError("lines lost");
}
BENCHMARK(BM_XlsxInvoice)->Unit(benchmark::kMillisecond);

void BM_FloorXlsxUnzipAndParse(benchmark::State& state) {
    const std::string& path = files().xlsx;
    for (auto _ : state) bench::unzip_and_parse_sheet(path);
}
BENCHMARK(BM_FloorXlsxUnzipAndParse)->Unit(benchmark::kMillisecond);

void BM_XlsxTable(benchmark::State& state) {
    const std::string& path = files().xlsx;
    for (auto _ : state) benchmark::DoNotOptimize(read_table_file(path));
}
BENCHMARK(BM_XlsxTable)->Unit(benchmark::kMillisecond);

void BM_CsvInvoice(benchmark::State& state) {
    const std::string& path = files().csv;
    for (auto _ : state)
        if (read_invoice(path) != LINES) state.SkipWithError("lines lost");
}
BENCHMARK(BM_CsvInvoice)->Unit(benchmark::kMillisecond);

// The table alone, before any invoice reading.
void BM_CsvTable(benchmark::State& state) {
    const std::string& path = files().csv;
    for (auto _ : state) benchmark::DoNotOptimize(read_table_file(path));
}
BENCHMARK(BM_CsvTable)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes split at line breaks and semicolons, nothing more.
void BM_FloorCsvSplit(benchmark::State& state) {
    const std::string& path = files().csv;
    for (auto _ : state) {
        const std::string bytes = read_file_bytes(path);
        std::vector<std::vector<std::string_view>> rows;
        std::vector<std::string_view> row;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != ';' && bytes[i] != '\n') continue;
            row.emplace_back(bytes.data() + start, i - start);
            start = i + 1;
            if (bytes[i] == '\n') rows.push_back(std::move(row)), row.clear();
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FloorCsvSplit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    files();  // written before any clock runs
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"BM_XlsxInvoice", "BM_FloorXlsxUnzipAndParse"},
                                           {"BM_XlsxTable", "BM_FloorXlsxUnzipAndParse"},
                                           {"BM_CsvInvoice", "BM_FloorCsvSplit"},
                                           {"BM_CsvTable", "BM_FloorCsvSplit"}});
}
