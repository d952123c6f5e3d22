// The branches window of a network's centre with 20 branches (this computer and 19 joined
// ones) in the real retail window, against the test relay running as a process on
// 127.0.0.1: the window opened at "Cihazlar" (the window thread's part: the relay is asked
// on a worker), and from the click until the 20 rows are drawn (relay answer and the tab's
// poll included); beside their floor, a plain Tk top-level window with a row of five tab
// buttons and 20 rows of plain frames, labels and a button, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/screens/branches/branches_open.h"
#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "retail_bench_window.h"
#include "tests/filial/relay_process.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int BRANCHES = 20;
const char* const LEGACY_MARK = "köhnə üsulla";

struct Branches : RetailBenchWindow {
    testing::RelayProcess relay;
    Branches() : RetailBenchWindow("branches_window_bench", [](DataStore&) {}) {
        StoreInterface& st = *window->shop_store();
        if (filial::create(st, "Şəbəkə", "Mərkəz")["ok"] != true) throw std::runtime_error("no network");
        const Record c = filial::cfg(st);
        for (int i = 1; i < BRANCHES; ++i)
            filial::request(Record{{"op", "br_join"}, {"gid", c["gid"]}, {"key", c["key"]},
                                   {"branch", "Filial " + std::to_string(i)}});
    }
};

Branches* g_br = nullptr;

// The rows of the devices list drawn in the window now.
int drawn_rows() {
    auto w = app::BranchesWindow::current();
    if (!w) return 0;
    int n = 0;
    std::function<void(ui::Widget*)> walk = [&](ui::Widget* x) {
        if (dynamic_cast<ui::Label*>(x)) {
            const std::string t = text_of(x->cget("text"));
            n += t.find(LEGACY_MARK) != std::string::npos || t == "bu kompüter";
        }
        for (const auto& c : x->children()) walk(c.get());
    };
    walk(w->body);
    return n;
}

// Pumps the window's events until the list is drawn; throws when it never is.
void until_drawn() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (drawn_rows() < BRANCHES) {
        if (std::chrono::steady_clock::now() > end)
            throw std::runtime_error("the devices list showed " + std::to_string(drawn_rows()) + " rows");
        ui::Tk::get().update();
    }
}

void close_window() {
    if (auto w = app::BranchesWindow::current()) w->close();
}

void BM_BranchesWindowOpen(benchmark::State& state) {
    time_openings(
        state,
        [] {
            app::open_branches_window(*g_br->window, app::BR_TAB_DEVICES);
            ui::Tk::get().update_idletasks();
        },
        [] {
            // The answer of this round lands before the next one opens.
            until_drawn();
            close_window();
        });
}

void BM_BranchesWindowOpenToDrawn(benchmark::State& state) {
    time_openings(
        state,
        [] {
            app::open_branches_window(*g_br->window, app::BR_TAB_DEVICES);
            until_drawn();
            ui::Tk::get().update_idletasks();
        },
        close_window);
}

// The floor: the same labels in plain Tk widgets.
void BM_PlainTkBranchRows(benchmark::State& state) {
    const std::string font = ui::plain_font(13, false, 1.0);
    time_openings(
        state,
        [&] {
            auto* top = g_br->window->make<ui::TkWidget>("toplevel", ui::Words{"-background", "#f3f4f6"});
            ui::Tk::get().call({"wm", "geometry", top->path(), "1240x780"});
            auto* tabs = top->make<ui::TkWidget>("frame");
            tabs->pack(Record{{"pady", 12}});
            for (const char* t : {"Panel", "Köçürmələr", "Bulud nüsxəsi", "Cihazlar", "Ayarlar"})
                tabs->make<ui::TkWidget>("button", ui::Words{"-text", t, "-font", font})->pack(Record{{"side", "left"}});
            for (int i = 0; i < BRANCHES; ++i) {
                auto* row = top->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
                row->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 3}});
                row->make<ui::TkWidget>("label", ui::Words{"-text", "Filial " + std::to_string(i) + "   ·   vm", "-font", font})
                    ->pack(Record{{"side", "left"}});
                row->make<ui::TkWidget>("button", ui::Words{"-text", "🔑 Çıxar", "-font", font})->pack(Record{{"side", "right"}});
                row->make<ui::TkWidget>("label", ui::Words{"-text", "indicə", "-font", font})->pack(Record{{"side", "right"}});
            }
            ui::Tk::get().update_idletasks();
        },
        [] {
            auto& kids = g_br->window->children();
            kids.back()->destroy();
        });
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Branches>(
        argc, argv, g_br, [] { return new Branches(); },
        {{"branches_window_open_20", BM_BranchesWindowOpen},
         {"branches_window_open_to_drawn_20", BM_BranchesWindowOpenToDrawn},
         {"plain_tk_20_branch_rows", BM_PlainTkBranchRows}},
        {{"branches_window_open_20", "plain_tk_20_branch_rows"},
         {"branches_window_open_to_drawn_20", "plain_tk_20_branch_rows"}});
}
