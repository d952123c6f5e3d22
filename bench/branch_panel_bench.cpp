// The owner's panel and the transfers tab of the branches window at a network's centre with
// 20 branches, in the real retail window against the test relay running as a process on
// 127.0.0.1:
// - the panel from the click until its 20 ranked cards, the seven-day chart and the hint
//   cards are drawn (the report asked on a worker and picked up by the tab's poll), built
//   from 20 summaries the branches pushed; and the panel's repaint alone (the period switch);
// - the transfers tab with 200 recent transfers and 20 waiting cards;
// each beside its floor in the same run: the same labels and chart in plain Tk widgets, and a
// plain ttk::treeview filled with the same 200 rows beside 20 plain frames.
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
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

// The centre itself counts as one of these: the loop in Network starts at 1, so 19 branches join
// and the total comes to 20. panel_drawn waits for exactly this number, so fixture and wait have
// to change together.
constexpr int BRANCHES = 20;
constexpr int RECENT = 200;
// Also the number of accept buttons BM_TransfersTab waits for.
constexpr int WAITING = 20;

// One branch's pushed figures: today and the month with their payment split, a week, best
// sellers and goods running out.
Record branch_summary(int i) {
    // Rises with the index so that no two branches tie in a ranking by today's figure: branch 0
    // gets 800, branch 19 gets 800 + 712.5 = 1512.5. The other money figures are multiples of it.
    const double today = 800 + 37.5 * i;
    Record week = Record::array();
    // Days 20 to 26 December, climbing from 0.8 to 1.1 of today's figure. For branch 0 that is 640
    // up to 880, with a third value of 160 except on the fourth day, where the 30 taken off leaves
    // 130.
    for (int d = 0; d < 7; ++d)
        week.push_back(Record::array({"2026-12-" + std::to_string(20 + d), today * (0.8 + 0.05 * d), today * 0.2 - 30 * (d == 3)}));
    Record out = Record::array();
    for (int k = 0; k < 10; ++k) out.push_back(Record::array({"47600" + std::to_string(1000 + k), "Mal " + std::to_string(k), 0, 5}));
    // The payment parts add up to their totals: 0.6 + 0.35 + 0.05 of today, and 14 + 9 + 1 = 24
    // times today for the month. Keep that when changing a share.
    return Record{{"today", today},
                  {"today_pay", Record::array({today * 0.6, today * 0.35, today * 0.05})},
                  {"today_profit", today * 0.21},
                  {"month", today * 24},
                  {"month_pay", Record::array({today * 14, today * 9, today})},
                  {"month_profit", today * 5},
                  {"yest", today * 0.95},
                  {"top", Record::array({Record::array({"Çay Azərçay 100q", 120.5}), Record::array({"Su 1.5l", 80})})},
                  {"peak", "18:00"},
                  {"low", 4},
                  {"out", 2},
                  {"week", week},
                  {"out_items", out}};
}

// Builds the same transfer for the same index on each run. `names_of` must not be empty, since its
// size is the divisor that picks sender and receiver. `waiting` sets both the status and the
// prefix of the ref, so the two lists never share a ref.
Record transfer(int i, const Record& names_of, bool waiting) {
    Record lines = Record::array();
    for (int k = 0; k < 8; ++k) lines.push_back(Record{{"name", "Mal " + std::to_string(k)}, {"quantity", k + 1}});
    // Each part keeps its two digits: days 10 to 27, hours 10 to 21, and minutes 00 to 09 through
    // the fixed "0". Transfer 25 gets 2026-12-17T11:05:00.
    const std::string at = "2026-12-" + std::to_string(10 + i % 18) + "T" + std::to_string(10 + i % 12) + ":0" +
                           std::to_string(i % 10) + ":00";
    const std::size_t n = names_of.size();
    // The receiver is the next entry after the sender, wrapping at the end: with 20 ids, transfer
    // 19 goes from entry 19 to entry 0. Among the recent ones each third index, starting with 0,
    // is rejected, which gives 67 of 200.
    return Record{{"ref", (waiting ? "w" : "t") + std::to_string(i)},
                  {"from", names_of[static_cast<std::size_t>(i) % n]},
                  {"to", names_of[static_cast<std::size_t>(i + 1) % n]},
                  {"at", at},
                  {"user", "Kassir"},
                  {"lines", lines},
                  {"status", waiting ? "new" : (i % 3 ? "accepted" : "rejected")}};
}

