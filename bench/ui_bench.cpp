// Building and showing a screen of 300 widgets: themed ones (frames holding labels,
// buttons and entries, drawn on canvases) against plain Tk frames, labels, buttons and
// entries in the same layout. Each run ends with the ratio of the two.
//
// Runs on a private virtual X server when DISPLAY is not set. With UI_BENCH_COMMANDS set
// in the environment each run also writes, on standard error, how many commands of each
// kind the counted build ran (widget methods as "<w> create rectangle", callbacks as
// "::vr_*").
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench_display.h"
#include "platform/virtual_display.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

using namespace varokan;
using namespace varokan::ui;

namespace {

// 25 × 2 rows, each a frame holding 5 widgets: 300 widgets.
constexpr int ROWS = 25;
constexpr int COLUMNS = 2;

RootWindow* g_root = nullptr;
std::map<std::string, long> g_kinds;  // commands by kind, when UI_BENCH_COMMANDS is set

void place_row(Widget* row, int i) {
    row->grid(Record{
        {"row", i / COLUMNS}, {"column", i % COLUMNS}, {"padx", 6}, {"pady", 3}, {"sticky", "ew"}});
}

const Record SIDE = Record{{"side", "left"}, {"padx", 4}, {"pady", 4}};

void build_themed(Widget* page) {
    for (int i = 0; i < ROWS * COLUMNS; ++i) {
        auto* row = page->make<Frame>(Record{{"corner_radius", 8}, {"border_width", 1}});
        place_row(row, i);
        row->make<Label>(
               Record{{"text", "Məhsul " + std::to_string(i)}, {"width", 110}, {"anchor", "w"}})
            ->pack(SIDE);
        row->make<Entry>(Record{{"placeholder_text", "Miqdar"}, {"width", 90}})->pack(SIDE);
        row->make<Button>(Record{{"text", "Əlavə et"}, {"width", 90}})->pack(SIDE);
        row->make<Button>(Record{{"text", "Sil"},
                                 {"width", 60},
                                 {"fg_color", "transparent"},
                                 {"border_width", 1},
                                 {"text_color", Record::array({"#1f2328", "#e3e5e8"})}})
            ->pack(SIDE);
        row->make<Label>(Record{{"text", "12,50 ₼"}, {"width", 70}, {"anchor", "e"}})->pack(SIDE);
    }
}

void build_plain(Widget* page) {
    const std::string font = plain_font(13, false, 1.0);
    for (int i = 0; i < ROWS * COLUMNS; ++i) {
        auto* row = page->make<TkWidget>(
            "frame", Words{"-background", "#dbdbdb", "-borderwidth", 1, "-relief", "solid"});
        place_row(row, i);
        row->make<TkWidget>("label", Words{"-text", "Məhsul " + std::to_string(i), "-width", 12,
                                           "-anchor", "w", "-font", font})
            ->pack(SIDE);
        row->make<TkWidget>("entry", Words{"-width", 10, "-font", font})->pack(SIDE);
        row->make<TkWidget>("button", Words{"-text", "Əlavə et", "-font", font})->pack(SIDE);
        row->make<TkWidget>("button", Words{"-text", "Sil", "-font", font})->pack(SIDE);
        row->make<TkWidget>("label",
                            Words{"-text", "12,50 ₼", "-width", 8, "-anchor", "e", "-font", font})
            ->pack(SIDE);
    }
}

// Builds the screen, shows it and takes it down again; `timed` brackets the first two.
template <class Timed>
void show_screen(void (*build)(Widget*), Timed&& timed) {
    Widget* page = nullptr;
    timed([&] {
        page = g_root->make<TkWidget>("frame");
        page->pack(Record{{"fill", "both"}, {"expand", true}});
        build(page);
        Tk::get().update_idletasks();
    });
    page->destroy();
    Tk::get().update();
}

// The kind of one command: its name, or for a widget's method "<w> method" (with the
// item type of "create"); our callbacks all count as "::vr_*".
std::string command_kind(int objc, Tcl_Obj* const* objv) {
    std::string name = Tcl_GetString(objv[0]);
    if (name.rfind("::vr_", 0) == 0) return "::vr_*";
    if (name[0] != '.' || objc < 2) return name;
    name = std::string("<w> ") + Tcl_GetString(objv[1]);
    if (name == "<w> create" && objc > 2) name += std::string(" ") + Tcl_GetString(objv[2]);
    return name;
}

// Counts the Tcl commands run (by us and by Tk's own scripts).
int count_commands(ClientData data, Tcl_Interp*, int, const char*, Tcl_Command, int objc,
                   Tcl_Obj* const* objv) {
    ++*static_cast<long*>(data);
    if (objc > 0 && std::getenv("UI_BENCH_COMMANDS")) ++g_kinds[command_kind(objc, objv)];
    return TCL_OK;
}

void BM_Screen(benchmark::State& state, void (*build)(Widget*)) {
    for (auto _ : state) {
        show_screen(build, [&](auto&& run) {
            run();
            state.PauseTiming();
        });
        state.ResumeTiming();
    }
    long commands = 0;
    show_screen(build, [&](auto&& run) {
        Tcl_Trace trace =
            Tcl_CreateObjTrace(Tk::get().interp(), 0, 0, count_commands, &commands, nullptr);
        run();
        Tcl_DeleteTrace(Tk::get().interp(), trace);
    });
    for (const auto& [kind, n] : g_kinds) std::fprintf(stderr, "%6ld %s\n", n, kind.c_str());
    g_kinds.clear();
    state.counters["widgets"] = ROWS * COLUMNS * 6;
    state.counters["tcl_commands"] = static_cast<double>(commands);
}

// Remembers the mean real time of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto& [sum, n] = times_[run.run_name.function_name];
            sum += run.GetAdjustedRealTime();
            ++n;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double mean(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() || it->second.second == 0 ? 0
                                                            : it->second.first / it->second.second;
    }

  private:
    std::map<std::string, std::pair<double, int>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::VirtualDisplay xvfb;
    if (!bench::ensure_display(xvfb)) return 1;
    g_root = new RootWindow();
    g_root->geometry("1500x950+0+0");
    Tk::get().update();
    benchmark::RegisterBenchmark("themed_300", BM_Screen, build_themed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_tk_300", BM_Screen, build_plain)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double themed = reporter.mean("themed_300"), plain = reporter.mean("plain_tk_300");
    if (themed > 0 && plain > 0)
        std::printf("themed %.2f ms, plain Tk %.2f ms: themed/plain = %.2fx\n", themed, plain,
                    themed / plain);
    delete g_root;
    Tk::shutdown();  // before the display goes
    benchmark::Shutdown();
    return 0;
}
