// The settings window in the real retail window: opening it (the page list and its first
// page), and opening its Look page with its design tiles and the eight drawn layout
// pictures; each beside a page of plain Tk frames and labels of the same widget count,
// built, laid out and destroyed in the same run. The eight pictures drawn and reduced alone
// stand beside a bare fill of their eight canvases.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/fixed_tables/tables.h"
#include "app/kits/rgba_canvas.h"
#include "app/screens/settings/look/layout_chooser.h"
#include "app/screens/settings/look/layout_preview.h"
#include "app/screens/settings/settings_screen.h"
#include "app/shell/screen_memory.h"
#include "plain_tk_page.h"
#include "retail_bench_window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

struct Settings : RetailBenchWindow {
    Settings() : RetailBenchWindow("settings_look_bench", [](DataStore&) {}) {}
    app::SettingsScreen& open(const std::string& page) {
        window->memory().set_cur = page;
        window->_invalidate_views();
        window->_navigate("settings");
        ui::Tk::get().update_idletasks();
        return dynamic_cast<app::SettingsScreen&>(*window->current_screen());
    }
};

Settings* g_set = nullptr;
int g_window_widgets = 0, g_look_widgets = 0;

int count(const ui::Widget* w) {
    int n = 1;
    for (const auto& child : w->children()) n += count(child.get());
    return n;
}

// The widgets of the settings window on the page `page` (the page area's own frame apart).
int widgets_on(const std::string& page) {
    g_set->open(page);
    return count(g_set->window->content) - 1;
}

void BM_SettingsWindowOpen(benchmark::State& state) {
    time_openings(state, [] { g_set->open("biz"); }, [] { g_set->window->_navigate("blank"); });
}

void BM_LookPageOpen(benchmark::State& state) {
    app::SettingsScreen& s = g_set->open("biz");
    time_openings(
        state,
        [&] {
            s._set_open("look");
            ui::Tk::get().update_idletasks();
        },
        [&] { s._set_open("biz"); });
}

void BM_PlainTkSettingsWindow(benchmark::State& state) {
    g_set->window->_navigate("blank");
    settle();
    for (auto _ : state) plain_tk_page(*g_set->window, g_window_widgets);
}

void BM_PlainTkLookPage(benchmark::State& state) {
    for (auto _ : state) plain_tk_page(*g_set->window, g_look_widgets);
}

void BM_EightLayoutPictures(benchmark::State& state) {
    const Record palette = app::layout_palette(g_set->window->look());
    for (auto _ : state)
        for (const char* kind : {"pos", "admin"})
            for (const auto& [key, layout] : std::string(kind) == "pos" ? app::POS_LAYOUTS() : app::ADMIN_LAYOUTS())
                benchmark::DoNotOptimize(app::draw_layout_preview(kind, key, palette).rgba.data());
}

// The same pictures drawn on their canvases without the reduction, to tell the two apart.
void BM_EightLayoutCanvases(benchmark::State& state) {
    const Record palette = app::layout_palette(g_set->window->look());
    for (auto _ : state)
        for (const char* kind : {"pos", "admin"})
            for (const auto& [key, layout] : std::string(kind) == "pos" ? app::POS_LAYOUTS() : app::ADMIN_LAYOUTS())
                benchmark::DoNotOptimize(app::draw_layout_canvas(kind, key, palette).pixels().rgba.data());
}

// The floor of the pictures: their eight canvases filled with the background, no shape drawn.
void BM_EightBareCanvases(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < 8; ++i) {
            app::RgbaCanvas canvas(468, 288, app::Rgba{16, 16, 16, 255});
            benchmark::DoNotOptimize(canvas.pixels().rgba.data());
        }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Settings>(
        argc, argv, g_set,
        [] {
            auto* s = new Settings();
            g_set = s;
            g_window_widgets = widgets_on("biz");
            g_look_widgets = widgets_on("look") - g_window_widgets;
            std::fprintf(stderr, "widgets: settings window %d, look page %d more\n", g_window_widgets,
                         g_look_widgets);
            s->window->_navigate("blank");
            settle();
            return s;
        },
        {{"settings_window_open", BM_SettingsWindowOpen},
         {"look_page_open_8_previews", BM_LookPageOpen},
         {"plain_tk_settings_window", BM_PlainTkSettingsWindow},
         {"plain_tk_look_page", BM_PlainTkLookPage},
         {"eight_layout_pictures", BM_EightLayoutPictures},
         {"eight_layout_canvases_unreduced", BM_EightLayoutCanvases},
         {"eight_bare_canvases", BM_EightBareCanvases}},
        {{"settings_window_open", "plain_tk_settings_window"},
         {"look_page_open_8_previews", "plain_tk_look_page"},
         {"eight_layout_pictures", "eight_bare_canvases"}});
}
