// The owner's panel "Panel": the network's common report (the figures every branch sent with
// its last sync) as a totals card, ranked branch cards, a seven-day chart and hint cards,
// with the actions that send goods and change a price for every branch. The report comes
// from the relay on a worker; the window thread looks for it every 300 ms. A failed load
// keeps the last good report on screen; the switches repaint from it without a request.
#include <algorithm>
#include <memory>
#include <optional>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branch_rows.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/branches/central_price_dialog.h"
#include "app/screens/branches/panel_tab.h"
#include "app/screens/branches/panel_texts.h"
#include "app/screens/branches/transfer_dialog.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/day_summary.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Unscaled units; px() turns them into screen pixels. The fixed positions in draw() go with this
// number: the plot runs from 12 down to 192 and the day labels sit 10 above the bottom edge, so a
// new height needs those looked at too.
constexpr int PANEL_CHART_HEIGHT = 220;

// The period's figures of one branch entry: takings, the [cash, card, credit] split (all
// cash when the summary has none) and profit.
struct PanelRow {
    // Both records are copies, so a row stays whole while paint() sorts the vector and moves rows
    // about.
    Record entry;
    Record summary;
    double takings = 0, profit = 0;
    double pay[3] = {0, 0, 0};
};

// The period picks a key prefix and the other figures hang on it: "gun" reads today, today_profit
// and today_pay, and any other value reads the month keys. A summary that is missing or not an
// object becomes an empty one, so such a branch still gets a row, with no figures of its own.
PanelRow branch_panel_row(const Record& b, const std::string& per) {
    PanelRow r;
    r.entry = b;
    r.summary = member(b, "summary").is_object() ? member(b, "summary") : Record::object();
    const std::string k = per == "gun" ? "today" : "month";
    r.takings = number_of(summary_figure(r.summary, k));
    r.profit = number_of(summary_figure(r.summary, k + "_profit"));
    const Record& pay = member(r.summary, k + "_pay");
    // A short list leaves the rest at zero: [300, 120] gives cash 300, card 120, credit 0. Only a
    // missing or empty list puts the whole takings under cash.
    if (pay.is_array() && !pay.empty())
        for (std::size_t i = 0; i < 3 && i < pay.size(); ++i) r.pay[i] = number_of(pay[i]);
    else
        r.pay[0] = r.takings;
    return r;
}

// State of one open panel. build() makes the widgets, load() starts a request, poll() stores the
// good report and calls paint(), and paint() ends with draw() and fill_smart(). It has to live in
// a shared_ptr, because timers and button handlers reach it through weak_from_this() and do
// nothing once it is gone.
struct PanelTab : std::enable_shared_from_this<PanelTab> {
    // Set before build(), which reads the look and the store through it. The widget pointers below
    // stay null until build() has run, so load() and paint() must come after it.
    BranchesWindow* w = nullptr;
    ui::Label* header = nullptr;
    ui::Frame* totals = nullptr;
    ui::Frame* cards = nullptr;
    ui::TkWidget* chart = nullptr;
    ui::Frame* legend = nullptr;
    ui::Frame* smart = nullptr;
    // The panel's state: the period ("gun", "ay"), the chart's metric (1 takings, 2
    // profit) and the last report that loaded.
    std::string per = "gun";
    int met = 1;
    // Null until the first good report. paint() and draw() test for that, so a switch pressed or a
    // resize arriving during the first load draws no figures.
    Record data;
    // This branch's own id, read once in build(). It hides the send button on the own card and
    // keeps the own branch out of the stock warning.
    std::string own_bid;
    std::optional<StockWarning> warning;  // worked out once per report

    void build(ui::Frame* body);
    void load();
    void poll(std::shared_ptr<BackgroundJob> job);
    void paint();
    void draw();
    void fill_smart();
    std::optional<StockWarning> find_warning() const;
    void branch_card(ui::Frame* at, const PanelRow& r, double total, int rank, int row, int col);
    // The callback handed to dialogs and to the refresh button. It may run long after the tab was
    // left, so it holds the tab weakly and loads only while the window still exists.
    std::function<void()> reload() {
        std::weak_ptr<PanelTab> me = weak_from_this();
        return [me] {
            if (auto t = me.lock(); t && t->w->win) t->load();
        };
    }
};

