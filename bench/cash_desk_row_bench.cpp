// The dashboard's cash-desk row in the real retail window over 3,000 of today's sales on 8
// desks (five desk cards and the total), beside its floor, the same number of plain Tk frames
// and labels in the same six cards, all in one run; and the row's figures over the same
// sales beside a bare loop that adds up their totals by desk.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "app/screens/dashboard/cash_desk_figures.h"
#include "app/screens/dashboard/cash_desk_row.h"
#include "app/shell/screen_memory.h"
#include "retail_bench_window.h"
#include "store/clock.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int SALES = 3000;
constexpr int DESKS = 8;

// 3,000 sales of today on Kassa 1 to Kassa 8: cash, card and mixed, every tenth sale
// refunded.
void fill_sales(DataStore& store) {
    const std::string at = iso_micro(now());
    store.conn().transaction([&] {
        for (int i = 0; i < SALES; ++i) {
            const double total = 2.5 + i % 40;
            const int kind = i % 3;
            const double cash = kind == 0 ? total : kind == 1 ? 0 : total / 2;
            store.conn().run(
                "INSERT INTO sales(id, created_at, total, status, payment_method, terminal, "
                "cash_part, card_part, "
                "refunded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {uid(), at, total, i % 10 == 9 ? "refunded" : "completed",
                 kind == 0   ? "Nəğd"
                 : kind == 1 ? "Kart"
                             : "Qarışıq",
                 "Kassa " + std::to_string(i % DESKS + 1), cash, total - cash,
                 i % 10 == 9 ? Record(at) : Record(nullptr)});
        }
    });
}

struct RowBench : RetailBenchWindow {
    Record today = Record::array();
    ui::Widget* holder = nullptr;
    int frames = 0, labels = 0;  // what one row is made of

    RowBench() : RetailBenchWindow("cash_desk_row_bench", fill_sales) {
        const Record data = db().dashboard_data();
        today = data["today_sales"];
        const Day day = local_today();
        window->memory().dash.page.today_returns =
            db().returns_summary(day_start_iso(day), day_start_iso(add_days(day, 1)));
        holder = window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        holder->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}});
        draw_row();
        count(holder->children().front().get());
    }
    void draw_row() {
        while (!holder->children().empty()) holder->children().back()->destroy();
        app::_kassa_row(*window, holder, today, 12.4, 1000);
    }
    void count(ui::Widget* w) {
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get()))
                ++labels;
            else
                ++frames;
            count(c.get());
        }
    }
};

RowBench* g_bench = nullptr;

void BM_KassaRow(benchmark::State& state) {
    time_redraws(state, [] { g_bench->draw_row(); });
    state.counters["sales"] = SALES;
    state.counters["widgets"] = g_bench->frames + g_bench->labels;
}

// The floor: six cards of plain Tk frames and labels, as many of each as the row holds.
void BM_PlainTkCards(benchmark::State& state) {
    const std::string font = ui::plain_font(13, false, 1.0);
    const int cards = 6;
    const int inner_frames = g_bench->frames / cards - 1, card_labels = g_bench->labels / cards;
    time_redraws(state, [&] {
        ui::Widget* holder = g_bench->holder;
        while (!holder->children().empty()) holder->children().back()->destroy();
        auto* row = holder->make<ui::TkWidget>("frame", ui::Words{"-background", "#f3f6f4"});
        row->pack(Record{{"fill", "x"}});
        for (int c = 0; c < cards; ++c) {
            auto* card = row->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
            card->grid(Record{{"row", 0}, {"column", c}, {"sticky", "nsew"}, {"padx", 7}});
            std::vector<ui::Widget*> lines;
            for (int f = 0; f < inner_frames; ++f) {
                auto* line = card->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
                line->pack(Record{{"fill", "x"}, {"padx", 16}});
                lines.push_back(line);
            }
            for (int l = 0; l < card_labels; ++l)
                lines[l % lines.size()]
                    ->make<ui::TkWidget>("label", ui::Words{"-text", "1 234.50", "-font", font,
                                                            "-background", "#ffffff"})
                    ->pack(Record{{"side", l % 2 ? "right" : "left"}});
        }
    });
}

// The row's figures alone: every desk's cash, card, receipts and returns and the day's total.
void BM_DeskFigures(benchmark::State& state) {
    const app::ReturnCounts returns =
        app::returns_by_desk(g_bench->window->memory().dash.page.today_returns);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            app::desk_section(g_bench->today, returns, "Kassa 1", app::ROW_DESKS));
}

// Its floor: one bare pass adding up the totals of the same lines by desk.
void BM_BareLoop(benchmark::State& state) {
    for (auto _ : state) {
        std::map<std::string, double> sums;
        for (const Record& s : g_bench->today)
            sums[s.at("terminal").get<std::string>()] += s.at("total").get<double>();
        benchmark::DoNotOptimize(sums);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<RowBench>(
        argc, argv, g_bench, [] { return new RowBench(); },
        {{"kassa_row_3000_sales_8_desks", BM_KassaRow},
         {"plain_tk_6_cards_same_widgets", BM_PlainTkCards},
         {"desk_figures_3000_sales", BM_DeskFigures, benchmark::kMicrosecond},
         {"bare_loop_3000_sales", BM_BareLoop, benchmark::kMicrosecond}},
        {{"kassa_row_3000_sales_8_desks", "plain_tk_6_cards_same_widgets"},
         {"desk_figures_3000_sales", "bare_loop_3000_sales"}});
}
