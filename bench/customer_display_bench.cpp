// The customer display on a 1920 × 1080 monitor: a cart change with 20 lines shown, beside
// the same labels made by plain Tk; and a slide step to a 12-megapixel JPEG, timed on the
// window thread alone (the step and the drawing of the fitted picture when the worker is
// done), beside decoding the same file alone and beside Tk's own put of a picture of that
// size. Starts its own Xvfb without DISPLAY.
#include <benchmark/benchmark.h>
#include <gd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/screens/customer_display/customer_display.h"
#include "app/screens/customer_display/display_view.h"
#include "photo_12mp.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

namespace varokan {
namespace {

using Clock = std::chrono::steady_clock;
using app::CustomerDisplay;
namespace cdisp = app::cdisp;

ui::RootWindow* g_root = nullptr;
std::filesystem::path g_folder;

Record cart_state(int lines, int changed) {
    Record state{{"lines", Record::array()}, {"total", 0.0}, {"discount", 0.5}, {"bonus", 0.0}};
    double total = 0;
    for (int i = 0; i < lines; ++i) {
        const double qty = i == lines - 1 ? 1 + changed % 5 : 1;
        state["lines"].push_back(Record{{"id", std::to_string(i)},
                                        {"name", "Süd Atena 2.5% 1 L № " + std::to_string(i)},
                                        {"qty", qty},
                                        {"price", 2.35},
                                        {"unit", "əd"}});
        total += qty * 2.35;
    }
    state["total"] = total - 0.5;
    return state;
}

std::unique_ptr<CustomerDisplay> open_display(const std::string& folder) {
    Record cfg{{"on", true}, {"folder", folder}, {"secs", 600}, {"welcome", "Xoş gəlmisiniz!"}};
    CustomerDisplay::Timing t;
    t.first_slide_ms = 3'600'000;  // the steps are the benchmark's own
    t.decode_poll_ms = 1;
    auto d = std::make_unique<CustomerDisplay>(*g_root, cfg, cdisp::DisplayRect{0, 0, 1920, 1080},
                                               "Bərəkət Market", CustomerDisplay::Hooks{}, t);
    while (!d->built()) bench::settle();
    return d;
}

// A push of the cart with one line's quantity changed, rows drawn anew.
void BM_CartChange(benchmark::State& state) {
    auto d = open_display("");
    d->push(cart_state(20, 0), true);
    bench::settle();
    int n = 0;
    bench::time_redraws(state, [&] { d->push(cart_state(20, ++n), false); });
}

// The floor: the same shown lines (the display's row count of them, three labels each) and
// the two totals, made by plain Tk in a frame emptied first.
void BM_PlainTkLabels(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", ".floor", "-bg", "#111c16"});
    tk.call({"wm", "geometry", ".floor", "1920x1080+0+0"});
    tk.call({"frame", ".floor.list", "-bg", "#111c16"});
    tk.call({"pack", ".floor.list", "-fill", "both", "-expand", 1});
    tk.call({"label", ".floor.total", "-font", "{Segoe UI} 120 bold"});
    tk.call({"pack", ".floor.total"});
    bench::settle();
    const int rows = cdisp::display_rows(1080, cdisp::display_fonts(1080).fz);
    int n = 0;
    bench::time_redraws(state, [&] {
        tk.call({"destroy", ".floor.list.r"});  // nothing on the first round
        tk.call({"frame", ".floor.list.r", "-bg", "#111c16"});
        tk.call({"pack", ".floor.list.r", "-fill", "x"});
        const cdisp::CartView view = cdisp::cart_view(cart_state(20, ++n), rows);
        int i = 0;
        for (const cdisp::ShownLine& line : view.lines) {
            const std::string row = ".floor.list.r.l" + std::to_string(i++);
            tk.call({"frame", row, "-bg", "#111c16"});
            tk.call({"pack", row, "-fill", "x", "-pady", 1});
            tk.call({"label", row + ".n", "-text", line.name, "-font", "{Segoe UI} 31 bold"});
            tk.call({"label", row + ".a", "-text", line.amount, "-font", "{Segoe UI} 31 bold"});
            tk.call({"label", row + ".d", "-text", line.detail, "-font", "{Segoe UI} 28"});
            tk.call({"grid", row + ".n", "-row", 0, "-column", 0, "-sticky", "w"});
            tk.call({"grid", row + ".a", "-row", 0, "-column", 1, "-sticky", "e"});
            tk.call({"grid", row + ".d", "-row", 1, "-column", 0, "-sticky", "w"});
        }
        tk.call({".floor.total", "configure", "-text", view.total});
    });
    tk.call({"destroy", ".floor"});
}

void write_photo() {
    g_folder = std::filesystem::temp_directory_path() / "customer_display_bench";
    std::filesystem::create_directories(g_folder);
    std::ofstream(g_folder / "aksiya.jpg", std::ios::binary) << bench::photo_12mp_jpeg();
}

// One slide step to the 12-megapixel photo (the only one, so every step reads it again),
// the cart empty: the window thread's time in the step and in the event that draws the
// fitted picture; the worker's decoding meanwhile is not counted.
void BM_SlideStepWindowThread(benchmark::State& state) {
    auto d = open_display(g_folder.string());
    while (d->pictures_drawn() == 0) bench::settle();
    for (auto _ : state) {
        const int before = d->pictures_drawn();
        Clock::duration busy{};
        auto t0 = Clock::now();
        d->slide();
        busy += Clock::now() - t0;
        while (d->pictures_drawn() == before) {
            t0 = Clock::now();
            ui::Tk::get().update();
            const auto spent = Clock::now() - t0;
            if (d->pictures_drawn() != before) busy += spent;
        }
        t0 = Clock::now();
        ui::Tk::get().update_idletasks();
        busy += Clock::now() - t0;
        state.SetIterationTime(std::chrono::duration<double>(busy).count());
    }
}

// What Tk alone takes for the drawing half: a fitted 1920 × 1080 picture put into a photo
// shown by a plain label, drawn.
void BM_PlainPhotoPut(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", ".photo_floor"});
    tk.call({"wm", "geometry", ".photo_floor", "1920x1080+0+0"});
    ui::Pixels px(1920, 1080);
    for (size_t i = 0; i < px.rgba.size(); ++i)
        px.rgba[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : i * 7);
    ui::put_photo("photo_floor_image", px.width, px.height, px.rgba.data());
    tk.call({"label", ".photo_floor.l", "-image", "photo_floor_image", "-bd", 0});
    tk.call({"place", ".photo_floor.l", "-x", 0, "-y", 0});
    bench::settle();
    bench::time_redraws(
        state, [&] { ui::put_photo("photo_floor_image", px.width, px.height, px.rgba.data()); });
    tk.call({"destroy", ".photo_floor"});
    tk.call({"image", "delete", "photo_floor_image"});
}

// The floor: the photo read and decoded by libgd, nothing else.
void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state) bench::decode_jpeg_file((g_folder / "aksiya.jpg").string());
}

}  // namespace
}  // namespace varokan

int main(int argc, char** argv) {
    using namespace varokan;
    bench::WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    write_photo();
    g_root = new ui::RootWindow();
    bench::in_ms("cd_cart_change_20_lines", BM_CartChange);
    bench::in_ms("plain_tk_labels_20_lines", BM_PlainTkLabels);
    bench::in_ms("cd_slide_step_12mp_window_thread", BM_SlideStepWindowThread)
        ->UseManualTime()
        ->Iterations(10);
    bench::in_ms("decode_only_12mp", BM_DecodeOnly)->Iterations(10);
    bench::in_ms("plain_tk_photo_put_1920x1080", BM_PlainPhotoPut);
    bench::print_against_floors(
        run.run(), {{"cd_cart_change_20_lines", "plain_tk_labels_20_lines"},
                    {"cd_slide_step_12mp_window_thread", "decode_only_12mp"},
                    {"cd_slide_step_12mp_window_thread", "plain_tk_photo_put_1920x1080"}});
    delete g_root;
    std::filesystem::remove_all(g_folder);
    return 0;
}