ui::Frame* bare_frame(ui::Widget* at) { return at->make<ui::Frame>(Record{{"fg_color", "transparent"}}); }

// Lays out the fixed parts once. The totals, cards, legend and smart frames are left empty here;
// paint(), draw() and fill_smart() clear and refill them for each report or switch.
void PanelTab::build(ui::Frame* body) {
    Look& look = *w->ctx.look;
    auto* page = body->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    page->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    std::weak_ptr<PanelTab> me = weak_from_this();
    // Wraps a handler so that it runs only while both the tab and its window exist, and passes the
    // widget's own arguments on after the tab. A handler that captured `this` instead would keep a
    // dangling pointer once the tab is replaced.
    auto on = [me](auto fn) {
        return [me, fn](auto&&... a) {
            if (auto t = me.lock(); t && t->w->win) fn(*t, a...);
        };
    };

    auto* top = bare_frame(page);
    top->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", Record::array({4, 6})}});
    header = top->make<ui::Label>(Record{{"text", "Yüklənir…"}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    header->pack(Record{{"side", "left"}});
    auto* period = top->make<ui::SegmentedButton>(
        Record{{"values", Record::array({"Bu gün", "Bu ay"})}},
        on([](PanelTab& t, const std::string& v) {
            // The button's visible caption doubles as the value, so this text must match the one
            // in the values list; anything else selects the month.
            t.per = v == "Bu gün" ? "gun" : "ay";
            t.paint();
        }));
    period->set("Bu gün");
    period->pack(Record{{"side", "right"}});
    top->make<ui::Button>(Record{{"text", "🔄"}, {"width", 40}, {"fg_color", "transparent"},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          on([](PanelTab& t) {
                              // Where the context has a sync, the report is requested from its
                              // callback, after the sync, so that the figures sent by it can be in
                              // the report. The Record passed to the callback is not looked at.
                              // Without a sync the report is simply loaded again.
                              auto again = t.reload();
                              if (t.w->ctx.sync) t.w->ctx.sync([again](const Record&) { again(); });
                              else again();
                          }))
        ->pack(Record{{"side", "right"}, {"padx", 6}});

    totals = page->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"border_width", 2},
                                          {"border_color", COLOR_BLUE}});
    totals->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", Record::array({0, 8})}});
    cards = bare_frame(page);
    cards->pack(Record{{"fill", "x"}, {"padx", 2}});

    auto* chart_card = page->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    chart_card->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 8}});
    auto* ch = bare_frame(chart_card);
    ch->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({10, 0})}});
    ch->make<ui::Label>(Record{{"text", "Dinamika — son 7 gün"}, {"font", font_spec(14, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    auto* metric = ch->make<ui::SegmentedButton>(Record{{"values", Record::array({"Satış", "Mənfəət"})}},
                                                 on([](PanelTab& t, const std::string& v) {
                                                     t.met = v == "Satış" ? 1 : 2;
                                                     t.draw();
                                                 }));
    metric->set("Satış");
    metric->pack(Record{{"side", "right"}});
    chart = chart_card->make<ui::TkWidget>(
        "canvas", ui::Words{"-height", chart_card->px(PANEL_CHART_HEIGHT), "-highlightthickness", "0", "-background",
                            look._bg_hex(look._bg())});
    chart->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 6}});
    // Canvas items have fixed coordinates and do not stretch with the widget, so each size change
    // needs a full redraw. It also gives the chart its real width after the first layout.
    chart->bind("<Configure>", [f = on([](PanelTab& t) { t.draw(); })](const ui::Event&) {
        f();
        return ui::Flow::Go;
    });
    legend = bare_frame(chart_card);
    legend->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 10})}});

    smart = bare_frame(page);
    smart->pack(Record{{"fill", "x"}, {"padx", 2}, {"pady", Record::array({0, 6})}});
    // The shared uniform group keeps the three columns equally wide even when fewer hint cards are
    // shown, so a lone card takes a third of the row and not all of it.
    for (int c = 0; c < 3; ++c) smart->columnconfigure(c, Record{{"weight", 1}, {"uniform", "s"}});

    auto* actions = bare_frame(page);
    actions->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", Record::array({4, 8})}});
    // The first two actions open the same dialog and differ only in the last flag. The price
    // dialog gets no reload callback, so closing it does not request a new report.
    const std::vector<std::pair<std::string, std::function<void(PanelTab&)>>> acts{
        {"📦  Hamısına mal göndər",
         [](PanelTab& t) { open_transfer_dialog(*t.w, TransferDialogArgs{t.reload(), "", {}, true}); }},
        {"🔁  Yerdəyişmə", [](PanelTab& t) { open_transfer_dialog(*t.w, TransferDialogArgs{t.reload(), "", {}, false}); }},
        {"🏷  Qiyməti hamısında dəyiş", [](PanelTab& t) { open_central_price_dialog(*t.w); }},
    };
    for (int c = 0; c < 3; ++c) {
        actions->columnconfigure(c, Record{{"weight", 1}, {"uniform", "a"}});
        // The handler copies its function out of acts, because that vector is gone when build()
        // returns and the buttons outlive it.
        actions
            ->make<ui::Button>(Record{{"text", acts[c].first}, {"height", 40}, {"fg_color", look._card()},
                                      {"text_color", look._text()}, {"hover_color", look._border()},
                                      {"border_width", 1}, {"border_color", look._border()}},
                               on([fn = acts[c].second](PanelTab& t) { fn(t); }))
            ->grid(Record{{"row", 0}, {"column", c}, {"sticky", "ew"}, {"padx", 4}});
    }
    own_bid = field(filial::cfg(*w->ctx.store), "bid");
}

