// The label designer and the A4 price-tag window in the real window: a designer click (one
// key stored, the preview drawn anew) beside one plain set_meta and one photo put of the
// same preview; the A4 window opened with 300 goods (the first sheet drawn at its shown
// size) and a page turn, each beside plain cairo painting the same 24 tags' boxes, texts
// and bars onto a picture of that size. Each figure beside its floor, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "app/screens/labels/a4_tags_window.h"
#include "app/screens/labels/label_designer.h"
#include "devices/label_previews.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_dialog.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "ui/images.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int GOODS = 300;
constexpr int SHOWN_W = 494, SHOWN_H = 700;  // the first sheet's shown size in the window

RetailBenchWindow* g_shop = nullptr;

void BM_DesignerClick(benchmark::State& state) {
    auto d = app::LabelDesigner::_label_designer(*g_shop->window);
    settle();
    bool big = false;
    for (auto _ : state) {
        d->pick("label_name_font", big ? "Orta" : "Böyük");
        big = !big;
        ui::Tk::get().update_idletasks();
    }
    d->save(true);
    settle();
}

// The floor of a click: one setting stored and the same preview put into a photo.
void BM_PlainClick(benchmark::State& state) {
    const Record cfg = app::_label_cfg(*g_shop->window);
    const Record sample{{"name", "Mineral su 0.5 L"}, {"price", "0.60 AZN"}, {"barcode", "4760000000016"}, {"qty", 1}};
    const devices::LabelPreview pv = devices::preview_image(sample, cfg, app::label_layouts(), 2);
    const ui::Pixels pixels = ui::decode_picture(pv.picture.png());
    ui::Tk::get().call({"image", "create", "photo", "bench_photo"});
    bool big = false;
    for (auto _ : state) {
        g_shop->db().set_meta("label_name_font", big ? "2" : "3");
        big = !big;
        ui::put_photo("bench_photo", pixels.width, pixels.height, pixels.rgba.data());
        ui::Tk::get().update_idletasks();
    }
    ui::Tk::get().call({"image", "delete", "bench_photo"});
}

Records goods() {
    Records items;
    const ProductList list = g_shop->db().products();
    for (int i = 0; i < GOODS; ++i) {
        const Record& p = (*list)[static_cast<size_t>(i)];
        items.push_back(Record{{"name", p["name"]}, {"price", "2.50 AZN"}, {"barcode", p["barcode"]}, {"store", "Market"},
                               {"date", "30.12.2026"}, {"qty", 1}});
    }
    return items;
}

void BM_A4Open(benchmark::State& state) {
    const Records items = goods();
    time_openings(
        state,
        [&items] {
            auto w = app::A4TagsWindow::_a4_tags_window(*g_shop->window, nullptr, items);
            ui::Tk::get().update_idletasks();
            w->build();  // as its first timer does
            ui::Tk::get().update_idletasks();
        },
        [] {
            if (auto w = app::A4TagsWindow::open_now()) w->close();
        });
}

void BM_A4Page(benchmark::State& state) {
    auto w = app::A4TagsWindow::_a4_tags_window(*g_shop->window, nullptr, goods());
    settle();
    w->build();
    settle();
    int by = 1;
    for (auto _ : state) {
        w->step(by);
        if (w->st.i == 0 || w->st.i == w->page_count() - 1) by = -by;
        ui::Tk::get().update_idletasks();
    }
    state.counters["pages"] = w->page_count();
    w->close();
    settle();
}

// The floor: 24 tag boxes with a name, a price and 95 bars each, painted by plain cairo
// onto a picture of the shown size, without any fitting or wrapping of texts.
void BM_PlainCairo(benchmark::State& state) {
    for (auto _ : state) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, SHOWN_W, SHOWN_H);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        const double cw = (SHOWN_W - 38) / 3.0, ch = (SHOWN_H - 54) / 8.0;
        for (int k = 0; k < 24; ++k) {
            const double x = 19 + (k % 3) * cw, y = 27 + (k / 3) * ch;
            cairo_rectangle(cr, x, y, cw, ch);
            cairo_stroke(cr);
            cairo_set_font_size(cr, 8);
            cairo_move_to(cr, x + 6, y + 14);
            cairo_show_text(cr, "Məhsul 123 adı");
            cairo_set_font_size(cr, 20);
            cairo_move_to(cr, x + 30, y + 44);
            cairo_show_text(cr, "2.50 ₼");
            for (int b = 0; b < 95; b += 2) cairo_rectangle(cr, x + 6 + b * 0.6, y + ch - 22, 0.6, 14);
            cairo_fill(cr);
        }
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("label_designer_bench", [](DataStore& db) { fill_bench_goods(db, 1000, 5); });
    in_ms("designer_click", BM_DesignerClick);
    in_ms("plain_set_meta_and_photo", BM_PlainClick);
    in_ms("a4_open_300_goods", BM_A4Open);
    in_ms("plain_cairo_sheet", BM_PlainCairo);
    in_ms("a4_page_turn", BM_A4Page);
    in_ms("plain_cairo_sheet_2", BM_PlainCairo);
    const MeanReporter& reporter = run.run();
    print_beside_floors(reporter,
                        {{"designer_click", "plain_set_meta_and_photo"},
                         {"a4_open_300_goods", "plain_cairo_sheet"},
                         {"a4_page_turn", "plain_cairo_sheet_2"}},
                        "one set_meta and a photo put, or plain cairo painting", 20);
    delete g_shop;
    return 0;
}
