// A 300-line clothing PDF order (100 models in three colours, four sizes each, 8 pages)
// from its file to the lines of the goods receipt, as the order window's add button does
// it: read, priced, grouped, each model made with its variants in a clothing store, the
// receipt lines gathered and merged. Beside it the floor: poppler's text_list of the same
// pages. Every run names its models afresh, so each one makes 100 new models.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/screens/receiving/pdf_order/pdf_order_gathering.h"
#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"
#include "clothing/store/geyim_store.h"
#include "mean_reporter.h"
#include "pdf/pdf_order.h"
#include "poppler_text_floor.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/pdf/pdf_pages.h"

namespace {

using namespace varokan;

constexpr int LINES = 300, PER_PAGE = 40;
std::filesystem::path g_dir;
std::string g_order;
std::unique_ptr<DataStore> g_store;

void write_order() {
    g_order = (g_dir / "order.pdf").string();
    pdf::testing::PdfPages pdf(g_order);
    const char* colours[] = {"Navy", "White", "Black"};
    for (int n = 0; n < LINES; ++n) {
        const int i = n % PER_PAGE;
        if (i == 0) {
            if (n > 0) pdf.next_page();
            pdf.text(40, 40, "Order No: SO-2026-" + std::to_string(100 + n / PER_PAGE) + "   Prices in USD");
            pdf.row(70, {{40, "Art. No"}, {120, "Colour"}, {220, "S"}, {250, "M"}, {280, "L"}, {310, "XL"},
                         {350, "Qty"}, {420, "Price"}, {490, "Amount"}});
        }
        const double y = 90 + 17.5 * i;
        pdf.row(y, {{40, "KT-" + std::to_string(1000 + n / 3)}, {120, colours[n % 3]}, {220, "2"}, {250, "4"},
                    {280, "4"}, {310, "2"}, {350, "12"}, {420, "8.50"}, {490, "102.00"}});
    }
}

void open_shop() {
    g_dir = std::filesystem::temp_directory_path() / ("varokan_pdf_receipt_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(g_dir);
    std::filesystem::create_directories(g_dir);
    set_data_dir(g_dir.string());
    store_module_init(new_installation());
    clothing::register_geyim_store();
    g_store = open_store("geyim", (g_dir / "varokan_geyim.db").string());
}

void BM_OrderToReceiptLines(benchmark::State& state) {
    auto& gy = dynamic_cast<clothing::GeyimStore&>(*g_store);
    int run = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        pdf::PdfOrder doc = pdf::read_order(g_order);
        const std::string suffix = "-" + std::to_string(run++);
        for (pdf::PdfOrderRow& r : doc.rows) r.model += suffix;
        app::give_single_sizes(doc);
        const std::vector<app::LinePrice> prices = app::price_lines(doc.rows, {1.7, 15, 100, true});
        const app::GatheredOrder got = app::gather_order_lines(*g_store, gy, doc.rows, doc.sizes, prices, "Kişi");
        app::ReceivingLines receipt;
        app::merge_receipt_lines(receipt, got.lines);
        if (doc.rows.size() != LINES || receipt.size() != LINES * 4 || !got.errs.empty())
            state.SkipWithError("wrong lines");
        lines = receipt.size();
    }
    state.counters["receipt_lines"] = static_cast<double>(lines);
}

// The reading alone, for how much of the whole the clothing store's part is.
void BM_ReadOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pdf::read_order(g_order).rows.size());
}

// The floor: poppler's text boxes of the same pages.
void BM_FloorTextList(benchmark::State& state) { varokan::bench::poppler_text_list_floor(state, g_order); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    open_shop();
    write_order();
    benchmark::RegisterBenchmark("pdf_order_300_lines_to_receipt", BM_OrderToReceiptLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("read_order_300_lines", BM_ReadOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("text_list_8_pages", BM_FloorTextList)->Unit(benchmark::kMillisecond);
    varokan::bench::MeanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    varokan::bench::print_against_floors(reporter, {{"pdf_order_300_lines_to_receipt", "text_list_8_pages"},
                                                        {"read_order_300_lines", "text_list_8_pages"}});
    g_store.reset();
    std::filesystem::remove_all(g_dir);
    benchmark::Shutdown();
    return 0;
}