// Starts one request and returns at once. The old report stays on screen while the header says
// that loading is under way.
void PanelTab::load() {
    header->configure(Record{{"text", "Yüklənir…"}, {"text_color", w->ctx.look->_muted()}});
    // The settings are read here, on the window thread, and the job captures its own copy, so the
    // worker never touches the store or the tab.
    const Record c = filial::cfg(*w->ctx.store);
    auto job = std::make_shared<BackgroundJob>([c] { return filial::report(c); });
    std::weak_ptr<PanelTab> me = weak_from_this();
    // The timer's closure shares ownership of the job, which keeps it alive between polls, but
    // holds the tab weakly, so a tab that was closed meanwhile is not kept alive by its request.
    w->later(BranchesWindow::POLL_MS, [me, job] {
        if (auto t = me.lock()) t->poll(job);
    });
}

// Runs on the window thread and sets a new timer for as long as the job is running, which keeps
// all widget work off the worker. Each timer fires one poll, and the chain ends with the first
// poll that finds the job finished.
void PanelTab::poll(std::shared_ptr<BackgroundJob> job) {
    std::weak_ptr<PanelTab> me = weak_from_this();
    if (job->running()) {
        w->later(BranchesWindow::POLL_MS, [me, job] {
            if (auto t = me.lock()) t->poll(job);
        });
        return;
    }
    Record r = job->result();
    // A job that ended with an err entry is reshaped into the same form as a refused request, a
    // false ok with an error code and a detail, so that err_text() below can word both.
    if (r.contains("err")) r = Record{{"ok", false}, {"error", "net"}, {"detail", field(r, "err")}};
    // Anything but a true ok is a failure, a missing one included. Returning before data is
    // assigned is what keeps the last good report for the switches.
    if (member(r, "ok") != true) {
        header->configure(Record{{"text", "✗ " + filial::err_text(r)}, {"text_color", COLOR_RED}});
        return;
    }
    // The order matters: find_warning() reads the branches from data, and paint() shows the
    // warning through fill_smart(). Swapping the first two would match the stock against the
    // previous report.
    data = r;
    warning = find_warning();
    const Record& br = member(data, "branches");
    // The time shown is the moment this report reached the panel, not the moment the branches sent
    // their figures; each card shows its own age for that.
    header->configure(Record{{"text", panel_header_text(br.is_array() ? br.size() : 0, now())},
                             {"text_color", w->ctx.look->_muted()}});
    paint();
}