// The fixture shared by the cases. The base window is built first, then the relay member, then the
// constructor body runs, so both exist before the first request is sent. On destruction the relay
// goes before the window.
struct Network : RetailBenchWindow {
    testing::RelayProcess relay;
    // Held here for the whole run; open_transfers serves the window from them, and the treeview
    // floor reads the same `recent` rows.
    Record incoming = Record::array(), recent = Record::array();
    Network() : RetailBenchWindow("branch_panel_bench", [](DataStore&) {}) {
        StoreInterface& st = *window->shop_store();
        // The rest of the setup uses the ids of this network, so a refused creation ends the run
        // here instead of timing an empty window.
        if (filial::create(st, "Şəbəkə", "Mərkəz")["ok"] != true) throw std::runtime_error("no network");
        // Read after the creation, because the group id, key and own branch id used below come
        // from it.
        const Record c = filial::cfg(st);
        Record bids = Record::array({c["bid"]});
        // The centre pushes a summary too, as index 0; with the 19 from the loop that makes 20.
        filial::request(filial::_auth(c, Record{{"op", "br_push"}, {"summary", branch_summary(0)}}));
        for (int i = 1; i < BRANCHES; ++i) {
            const Record r = filial::request(Record{{"op", "br_join"}, {"gid", c["gid"]}, {"key", c["key"]},
                                                    {"branch", "Filial " + std::to_string(i)}});
            // A joined branch has no store of its own here. Its identity is put together from the
            // network's id and key and the branch id the relay has just answered, so each summary
            // is pushed under its own branch.
            const Record joined{{"gid", c["gid"]}, {"key", c["key"]}, {"bid", r["bid"]}};
            filial::request(filial::_auth(joined, Record{{"op", "br_push"}, {"summary", branch_summary(i)}}));
            bids.push_back(r["bid"]);
        }
        // Runs after the joins, as `transfer` spreads senders and receivers over the full list of
        // ids.
        for (int i = 0; i < RECENT; ++i) recent.push_back(transfer(i, bids, false));
        for (int i = 0; i < WAITING; ++i) incoming.push_back(transfer(i, bids, true));
    }
};

// The cases and their captureless lambdas reach the fixture through this pointer, which main hands
// to the runner along with the factory.
Network* g_net = nullptr;

// The labels in the branches window now whose text is `text`.
int shown(const std::string& text, bool prefix = false) {
    auto w = app::BranchesWindow::current();
    // No window counts as nothing drawn, so a wait goes on polling instead of failing.
    if (!w) return 0;
    int n = 0;
    // A std::function, since the lambda has to call itself for the children.
    std::function<void(ui::Widget*)> walk = [&](ui::Widget* x) {
        // Widgets of other kinds count as an empty text. `text` must therefore not be empty, or
        // they would match as well.
        const std::string t = dynamic_cast<ui::Label*>(x) || dynamic_cast<ui::Button*>(x) ? text_of(x->cget("text")) : "";
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        n += prefix ? t.rfind(text, 0) == 0 : t == text;
        for (const auto& c : x->children()) walk(c.get());
    };
    walk(w->body);
    return n;
}

// Pumps the window's events until `drawn` holds; throws when it never does.
void until(const std::function<bool()>& drawn, const char* what) {
    // A steady clock, so a change of the system time neither shortens nor stretches the 20
    // seconds. The limit is looked at between updates; a long update is not interrupted.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!drawn()) {
        if (std::chrono::steady_clock::now() > end) throw std::runtime_error(std::string(what) + " never drawn");
        // The worker's answer is picked up by a poll on this thread, so the loop must keep
        // handling events; merely sleeping would never let `drawn` become true.
        ui::Tk::get().update();
    }
}

// Exact counts, so a half-built panel keeps the wait going: one details button for each of the 20
// branches, and the leader hint card.
bool panel_drawn() { return shown("Ətraflı ›") == BRANCHES && shown("🏆  Həftənin lideri") == 1; }

void close_window() {
    if (auto w = app::BranchesWindow::current()) w->close();
}

