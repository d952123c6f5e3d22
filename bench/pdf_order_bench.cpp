// Reading a 30-page supplier's order (a goods table of 40 lines with sizes on every page, a
// line crossed out on every fifth page) with read_order, beside the floor of poppler's own
// text_list of the same pages, and of text_list with every page rendered: what the reader
// adds is the rebuilding of lines and columns and the rendered look for crossed-out lines.
#include <benchmark/benchmark.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mean_reporter.h"
#include "pdf/pdf_order.h"
#include "poppler_text_floor.h"
#include "tests/pdf/pdf_pages.h"

namespace {

constexpr int PAGES = 30, LINES = 40;
std::string g_order;

void write_order() {
    g_order = (std::filesystem::temp_directory_path() / ("varokan_pdf_bench_" + std::to_string(::getpid()) + ".pdf"))
                  .string();
    varokan::pdf::testing::PdfPages pdf(g_order);
    const char* colours[] = {"Navy", "White", "Black", "Olive", "Red"};
    for (int p = 0; p < PAGES; ++p) {
        if (p > 0) pdf.next_page();
        pdf.text(40, 40, "Order No: SO-2025-" + std::to_string(900 + p) + "   Prices in USD");
        pdf.row(70, {{40, "Art. No"}, {120, "Colour"}, {220, "S"}, {250, "M"}, {280, "L"}, {310, "XL"}, {350, "Qty"},
                     {420, "Price"}, {490, "Amount"}});
        for (int i = 0; i < LINES; ++i) {
            const double y = 90 + 17.5 * i;
            const int n = p * LINES + i;
            pdf.row(y, {{40, "KT-" + std::to_string(1000 + n / 3)}, {120, colours[n % 5]}, {220, "2"}, {250, "4"},
                        {280, "4"}, {310, "2"}, {350, "12"}, {420, "8.50"}, {490, "102.00"}});
            if (p % 5 == 0 && i == 7) pdf.strike(40, 530, y);
        }
    }
}

void BM_ReadOrder(benchmark::State& state) {
    for (auto _ : state) {
        const varokan::pdf::PdfOrder o = varokan::pdf::read_order(g_order);
        if (o.rows.size() != PAGES * LINES - PAGES / 5) state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(o.rows.data());
    }
}

// The floor: the document opened and every page's text boxes with their character boxes.
void BM_FloorTextList(benchmark::State& state) { varokan::bench::poppler_text_list_floor(state, g_order); }

// The floor of the look for crossed-out lines: the same, and every page rendered whole at
// the reader's resolution.
void BM_FloorTextListAndRender(benchmark::State& state) {
    poppler::set_debug_error_function(varokan::bench::ignore_poppler_message, nullptr);
    poppler::page_renderer renderer;
    for (auto _ : state) {
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(g_order));
        for (int i = 0; i < doc->pages(); ++i) {
            std::unique_ptr<poppler::page> page(doc->create_page(i));
            benchmark::DoNotOptimize(page->text_list());
            benchmark::DoNotOptimize(renderer.render_page(page.get()));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace varokan;
    benchmark::Initialize(&argc, argv);
    write_order();
    benchmark::RegisterBenchmark("read_order_30_pages", BM_ReadOrder)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("text_list_30_pages", BM_FloorTextList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("text_list_and_render_30_pages", BM_FloorTextListAndRender)
        ->Unit(benchmark::kMillisecond);
    bench::MeanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::print_against_floors(reporter, {{"read_order_30_pages", "text_list_30_pages"},
                                           {"read_order_30_pages", "text_list_and_render_30_pages"}});
    std::filesystem::remove(g_order);
    benchmark::Shutdown();
    return 0;
}