// A caption above a figure (and an optional line under it), anchored west in its own cell.
ui::Frame* figure_cell(ui::Frame* at, int col, const std::string& caption, const std::string& value,
                       const std::string& value_color, const Record& caption_font, const Record& value_font,
                       const std::string& muted) {
    // The labels are packed inside the cell while the cell itself is gridded in its parent. Tk
    // does not let pack and grid manage the children of one container together, so a line added to
    // the returned cell must be packed too.
    auto* cell = bare_frame(at);
    for (const auto& [t, f, color] : {std::tuple{caption, caption_font, muted}, std::tuple{value, value_font, value_color}})
        cell->make<ui::Label>(Record{{"text", t}, {"font", f}, {"text_color", color}, {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}});
    cell->grid(Record{{"row", 0}, {"column", col}, {"sticky", "w"}});
    return cell;
}

// Rebuilds everything below the header from data, without a request. It is called for a new report
// and for a change of period; the chart's metric switch calls draw() alone.
void PanelTab::paint() {
    if (data.is_null()) return;
    Look& look = *w->ctx.look;
    empty_area(totals);
    empty_area(cards);
    std::vector<PanelRow> rows;
    double s = 0, c = 0, k = 0, n = 0, p = 0, y = 0;
    const Record& branches = member(data, "branches");
    if (branches.is_array())
        for (const Record& b : branches) {
            // The row is built for the chosen period, but yesterday's takings are summed for any
            // period; they are used only for the daily trend below.
            rows.push_back(branch_panel_row(b, per));
            const PanelRow& r = rows.back();
            s += r.takings;
            p += r.profit;
            y += number_of(summary_figure(r.summary, "yest"));
            c += r.pay[0];
            k += r.pay[1];
            n += r.pay[2];
        }
    const std::vector<std::tuple<std::string, double, std::string>> cols{
        {"Cəmi satış", s, look._text()}, {"💵  Nağd", c, look._text()}, {"💳  Kart", k, look._text()},
        {"Mənfəət", p, COLOR_EMERALD},   {"Nisyə", n, COLOR_AMBER}};
    for (int i = 0; i < 5; ++i) {
        totals->columnconfigure(i, Record{{"weight", 1}, {"uniform", "t"}});
        const auto& [caption, value, color] = cols[static_cast<std::size_t>(i)];
        auto* cell = figure_cell(totals, i, caption, fmt_money(value), color, font_spec(12), font_spec(22, true),
                                 look._muted());
        // figure_cell() has already gridded this cell. Gridding it again moves nothing and only
        // adds the padding that the totals card wants and the branch cards do not.
        cell->grid(Record{{"row", 0}, {"column", i}, {"sticky", "w"}, {"padx", 14}, {"pady", 10}});
        // The trend line belongs to the first column, the total takings, and only to the daily
        // view, since the month has no earlier figure to compare with. Takings of 120 after 100
        // yesterday give a rise of 20%.
        if (i != 0 || per != "gun") continue;
        if (const auto trend = panel_trend(s, y))
            cell->make<ui::Label>(Record{{"text", trend->text + "% dünənə görə"}, {"font", font_spec(12)},
                                         {"text_color", trend->up ? COLOR_EMERALD : COLOR_RED}, {"anchor", "w"}})
                ->pack(Record{{"anchor", "w"}});
    }
    // Highest takings first. The sort is stable, so branches with equal takings keep the report's
    // order and do not swap places between repaints.
    std::stable_sort(rows.begin(), rows.end(), [](const PanelRow& a, const PanelRow& b) { return a.takings > b.takings; });
    // One to three cards in a row. The lower bound of 1 matters for an empty report too, as ncols
    // divides the index below. With five branches ncols is 3, and the last card, index 4, lands in
    // row 1, column 1.
    const int ncols = std::clamp(static_cast<int>(rows.size()), 1, 3);
    for (int i = 0; i < ncols; ++i) cards->columnconfigure(i, Record{{"weight", 1}, {"uniform", "c"}});
    for (std::size_t i = 0; i < rows.size(); ++i)
        branch_card(cards, rows[i], s, static_cast<int>(i) + 1, static_cast<int>(i) / ncols, static_cast<int>(i) % ncols);
    draw();
    fill_smart();
}

