// Moving between screens in the real retail window: switching between two pages held in
// the page cache (40 rows of 6 labels each, a sale screen or dashboard of modest size),
// building such a page anew, and opening a new placeholder page. Each is printed beside a
// floor measured in the same run: for the switch, hiding one plain Tk frame of as many
// labels and showing the other; for the builds, as many plain Tk labels made in a frame,
// laid out and destroyed.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/screen.h"
#include "retail_bench_window.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int ROWS = 40, COLUMNS = 6;

// A screen whose page of ROWS × COLUMNS labels is kept in the page cache and shown from it
// while it lives.
class CachedPageScreen : public app::Screen {
  public:
    CachedPageScreen(app::AppContext& ctx, std::string view) : Screen(ctx), view_(std::move(view)) {}
    void build(ui::Widget*) override {
        auto& window = dynamic_cast<app::MainWindow&>(ctx_);
        if (ui::Widget* page = window.pages()._cached_page(view_)) {
            window._clear_content();
            page->grid();
            return;
        }
        window._clear_content();
        auto* page = window.content->make<ui::Frame>(Record{{"corner_radius", 0}, {"fg_color", "transparent"}});
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c)
                page->make<ui::Label>(Record{{"text", view_ + " " + std::to_string(r) + "/" + std::to_string(c)}})
                    ->grid(Record{{"row", r}, {"column", c}, {"padx", 4}, {"pady", 2}});
        page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
        window.pages()._cache_page(view_, page);
    }

  private:
    std::string view_;
};

app::ScreenFactory cached_page(const std::string& view) {
    return [view](app::AppContext& ctx) { return std::make_unique<CachedPageScreen>(ctx, view); };
}

struct Shell : RetailBenchWindow {
    Shell() : RetailBenchWindow("navigation_bench", [](DataStore&) {}) {
        window->set_view_screen("pos", cached_page("pos"));
        window->set_view_screen("dashboard", cached_page("dashboard"));
        window->set_view_screen("history", app::ScreenFactory());  // a placeholder page
    }
    // Timers that fell due (the cover's removal, hidden pages destroyed) run here.
    void settle() { ui::Tk::get().update(); }
    void go(const std::string& view) {
        window->_navigate(view);
        ui::Tk::get().update_idletasks();
    }
};

Shell* g_shell = nullptr;

void BM_SwitchCachedPages(benchmark::State& state) {
    for (const char* view : {"pos", "dashboard", "pos"}) {
        g_shell->go(view);
        g_shell->settle();
    }
    bool to_dashboard = true;
    for (auto _ : state) {
        g_shell->go(to_dashboard ? "dashboard" : "pos");
        state.PauseTiming();
        g_shell->settle();
        to_dashboard = !to_dashboard;
        state.ResumeTiming();
    }
}

void BM_NewCachedKindPage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shell->go("blank");
        g_shell->window->_invalidate_views();  // the next opening builds the page anew
        g_shell->settle();
        state.ResumeTiming();
        g_shell->go("pos");
    }
    g_shell->settle();
}

void BM_NewPlaceholderPage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_shell->go("blank");
        g_shell->settle();
        state.ResumeTiming();
        g_shell->go("history");
    }
    g_shell->settle();
}

// The widgets under `w`, itself included.
int count(const ui::Widget* w) {
    int n = 1;
    for (const auto& child : w->children()) n += count(child.get());
    return n;
}

// The floor of a switch: two plain Tk frames of ROWS × COLUMNS labels, one hidden and the
// other shown in turn.
void BM_PlainTkSwap(benchmark::State& state) {
    ui::TkWidget* pages[2];
    for (auto*& page : pages) {
        page = g_shell->window->make<ui::TkWidget>("frame");
        for (int i = 0; i < ROWS * COLUMNS; ++i)
            page->make<ui::TkWidget>("label", ui::Words{"-text", "Mal " + std::to_string(i)})
                ->grid(Record{{"row", i / COLUMNS}, {"column", i % COLUMNS}});
    }
    pages[0]->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    ui::Tk::get().update_idletasks();
    int shown = 0;
    for (auto _ : state) {
        pages[shown]->place_forget();
        shown = 1 - shown;
        pages[shown]->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
        ui::Tk::get().update_idletasks();
    }
    for (auto* page : pages) page->destroy();
}

// The floor of a build: `state.range(0)` plain Tk labels gridded in a frame over the
// window, laid out and destroyed.
void BM_PlainTkLabels(benchmark::State& state) {
    const std::string font = ui::plain_font(12, false, 1.0);
    const auto labels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* page = g_shell->window->make<ui::TkWidget>("frame");
        page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
        for (int i = 0; i < labels; ++i)
            page->make<ui::TkWidget>("label", ui::Words{"-text", "Mal " + std::to_string(i), "-font", font})
                ->grid(Record{{"row", i / COLUMNS}, {"column", i % COLUMNS}});
        ui::Tk::get().update_idletasks();
        page->destroy();
    }
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shell = new Shell();
    g_shell->go("history");
    const int placeholder_widgets = count(g_shell->window->content) - 1;
    in_ms("switch_cached_pages", BM_SwitchCachedPages);
    in_ms("plain_tk_swap", BM_PlainTkSwap);
    in_ms("new_cached_kind_page", BM_NewCachedKindPage);
    in_ms("plain_tk_page", BM_PlainTkLabels)->Arg(ROWS * COLUMNS);
    in_ms("new_placeholder_page", BM_NewPlaceholderPage);
    in_ms("plain_tk_placeholder", BM_PlainTkLabels)->Arg(placeholder_widgets);
    const MeanReporter& reporter = run.run();
    print_against_floors(reporter, {{"switch_cached_pages", "plain_tk_swap"},
                                    {"new_cached_kind_page", "plain_tk_page"},
                                    {"new_placeholder_page", "plain_tk_placeholder"}});
    std::printf("placeholder page: %d widgets\n", placeholder_widgets);
    delete g_shell;
    return 0;
}
