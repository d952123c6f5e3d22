// The notes window with 300 notes (a third of them dated) in the real retail window: the
// window opened, and its list refilled after a change, beside their floor, the same 300
// rows made of plain Tk frames and labels (done box, text, reminder, delete) in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/screens/home/notes_window.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "ui/fonts.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int NOTES = 300;

struct Notes : RetailBenchWindow {
    Notes()
        : RetailBenchWindow("notes_window_bench", [](DataStore& db) {
              const Day today = local_today();
              for (int i = 0; i < NOTES; ++i)
                  db.note_save(Record{{"text", "Qeyd " + std::to_string(i) + ": firmaya zəng et, sifarişi yoxla"},
                                      {"due", i % 3 == 0 ? iso_text(add_days(today, i % 40 - 10)) : ""}});
          }) {}
};

Notes* g_notes = nullptr;

void BM_NotesWindowOpen(benchmark::State& state) {
    time_openings(
        state,
        [] {
            _notes_window(*g_notes->window);
            ui::Tk::get().update_idletasks();  // the rows are drawn at their first layout
        },
        [] {
            if (auto w = app::NotesWindow::open_now()) w->close();
        });
}

void BM_NotesWindowFill(benchmark::State& state) {
    _notes_window(*g_notes->window);
    settle();
    std::shared_ptr<app::NotesWindow> w = app::NotesWindow::open_now();
    time_redraws(state, [&] { w->fill(); });
    w->close();
    settle();
}

// The floor: 300 rows of plain Tk in a plain top-level window, each a frame with four labels.
void BM_PlainTkNoteRows(benchmark::State& state) {
    auto* top = g_notes->window->make<ui::TkWidget>("toplevel", ui::Words{"-background", "#f3f4f6"});
    ui::Tk::get().call({"wm", "geometry", top->path(), "680x560"});
    auto* box = top->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    const std::string font = ui::plain_font(14, false, 1.0);
    const std::string bold = ui::plain_font(12, true, 1.0);
    time_redraws(state, [&] {
        while (!box->children().empty()) box->children().back()->destroy();
        for (int i = 0; i < NOTES; ++i) {
            auto* row = box->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
            row->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 1}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "☐", "-font", font})->pack(Record{{"side", "left"}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "🗑", "-font", font})->pack(Record{{"side", "right"}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "sabah", "-font", bold})
                ->pack(Record{{"side", "right"}, {"padx", 6}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "Qeyd " + std::to_string(i), "-font", font,
                                                      "-anchor", "w"})
                ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        }
    });
    top->destroy();
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Notes>(
        argc, argv, g_notes, [] { return new Notes(); },
        {{"notes_window_open_300", BM_NotesWindowOpen},
         {"notes_window_fill_300", BM_NotesWindowFill},
         {"plain_tk_300_note_rows", BM_PlainTkNoteRows}},
        {{"notes_window_open_300", "plain_tk_300_note_rows"}, {"notes_window_fill_300", "plain_tk_300_note_rows"}});
}