// Draws one ranked card. total is the takings of all branches for the same period and gives the
// share; rank starts at 1, while row and col start at 0.
void PanelTab::branch_card(ui::Frame* at, const PanelRow& r, double total, int rank, int row, int col) {
    Look& look = *w->ctx.look;
    const Record& b = r.entry;
    // The summary's own stamp is preferred, because it dates the figures on the card; the time the
    // branch was last seen stands in only when the summary has no stamp. The result decides the
    // red border, the dot's colour and its text.
    const std::string at_stamp = field(r.summary, "_at").empty() ? field(b, "last_seen") : field(r.summary, "_at");
    const auto [ago, stale] = br_ago(at_stamp);
    auto* c = at->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"border_width", 1},
                                         {"border_color", stale ? Record(COLOR_RED) : Record(look._border())}});
    c->grid(Record{{"row", row}, {"column", col}, {"sticky", "nsew"}, {"padx", 4}, {"pady", 4}});
    auto line = [&](const Record& pady) {
        auto* f = bare_frame(c);
        f->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", pady}});
        return f;
    };
    auto* head = line(Record::array({10, 0}));
    head->make<ui::Label>(Record{{"text", " " + std::to_string(rank) + " "}, {"font", font_spec(12, true)},
                                 {"text_color", "white"}, {"fg_color", look._accent()}, {"corner_radius", 6}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(Record{{"text", (member(b, "main") == true ? "★ " : "") + field(b, "name")},
                                 {"font", font_spec(14, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}, {"padx", 6}});
    head->make<ui::Label>(Record{{"text", "● " + (stale ? ago : std::string("onlayn"))}, {"font", font_spec(11)},
                                 {"text_color", stale ? COLOR_RED : COLOR_EMERALD}})
        ->pack(Record{{"side", "right"}});

    auto* sales = line(0);
    sales->make<ui::Label>(Record{{"text", fmt_money(r.takings)}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // The comparison is with the branch's own yesterday and only in the daily view. panel_trend()
    // gives nothing when yesterday had no takings, and then the label is left out.
    if (per == "gun")
        if (const auto trend = panel_trend(r.takings, number_of(summary_figure(r.summary, "yest"))))
            sales->make<ui::Label>(Record{{"text", "  " + trend->text + "%"}, {"font", font_spec(12)},
                                          {"text_color", trend->up ? COLOR_EMERALD : COLOR_RED}})
                ->pack(Record{{"side", "left"}});
    sales->make<ui::Label>(Record{{"text", panel_share_text(r.takings, total)}, {"font", font_spec(12)},
                                  {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}});

    auto* bar = c->make<ui::TkWidget>("canvas", ui::Words{"-height", c->px(8), "-highlightthickness", "0", "-background",
                                                          look._bg_hex(look._bg())});
    bar->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({4, 2})}});
    // The green part of the bar is cash and the blue part is all the rest, so credit is counted
    // with card. Cash 150 of 200 gives 0.75, and a bar 300 pixels wide turns from green to blue at
    // 225. With no takings the share is 0 and the whole bar is blue.
    const double share = cash_share(r.pay[0], r.takings);
    const std::string path = bar->path();
    // Drawn from the size event because the width is not known until the bar is laid out. The
    // handler captures only the path and numbers, so it depends on neither the tab nor the row,
    // which are not tied to the life of the bar.
    bar->bind("<Configure>", [path, share, h = c->px(8)](const ui::Event&) {
        ui::Tk& tk = ui::Tk::get();
        const double wd = std::stod(tk.call({"winfo", "width", path}));
        tk.call({"::" + path, "delete", "all"});
        tk.call({path, "create", "rectangle", "0", "0", std::to_string(wd * share), std::to_string(h), "-fill", "#1D9E75",
                 "-width", "0"});
        tk.call({path, "create", "rectangle", std::to_string(wd * share), "0", std::to_string(wd), std::to_string(h),
                 "-fill", "#378ADD", "-width", "0"});
        return ui::Flow::Go;
    });

    auto* pays = line(0);
    const std::vector<std::tuple<std::string, double, std::string>> parts{
        {"Nağd", r.pay[0], look._text()}, {"Kart", r.pay[1], look._text()}, {"Mənfəət", r.profit, COLOR_EMERALD}};
    for (int i = 0; i < 3; ++i) {
        pays->columnconfigure(i, Record{{"weight", 1}, {"uniform", "p"}});
        const auto& [caption, value, color] = parts[static_cast<std::size_t>(i)];
        figure_cell(pays, i, caption, fmt_money(value), color, font_spec(11), font_spec(13, true), look._muted());
    }

    line(Record::array({4, 0}))
        ->make<ui::Label>(Record{{"text", panel_details_line(r.summary)}, {"font", font_spec(11)},
                                 {"text_color", look._muted()}, {"anchor", "w"}, {"justify", "left"}, {"wraplength", 330}})
        ->pack(Record{{"anchor", "w"}});

    auto* btns = line(Record::array({6, 10}));
    std::weak_ptr<PanelTab> me = weak_from_this();
    const Record style{{"height", 30}, {"fg_color", look._card()}, {"text_color", look._text()}, {"hover_color", look._border()}};
    // No sending to oneself: the own branch's card has no send button. When this branch has no id
    // of its own, no card can be recognised as the own one and every card gets the button.
    if (own_bid.empty() || field(b, "bid") != own_bid) {
        Record send = style;
        send["text"] = "📦 Mal göndər";
        // The id is copied into the handler, since the row it comes from is a local of paint() and
        // is gone before the button can be pressed.
        btns->make<ui::Button>(send,
                               [me, bid = field(b, "bid")] {
                                   if (auto t = me.lock(); t && t->w->win)
                                       open_transfer_dialog(*t->w, TransferDialogArgs{t->reload(), bid, {}, false});
                               })
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({0, 4})}});
    }
    Record more = style;
    more["text"] = "Ətraflı ›";
    more["width"] = 90;
    // The branch entry is captured by value, so the details shown are those of the report from
    // which the card was painted.
    btns->make<ui::Button>(more,
                           [me, b] {
                               if (auto t = me.lock(); t && t->w->win)
                                   t->w->ctx.dialogs->over(t->w->win).info("Filial", branch_detail_text(b));
                           })
        ->pack(Record{{"side", "right"}});
}

