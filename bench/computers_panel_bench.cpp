// The dashboard's computers panel on a server with 10 tills, in the real retail window: a
// pass whose lines changed (every line drawn anew) and an idle pass (nothing redrawn),
// beside their floor, the same 11 lines made of plain Tk frames and labels in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/net_services.h"
#include "app/screens/dashboard/computers_panel.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int TILLS = 10;

// The LAN server's records of 10 tills heard just now; `busy` turns the queue of the
// first one on and off, which changes its line.
class TenTills final : public app::NullNetServices {
  public:
    std::optional<std::map<std::string, Record>> _lan_terminals() const override {
        std::map<std::string, Record> out;
        const std::string last = iso_seconds(now());
        for (int i = 0; i < TILLS; ++i)
            out["pc-" + std::to_string(i)] =
                Record{{"name", "Kassa " + std::to_string(i + 2)}, {"last", last},
                       {"pending", i == 0 && busy ? 1 : 0}, {"failed", i == 3 ? 2 : 0},
                       {"user", "Kassir " + std::to_string(i)},
                       {"errors", i == 3 ? Record::array({Record{{"reason", "x"}}}) : Record::array()}};
        return out;
    }
    bool busy = false;
};

struct Panel : RetailBenchWindow {
    TenTills* net = nullptr;
    ui::Widget* trio = nullptr;
    app::CompBox* body = nullptr;

    Panel() : RetailBenchWindow("computers_panel_bench", [](DataStore&) {}) {
        auto services = std::make_unique<TenTills>();
        net = services.get();
        window->set_net_services(std::move(services));
        trio = window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        trio->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}});
        for (int c = 0; c < 3; ++c) trio->columnconfigure(c, Record{{"weight", 1}});
        Record today = Record::array();
        for (int i = 0; i < 40; ++i)
            today.push_back(Record{{"terminal", "Kassa " + std::to_string(i % TILLS + 1)}});
        body = app::computers_panel(*window, trio, today);
        settle();
    }
};

Panel* g_panel = nullptr;

void BM_PanelPassChanged(benchmark::State& state) {
    time_redraws(state, [] {
        g_panel->net->busy = !g_panel->net->busy;
        g_panel->body->_comp_fill();
    });
    state.counters["lines"] = static_cast<double>(g_panel->body->lines().size());
}

void BM_PanelPassIdle(benchmark::State& state) {
    time_redraws(state, [] { g_panel->body->_comp_fill(); });
}

// The floor: 11 lines of plain Tk, each a frame with two labels and a 1 px frame under it.
void BM_PlainTkLines(benchmark::State& state) {
    ui::Widget* box = g_panel->trio->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
    box->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    const std::string font = ui::plain_font(13, false, 1.0);
    const std::string bold = ui::plain_font(13, true, 1.0);
    time_redraws(state, [&] {
        while (!box->children().empty()) box->children().back()->destroy();
        for (int i = 0; i <= TILLS; ++i) {
            auto* row = box->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
            row->pack(Record{{"fill", "x"}, {"padx", 18}});
            box->make<ui::TkWidget>("frame", ui::Words{"-height", 1, "-background", "#e3e9e5"})
                ->pack(Record{{"fill", "x"}, {"padx", 18}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "●  Kassa " + std::to_string(i),
                                                      "-font", font, "-anchor", "w"})
                ->pack(Record{{"side", "left"}, {"pady", 8}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", "4 çek", "-font", bold})
                ->pack(Record{{"side", "right"}});
        }
    });
    box->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Panel>(
        argc, argv, g_panel, [] { return new Panel(); },
        {{"computers_panel_pass_10_tills", BM_PanelPassChanged},
         {"computers_panel_idle_pass", BM_PanelPassIdle},
         {"plain_tk_11_lines", BM_PlainTkLines}},
        {{"computers_panel_pass_10_tills", "plain_tk_11_lines"},
         {"computers_panel_idle_pass", "plain_tk_11_lines"}});
}
