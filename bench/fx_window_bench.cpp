// One keystroke in the currency converter with 12 cards, in the real retail window: the key
// release in the manat field that reads its amount and rewrites the eleven other cards,
// beside its floor, the same eleven texts written into plain Tk entries, in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/screens/home/fx_amounts.h"
#include "app/screens/home/fx_cards.h"
#include "app/screens/home/fx_window.h"
#include "app/shell/screen_memory.h"
#include "retail_bench_window.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

const Texts CODES = {"USD", "EUR", "RUB", "GBP", "TRY", "GEL", "JPY", "CNY", "UAH", "KZT", "CHF"};

struct Converter : RetailBenchWindow {
    std::shared_ptr<app::FxWindow> fx;
    ui::Entry* azn = nullptr;
    ui::Widget* plain = nullptr;
    std::vector<ui::Widget*> plain_entries;

    Converter() : RetailBenchWindow("fx_window_bench", [](DataStore&) {}) {
        auto rates = std::make_shared<app::HomeRates>();
        rates->date = "30.12.2026";
        double r = 0.013;
        for (const std::string& c : CODES) rates->rates[c] = r *= 1.9;
        window->memory().home.cache.rates = rates;
        window->_set_meta("fx_cards", "AZN," + app::codes_joined(CODES));
        fx = app::_home_fx_window(*window, nullptr,
                                  {[] {
                                       return Texts{"USD", "EUR", "RUB", "TRY"};
                                   },
                                   [] {}});
        azn = fx->field("AZN");
        plain = window->make<ui::TkWidget>("frame");
        plain->place(Record{{"x", 0}, {"y", 0}});
        const std::string font = ui::plain_font(26, false, 1.0);
        for (std::size_t i = 0; i <= CODES.size(); ++i) {
            auto* e =
                plain->make<ui::TkWidget>("entry", ui::Words{"-font", font, "-justify", "right"});
            e->pack();
            plain_entries.push_back(e);
        }
        settle();
        // Key events go to the field that holds the keyboard, as a user's do.
        ui::Tk::get().call({"focus", "-force", azn->entry_path()});
        settle();
    }
    ~Converter() {
        if (fx) fx->close();
        fx.reset();
    }
};

Converter* g_fx = nullptr;

// The amount typed grows by one digit a keystroke, then starts again.
std::string typed(int n) { return std::to_string(1 + n % 9) + std::string(n % 5, '5'); }

void BM_ConverterKeystroke(benchmark::State& state) {
    const std::string path = g_fx->azn->entry_path();
    int n = 0;
    time_redraws(state, [&] {
        g_fx->azn->erase("0", "end");
        g_fx->azn->insert("0", typed(n++));
        ui::Tk::get().call({"event", "generate", path, "<KeyRelease>", "-keysym", "5"});
    });
    state.counters["cards"] = static_cast<double>(g_fx->fx->cards().size());
    // The last amount typed, in manat, as the converter read it: the keys did reach it.
    state.counters["azn"] = g_fx->fx->amount_azn();
}

// The floor: the same amount converted and written into eleven plain Tk entries.
void BM_PlainEntryLoop(benchmark::State& state) {
    int n = 0;
    time_redraws(state, [&] {
        const double amount = std::stod(typed(n++));
        for (std::size_t i = 0; i < CODES.size(); ++i) {
            ui::Widget* e = g_fx->plain_entries[i + 1];
            e->call("delete", {0, "end"});
            e->call("insert", {0, app::fmtv(amount / (0.013 * (i + 1)))});
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Converter>(
        argc, argv, g_fx, [] { return new Converter(); },
        {{"fx_keystroke_12_cards", BM_ConverterKeystroke, benchmark::kMicrosecond},
         {"plain_tk_11_entries", BM_PlainEntryLoop, benchmark::kMicrosecond}},
        {{"fx_keystroke_12_cards", "plain_tk_11_entries"}});
}