// Redraws the chart and the legend from data for the current metric. It is reached from paint(),
// from the metric switch and from each resize, so it clears both first and copes with having no
// report yet.
void PanelTab::draw() {
    ui::Tk& tk = ui::Tk::get();
    const std::string path = chart->path();
    tk.call({path, "delete", "all"});
    empty_area(legend);
    if (data.is_null()) return;
    Look& look = *w->ctx.look;
    const std::string muted = look._bg_hex(look._muted());
    const Record& branches = member(data, "branches");
    struct Line {
        // The branch's position in the report, not among the drawn lines. Colour and name are
        // looked up by it, so a branch without a week does not shift the colours of those after
        // it, and the ranking on the cards has no effect on them.
        std::size_t at;
        std::vector<double> values;
        Record week;
    };
    std::vector<Line> lines;
    if (branches.is_array())
        for (std::size_t i = 0; i < branches.size(); ++i) {
            const Record week = week_of(branches[i]);
            if (!week.empty()) lines.push_back(Line{i, day_column(week, static_cast<std::size_t>(met)), week});
        }
    // Lets Tk finish pending layout so that the width read below is current. A canvas not yet laid
    // out reports a width of 1, which is why the width also has a floor of 400 units.
    tk.call({"update", "idletasks"});
    auto P = [&](double v) { return static_cast<double>(chart->px(v)); };
    auto num = [](double v) { return std::to_string(v); };
    const double wd = std::max(P(400), std::stod(tk.call({"winfo", "width", path})));
    const double ht = P(PANEL_CHART_HEIGHT);
    if (lines.empty()) {
        tk.call({path, "create", "text", num(wd / 2), num(ht / 2), "-text",
                 "Dinamika üçün məlumat hələ gəlməyib (filiallar 3.70-ə yenilənməlidir)", "-fill", muted});
        return;
    }
    std::vector<std::vector<double>> values;
    for (const Line& l : lines) values.push_back(l.values);
    const PanelChartScale scale = panel_chart_scale(values);
    // zero_y is the bottom of the plot, where scale.low falls; it is the zero level only when no
    // value is negative. The space under it, from 192 to 220, holds the day labels.
    const double left = P(60), right = wd - P(16), top_y = P(12), zero_y = P(192);
    // Canvas y grows downwards, hence the subtraction. Unscaled, with low -100 and top 300, the
    // value 0 lands at 192 - 180 * 100 / 400 = 147. The formula needs top to be above low.
    auto y_of = [&](double v) { return zero_y - (zero_y - top_y) * (v - scale.low) / (scale.top - scale.low); };
    const std::string font = ui::tk_font(ui::FontSpec{"Segoe UI", 9, false}, chart->scaling());
    const std::string grid = look._bg_hex(look._border());
    // Five lines split the scale into four equal steps: from 0 to 400 they stand at 0, 100, 200,
    // 300 and 400. The amounts are right-aligned at 54, just left of the plot's edge at 60.
    for (int j = 0; j <= 4; ++j) {
        const double amount = scale.low + (scale.top - scale.low) * j / 4, y = y_of(amount);
        tk.call({path, "create", "line", num(left), num(y), num(right), num(y), "-fill", grid});
        tk.call({path, "create", "text", num(P(54)), num(y), "-anchor", "e", "-text", panel_chart_amount(amount), "-fill",
                 muted, "-font", font});
    }
    // A loss puts part of the scale below zero: the zero line stands out among the grid lines.
    if (scale.low < 0)
        tk.call({path, "create", "line", num(left), num(y_of(0)), num(right), num(y_of(0)), "-fill", muted, "-width",
                 num(P(1.5))});
    // The day labels come from the first drawn branch alone. Points are placed by their index and
    // not by their date, so the labels fit the other lines as long as their weeks cover the same
    // days.
    const Record& days = lines.front().week;
    const std::size_t n = days.size();
    for (std::size_t j = 0; j < n; ++j) {
        // Days are spread evenly from edge to edge: of seven, index 3 falls in the middle. The
        // floor of 1 avoids dividing by zero for a single day, which then sits at the left edge.
        const double x = left + (right - left) * double(j) / double(std::max<std::size_t>(1, n - 1));
        tk.call({path, "create", "text", num(x), num(ht - P(10)), "-text",
                 panel_chart_day(days[j].is_array() && !days[j].empty() ? text_of(days[j][0]) : ""), "-fill", muted,
                 "-font", font});
    }
    for (const Line& l : lines) {
        const std::string& color = br_color(l.at);
        const std::size_t m = l.values.size();
        ui::Words poly{path, "create", "line"};
        std::vector<std::pair<double, double>> pts;
        for (std::size_t j = 0; j < m; ++j) {
            pts.emplace_back(left + (right - left) * double(j) / double(std::max<std::size_t>(1, m - 1)), y_of(l.values[j]));
            poly.push_back(num(pts.back().first));
            poly.push_back(num(pts.back().second));
        }
        // A Tk canvas line needs at least two points, so a week with one day is shown by its dot
        // alone. The dots mark the exact values, as smoothing rounds the line between them.
        if (m >= 2) {
            poly.insert(poly.end(), {"-fill", color, "-width", num(P(2.5)), "-smooth", "1"});
            tk.call(poly);
        }
        for (const auto& [x, y] : pts)
            tk.call({path, "create", "oval", num(x - P(3)), num(y - P(3)), num(x + P(3)), num(y + P(3)), "-fill", color,
                     "-outline", color});
        auto* entry = bare_frame(legend);
        entry->pack(Record{{"side", "left"}, {"padx", Record::array({0, 16})}});
        entry->make<ui::Label>(Record{{"text", "■"}, {"font", font_spec(14)}, {"text_color", color}})
            ->pack(Record{{"side", "left"}});
        entry->make<ui::Label>(Record{{"text", " " + field(branches[l.at], "name")}, {"font", font_spec(12)},
                                      {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
    }
}

// Builds up to three hint cards: the week's leader, the fastest growth and the stock warning. They
// rest on the week and the stock, not on the chosen period. Each is left out when it has nothing
// to say.
void PanelTab::fill_smart() {
    empty_area(smart);
    const Record& branches = member(data, "branches");
    if (!branches.is_array() || branches.empty()) return;
    Look& look = *w->ctx.look;
    int col = 0;
    // A hint card; with an action only its last line takes a click, shown by the hand.
    auto card = [&](const std::string& title, const std::string& head, const std::string& third,
                    const std::string& color, std::function<void()> action = nullptr) {
        // A title starting with the warning sign turns the border amber, so the sign in the title
        // is part of the logic and not only decoration.
        const bool warn = title.rfind("⚠", 0) == 0;
        auto* c = smart->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"border_width", 1},
                                                {"border_color", warn ? COLOR_AMBER : look._border()}});
        // The column advances only when a card is really made, so a missing card leaves no gap
        // before the next one.
        c->grid(Record{{"row", 0}, {"column", col++}, {"sticky", "nsew"}, {"padx", 4}});
        c->make<ui::Label>(Record{{"text", title}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({10, 0})}});
        c->make<ui::Label>(Record{{"text", head}, {"font", font_spec(14, true)}, {"text_color", look._text()},
                                  {"anchor", "w"}, {"wraplength", 330}, {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 12}});
        auto* last = c->make<ui::Label>(Record{{"text", third}, {"font", font_spec(12)},
                                               {"text_color", color.empty() ? look._muted() : color}, {"anchor", "w"},
                                               {"cursor", action ? "hand2" : ""}});
        last->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({0, 10})}});
        if (!action) return;
        last->bind("<Button-1>", [action](const ui::Event&) {
            const std::function<void()> run = action;  // the dialog's reload repaints this card
            run();
            return ui::Flow::Go;
        });
    };
    // week_leader() names a branch for any non-empty list, even when no branch has sent a week.
    // The second test drops the card when the named branch has no week to show.
    if (const auto lead = week_leader(branches); lead && !week_of(branches[*lead]).empty()) {
        double profit = 0;
        for (double v : day_column(week_of(branches[*lead]), 2)) profit += v;
        card("🏆  Həftənin lideri", field(branches[*lead], "name"),
             fmt_money(week_takings(branches[*lead])) + " · mənfəət " + fmt_money(profit), "");
    }
    if (const auto fastest = fastest_growth(branches)) {
        const PanelTrend g = panel_growth_text(fastest->second);
        card("📈  Ən sürətli böyüyən", field(branches[fastest->first], "name"), g.text, g.up ? COLOR_EMERALD : COLOR_RED);
    }
    if (warning) {
        // The handler keeps its own copy, because the next report replaces the member and the card
        // may still be waiting for its click.
        const StockWarning wn = *warning;
        std::weak_ptr<PanelTab> me = weak_from_this();
        card("⚠  Diqqət", field(wn.branch, "name") + ": «" + wn.product_name + "» qurtarır",
             "Buradan " + fmt_qty(wn.qty) + " köçür →", COLOR_BLUE, [me, wn] {
                 auto t = me.lock();
                 if (!t || !t->w->win) return;
                 // Chosen by id: two branches may share a name.
                 open_transfer_dialog(*t->w, TransferDialogArgs{t->reload(), field(wn.branch, "bid"),
                                                                {{wn.product_id, Record(wn.qty)}}, false});
             });
    }
}

// Matches the report against this branch's own product list. It reads the store, so it runs once
// per report and not on each repaint. A failing read is logged and gives no warning, and the rest
// of the panel is still painted.
std::optional<StockWarning> PanelTab::find_warning() const {
    try {
        const ProductList list = w->ctx.store->products();
        if (list) return stock_warning(member(data, "branches"), own_bid, *list);
    } catch (const std::exception& e) {
        log_unread("branch panel stock warning", e);
    }
    return std::nullopt;
}

}  // namespace

// tab_state keeps the tab alive after this function returns, since the timers and handlers hold it
// only weakly. Storing another state there lets the old tab go and turns its pending callbacks
// into no-ops.
void build_panel_tab(BranchesWindow& w, ui::Frame* body) {
    auto t = std::make_shared<PanelTab>();
    t->w = &w;
    w.tab_state = t;
    t->build(body);
    t->load();
}

}  // namespace varokan::app