void BM_PanelOpenToDrawn(benchmark::State& state) {
    time_openings(
        state,
        [] {
            app::open_branches_window(*g_net->window, app::BR_TAB_PANEL);
            // The panel is filled after the open call, once the report has arrived, so the opening
            // has to wait here to include the drawing.
            until(panel_drawn, "the panel");
            // Carries out the pending layout and redraws within this round, as the plain Tk floor
            // does at its end.
            ui::Tk::get().update_idletasks();
        },
        close_window);
}

// The period switch: the panel repainted from the report it holds.
void BM_PanelRepaint(benchmark::State& state) {
    app::open_branches_window(*g_net->window, app::BR_TAB_PANEL);
    // The first report is asked for and drawn before the loop, which keeps the relay out of the
    // repaint figure.
    until(panel_drawn, "the panel");
    auto w = app::BranchesWindow::current();
    ui::SegmentedButton* period = nullptr;
    std::function<void(ui::Widget*)> find = [&](ui::Widget* x) {
        // Keeps the first segmented button met going down the tree; later ones are passed over.
        if (!period) period = dynamic_cast<ui::SegmentedButton*>(x);
        for (const auto& c : x->children()) find(c.get());
    };
    find(w->body);
    ui::Tk& tk = ui::Tk::get();
    int i = 0;
    for (auto _ : state) {
        // The index alternates 1, 0, 1, 0, so each click picks the other segment. The 6 pixels put
        // the click just inside the segment: one starting at 80 is hit at 86.
        const int x = period->segment_span(++i % 2).first + 6;  // "Bu ay", then "Bu gün"
        // A full click needs both events, generated at the same point.
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            tk.call({"event", "generate", period->path(), ev, "-x", std::to_string(x), "-y", "8", "-button", "1"});
        tk.update_idletasks();
    }
    close_window();
}

// The floor of the panel: the same labels, bars and chart in plain Tk widgets.
void BM_PlainTkPanel(benchmark::State& state) {
    const std::string font = ui::plain_font(12, false, 1.0);
    time_openings(
        state,
        [&] {
            // Made as a child of the shop window and thus its last one; the teardown destroys the
            // last child, so nothing else may be added to that window in between.
            auto* top = g_net->window->make<ui::TkWidget>("toplevel", ui::Words{"-background", "#f3f4f6"});
            ui::Tk::get().call({"wm", "geometry", top->path(), "1240x780"});
            auto* totals = top->make<ui::TkWidget>("frame");
            totals->pack(Record{{"fill", "x"}});
            for (int c = 0; c < 5; ++c)
                for (int r = 0; r < 3; ++r)
                    totals->make<ui::TkWidget>("label", ui::Words{"-text", "12 345.67 ₼", "-font", font})
                        ->grid(Record{{"row", r}, {"column", c}});
            auto* cards = top->make<ui::TkWidget>("frame");
            cards->pack(Record{{"fill", "x"}});
            for (int i = 0; i < BRANCHES; ++i) {
                auto* card = cards->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
                // Three cards to a row: card 19 lands in row 6, column 1.
                card->grid(Record{{"row", i / 3}, {"column", i % 3}});
                for (int l = 0; l < 12; ++l)
                    card->make<ui::TkWidget>("label", ui::Words{"-text", "Filial · 1 234.50 ₼", "-font", font})->pack();
                auto* bar = card->make<ui::TkWidget>("canvas", ui::Words{"-height", "8", "-width", "300"});
                bar->pack();
                ui::Tk::get().call({bar->path(), "create", "rectangle", "0", "0", "180", "8", "-fill", "#1D9E75"});
                for (int b = 0; b < 2; ++b)
                    card->make<ui::TkWidget>("button", ui::Words{"-text", "Ətraflı ›", "-font", font})->pack();
            }
            auto* chart = top->make<ui::TkWidget>("canvas", ui::Words{"-height", "220", "-width", "1200"});
            chart->pack();
            // Points stay inside the 1200 by 220 canvas: x runs from 60 to 1140, y from 20 to at
            // most 189. Branch 2 on day 3 gets x = 600 and y = 20 + 53 = 73.
            for (int i = 0; i < BRANCHES; ++i) {
                ui::Words line{chart->path(), "create", "line"};
                for (int d = 0; d < 7; ++d) {
                    line.push_back(std::to_string(60 + 180 * d));
                    line.push_back(std::to_string(20 + (i * 7 + d * 13) % 170));
                    ui::Tk::get().call({chart->path(), "create", "oval", std::to_string(57 + 180 * d), "10",
                                        std::to_string(63 + 180 * d), "16"});
                }
                // Tk takes the coordinates first, so the options are added after all seven points.
                line.insert(line.end(), {"-smooth", "1", "-width", "2.5"});
                ui::Tk::get().call(line);
            }
            ui::Tk::get().update_idletasks();
        },
        [] { g_net->window->children().back()->destroy(); });
}

