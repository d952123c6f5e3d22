// Label pictures and price-tag pages, each beside its floor in the same run:
// - the previews of 12 labels at scale 2 (the TSPL job built, drawn and each picture made a
//   PNG, as the preview window shows them) beside 12 bare cairo pictures of the same size
//   filled white and encoded as PNG;
// - one "s3" page of 24 price tags drawn as a picture, and the 13 pages of 300 goods written
//   as one PDF, each beside cairo painting the same texts and bars at fixed sizes, without
//   any fitting (the least a page of those tags costs).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "bench_run.h"
#include "devices/barcode_modules.h"
#include "devices/label_previews.h"
#include "devices/page_printing.h"
#include "devices/price_tags.h"

namespace varokan {
namespace {

using devices::LabelElement;
using devices::LabelLayout;

const std::vector<std::string> NAMES = {"Azerçay qara çay 100 q", "Süd Atena 3.2% 1 l", "Kartof",
                                        "Çörək Bakı 500 q",       "Yumurta 10 ədəd",    "Şəkər tozu 1 kq"};

Record good(int i) {
    return Record{{"name", NAMES[i % NAMES.size()]}, {"price", std::to_string(1 + i % 9) + ".50"},
                  {"store", "Varokan Market"}, {"date", "30.12.2026"},
                  {"barcode", i % 2 ? "4760000000016" : "AB-" + std::to_string(1000 + i)}};
}

// A barcode label as the layouts place one on a 30 × 20 mm label: the shop, the name, the
// price in a box and the barcode with its digits.
devices::LabelLayoutFn bench_layout() {
    return [](const Record& item, int W, int) {
        LabelLayout out;
        out.elements.push_back({.kind = "text", .x = 8, .y = 4, .font = "1", .text = "Varokan Market"});
        out.elements.push_back({.kind = "text", .x = 8, .y = 20, .font = "2", .text = item.value("name", "")});
        out.elements.push_back({.kind = "box", .x = 8, .y = 44, .w = W - 16, .h = 30});
        out.elements.push_back({.kind = "rtext", .x = 16, .y = 48, .font = "3", .text = item.value("price", "")});
        out.elements.push_back(
            {.kind = "barcode", .x = 16, .y = 80, .h = 40, .mod = 2, .code = item.value("barcode", "")});
        return out;
    };
}

void BM_Previews12(benchmark::State& state) {
    std::vector<Record> items;
    for (int i = 0; i < 12; ++i) items.push_back(good(i));
    const devices::LayoutChooser chooser = [](const std::string&, const Record&) { return bench_layout(); };
    for (auto _ : state) {
        size_t bytes = 0;
        for (const devices::LabelPreview& p : devices::preview_images(items, Record::object(), chooser, 2))
            bytes += p.picture.png().size();
        benchmark::DoNotOptimize(bytes);
    }
}

cairo_status_t count_bytes(void* closure, const unsigned char*, unsigned int length) {
    *static_cast<size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

void BM_BareSurfaces12(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        for (int i = 0; i < 12; ++i) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 478, 318);
            cairo_t* cr = cairo_create(s);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_write_to_png_stream(s, count_bytes, &bytes);
            cairo_surface_destroy(s);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// The texts and bars of `tags` price tags painted at fixed sizes in the s3 grid of a page
// of 1653 × 2338 pixels: no measuring, no shrinking, no wrapping.
void paint_plain_tags(cairo_t* cr, int first, int tags) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int t = 0; t < tags; ++t) {
        const Record item = good(first + t);
        const double x0 = 62 + (t % 3) * 509, y0 = 62 + (t / 3) * 276;
        const std::string texts[] = {"Varokan Market", item.value("name", ""), item.value("price", ""), "AZN",
                                     item.value("barcode", ""), "30.12.2026"};
        const double sizes[] = {22, 29, 86, 31, 21, 20};
        const double ys[] = {40, 70, 160, 160, 260, 260};
        for (int i = 0; i < 6; ++i) {
            cairo_set_font_size(cr, sizes[i]);
            cairo_move_to(cr, x0 + 20 + (i == 3 ? 250 : 0) + (i == 5 ? 350 : 0), y0 + ys[i]);
            cairo_show_text(cr, texts[i].c_str());
        }
        const std::string code = item.value("barcode", "");
        const std::string bits = devices::is_ean13(code) ? devices::ean13_modules(code) : devices::code128_modules(code);
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i] == '1') cairo_rectangle(cr, x0 + 32 + i * 2, y0 + 186, 2, 47);
        cairo_fill(cr);
    }
}

void BM_TagPageS3(benchmark::State& state) {
    std::vector<Record> items;
    for (int i = 0; i < 24; ++i) items.push_back(good(i));
    const devices::PriceTagPages pages(items, "s3");
    for (auto _ : state) benchmark::DoNotOptimize(pages.page(0).width());
}

void BM_PlainTagPage(benchmark::State& state) {
    for (auto _ : state) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1653, 2338);
        cairo_t* cr = cairo_create(s);
        paint_plain_tags(cr, 0, 24);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
        cairo_surface_destroy(s);
    }
}

void BM_TagPdf300(benchmark::State& state) {
    std::vector<Record> items;
    for (int i = 0; i < 300; ++i) items.push_back(good(i));
    const devices::PriceTagPages pages(items, "s3");
    for (auto _ : state) benchmark::DoNotOptimize(devices::pages_pdf(pages).size());
    state.counters["pages"] = pages.count();
}

void BM_PlainPdf300(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(count_bytes, &bytes, devices::A4_WIDTH_PT,
                                                                 devices::A4_HEIGHT_PT);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, devices::A4_WIDTH_PT / 1653, devices::A4_HEIGHT_PT / 2338);
        for (int first = 0; first < 300; first += 24) {
            paint_plain_tags(cr, first, std::min(24, 300 - first));
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        benchmark::DoNotOptimize(bytes);
    }
}

}  // namespace
}  // namespace varokan

int main(int argc, char** argv) {
    using namespace varokan;
    bench::BenchRun run(argc, argv);
    bench::in_ms("previews_12_labels_s2", BM_Previews12);
    bench::in_ms("bare_surfaces_12_png", BM_BareSurfaces12);
    bench::in_ms("tag_page_s3", BM_TagPageS3);
    bench::in_ms("plain_tag_page", BM_PlainTagPage);
    bench::in_ms("tag_pdf_300_goods", BM_TagPdf300);
    bench::in_ms("plain_pdf_300_goods", BM_PlainPdf300);
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"previews_12_labels_s2", "bare_surfaces_12_png"},
                                           {"tag_page_s3", "plain_tag_page"},
                                           {"tag_pdf_300_goods", "plain_pdf_300_goods"}});
    return 0;
}