std::shared_ptr<app::BranchesWindow> open_transfers() {
    app::BranchesContext c = app::branches_context_of(*g_net->window);
    // Set before the context is moved into the window. The lists come from the fixture and not
    // from the relay; a name other than "incoming" gets the recent ones.
    c.transfer_list = [](const std::string& which) { return which == "incoming" ? g_net->incoming : g_net->recent; };
    return app::BranchesWindow::open(std::move(c), app::BR_TAB_TRANSFERS);
}

void BM_TransfersTab(benchmark::State& state) {
    time_openings(
        state,
        [] {
            open_transfers();
            // One accept button belongs to each waiting card, so 20 of them mean the cards are
            // drawn.
            until([] { return shown("✓ Qəbul et") == WAITING; }, "the transfers tab");
            ui::Tk::get().update_idletasks();
        },
        close_window);
}

// The floor of the transfers tab: 20 plain frames with a label and two buttons, and a plain
// ttk::treeview filled with the 200 rows.
void BM_PlainTreeviewTransfers(benchmark::State& state) {
    const std::string font = ui::plain_font(12, false, 1.0);
    ui::Tk& tk = ui::Tk::get();
    time_openings(
        state,
        [&] {
            auto* top = g_net->window->make<ui::TkWidget>("toplevel", ui::Words{"-background", "#f3f4f6"});
            tk.call({"wm", "geometry", top->path(), "1240x780"});
            for (int i = 0; i < WAITING; ++i) {
                auto* row = top->make<ui::TkWidget>("frame", ui::Words{"-background", "#ffffff"});
                row->pack(Record{{"fill", "x"}});
                row->make<ui::TkWidget>("label", ui::Words{"-text", "Filial → bura · 05.03 09:07\nMal 0 × 1, Mal 1 × 2", "-font", font})
                    ->pack(Record{{"side", "left"}});
                // Packed from the right, so the first of the two ends up outermost.
                for (const char* b : {"✗ Rədd et", "✓ Qəbul et"})
                    row->make<ui::TkWidget>("button", ui::Words{"-text", b, "-font", font})->pack(Record{{"side", "right"}});
            }
            // Five columns, in the order of the values inserted below; "headings" hides the tree
            // column.
            auto* tree = top->make<ui::TkWidget>("ttk::treeview", ui::Words{"-columns", "d f t n s", "-show", "headings"});
            tree->pack(Record{{"fill", "both"}, {"expand", true}});
            // The ref serves as row id, and Tk refuses an id that is already in the tree, so refs
            // must stay unique.
            for (const Record& t : g_net->recent)
                tk.call({tree->path(), "insert", "", "end", "-id", field(t, "ref"), "-values",
                         std::vector<std::string>{field(t, "at"), field(t, "from"), field(t, "to"), "Mal 0 × 1, Mal 1 × 2, Mal 2 × 3",
                                   field(t, "status")}});
            tk.update_idletasks();
        },
        [] { g_net->window->children().back()->destroy(); });
}

}  // namespace

int main(int argc, char** argv) {
    // The last list pairs each measured case with its floor by name, so a renamed case must be
    // renamed there too. Opening and repaint share one floor.
    return run_window_benchmarks<Network>(
        argc, argv, g_net, [] { return new Network(); },
        {{"branch_panel_open_to_drawn_20", BM_PanelOpenToDrawn},
         {"branch_panel_repaint_20", BM_PanelRepaint},
         {"plain_tk_panel_20", BM_PlainTkPanel},
         {"transfers_tab_200_recent_20_waiting", BM_TransfersTab},
         {"plain_treeview_200_transfers", BM_PlainTreeviewTransfers}},
        {{"branch_panel_open_to_drawn_20", "plain_tk_panel_20"},
         {"branch_panel_repaint_20", "plain_tk_panel_20"},
         {"transfers_tab_200_recent_20_waiting", "plain_treeview_200_transfers"}});
}
