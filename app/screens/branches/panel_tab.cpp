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
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int PANEL_CHART_HEIGHT = 220;

struct PanelTab : std::enable_shared_from_this<PanelTab> {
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
    Record data;
    std::string own_bid;
    std::optional<StockWarning> warning;  // worked out once per report

    void build(ui::Frame* body);
    void load();
    void poll(std::shared_ptr<BackgroundJob> job);
    void paint();
    void draw();
    void fill_smart();
    std::optional<StockWarning> find_warning() const;
    void branch_card(ui::Frame* at, const Record& b, int row, int col);
    std::function<void()> reload() {
        std::weak_ptr<PanelTab> me = weak_from_this();
        return [me] {
            if (auto t = me.lock(); t && t->w->win) t->load();
        };
    }
};

ui::Frame* bare_frame(ui::Widget* at) { return at->make<ui::Frame>(Record{{"fg_color", "transparent"}}); }

void PanelTab::build(ui::Frame* body) {
    Look& look = *w->ctx.look;
    auto* page = body->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    page->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    std::weak_ptr<PanelTab> me = weak_from_this();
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
            t.per = v == "Bu gün" ? "gun" : "ay";
            t.paint();
        }));
    period->set("Bu gün");
    period->pack(Record{{"side", "right"}});
    top->make<ui::Button>(Record{{"text", "🔄"}, {"width", 40}, {"fg_color", "transparent"},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          on([](PanelTab& t) {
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
    chart->bind("<Configure>", [f = on([](PanelTab& t) { t.draw(); })](const ui::Event&) {
        f();
        return ui::Flow::Go;
    });
    legend = bare_frame(chart_card);
    legend->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 10})}});

    smart = bare_frame(page);
    smart->pack(Record{{"fill", "x"}, {"padx", 2}, {"pady", Record::array({0, 6})}});
    for (int c = 0; c < 3; ++c) smart->columnconfigure(c, Record{{"weight", 1}, {"uniform", "s"}});

    auto* actions = bare_frame(page);
    actions->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", Record::array({4, 8})}});
    const std::vector<std::pair<std::string, std::function<void(PanelTab&)>>> acts{
        {"📦  Hamısına mal göndər",
         [](PanelTab& t) { open_transfer_dialog(*t.w, TransferDialogArgs{t.reload(), "", {}, true}); }},
        {"🔁  Yerdəyişmə", [](PanelTab& t) { open_transfer_dialog(*t.w, TransferDialogArgs{t.reload(), "", {}, false}); }},
        {"🏷  Qiyməti hamısında dəyiş", [](PanelTab& t) { open_central_price_dialog(*t.w); }},
    };
    for (int c = 0; c < 3; ++c) {
        actions->columnconfigure(c, Record{{"weight", 1}, {"uniform", "a"}});
        actions
            ->make<ui::Button>(Record{{"text", acts[c].first}, {"height", 40}, {"fg_color", look._card()},
                                      {"text_color", look._text()}, {"hover_color", look._border()},
                                      {"border_width", 1}, {"border_color", look._border()}},
                               on([fn = acts[c].second](PanelTab& t) { fn(t); }))
            ->grid(Record{{"row", 0}, {"column", c}, {"sticky", "ew"}, {"padx", 4}});
    }
    own_bid = field(filial::cfg(*w->ctx.store), "bid");
}

void PanelTab::load() {
    header->configure(Record{{"text", "Yüklənir…"}, {"text_color", w->ctx.look->_muted()}});
    const Record c = filial::cfg(*w->ctx.store);
    auto job = std::make_shared<BackgroundJob>([c] { return filial::report(c); });
    std::weak_ptr<PanelTab> me = weak_from_this();
    w->later(BranchesWindow::POLL_MS, [me, job] {
        if (auto t = me.lock()) t->poll(job);
    });
}

void PanelTab::poll(std::shared_ptr<BackgroundJob> job) {
    std::weak_ptr<PanelTab> me = weak_from_this();
    if (job->running()) {
        w->later(BranchesWindow::POLL_MS, [me, job] {
            if (auto t = me.lock()) t->poll(job);
        });
        return;
    }
    Record r = job->result();
    if (r.contains("err")) r = Record{{"ok", false}, {"error", "net"}, {"detail", field(r, "err")}};
    if (member(r, "ok") != true) {
        header->configure(Record{{"text", "✗ " + filial::err_text(r)}, {"text_color", COLOR_RED}});
        return;
    }
    data = r;
    warning = find_warning();
    const Record& br = member(data, "branches");
    header->configure(Record{{"text", panel_header_text(br.is_array() ? br.size() : 0, now())},
                             {"text_color", w->ctx.look->_muted()}});
    paint();
}

void PanelTab::paint() {
    if (data.is_null()) return;
    Look& look = *w->ctx.look;
    empty_area(totals);
    empty_area(cards);
    const std::string k = per == "ay" ? "month" : "today";
    double sum = 0, cash = 0, card = 0, profit = 0, credit = 0;
    const Record& branches = member(data, "branches");
    if (branches.is_array())
        for (const Record& b : branches) {
            const Record& s = member(b, "summary");
            const Record pay = summary_figure(s, k + "_pay", Record::array());
            auto part = [&](std::size_t i) { return pay.is_array() && pay.size() > i ? number_of(pay[i]) : 0.0; };
            sum += number_of(summary_figure(s, k));
            profit += number_of(summary_figure(s, k + "_profit"));
            cash += part(0);
            card += part(1);
            credit += part(2);
        }
    const std::vector<std::pair<std::string, double>> cols{
        {"Cəmi satış", sum}, {"💵  Nağd", cash}, {"💳  Kart", card}, {"Mənfəət", profit}, {"Nisyə", credit}};
    for (int c = 0; c < 5; ++c) {
        totals->columnconfigure(c, Record{{"weight", 1}, {"uniform", "t"}});
        auto* cell = bare_frame(totals);
        cell->grid(Record{{"row", 0}, {"column", c}, {"sticky", "ew"}, {"padx", 8}, {"pady", 10}});
        cell->make<ui::Label>(Record{{"text", cols[c].first}, {"text_color", look._muted()}})->pack();
        cell->make<ui::Label>(Record{{"text", fmt_money(cols[c].second)}, {"font", font_spec(18, true)},
                                     {"text_color", c == 0 ? COLOR_BLUE : look._text()}})
            ->pack();
    }
    const std::vector<Record> ranked = ranked_branches(branches, per);
    for (int c = 0; c < 3; ++c) cards->columnconfigure(c, Record{{"weight", 1}, {"uniform", "c"}});
    for (std::size_t i = 0; i < ranked.size(); ++i)
        branch_card(cards, ranked[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    draw();
    fill_smart();
}

void PanelTab::branch_card(ui::Frame* at, const Record& b, int row, int col) {
    Look& look = *w->ctx.look;
    const std::string k = per == "ay" ? "month" : "today";
    const Record& s = member(b, "summary");
    const double takings = number_of(summary_figure(s, k));
    const Record pay = summary_figure(s, k + "_pay", Record::array());
    const double cash = pay.is_array() && !pay.empty() ? number_of(pay[0]) : 0.0;
    auto* c = at->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    c->grid(Record{{"row", row}, {"column", col}, {"sticky", "nsew"}, {"padx", 4}, {"pady", 4}});
    c->make<ui::Label>(Record{{"text", field(b, "name")}, {"font", font_spec(14, true)}, {"text_color", look._text()},
                              {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({10, 0})}});
    c->make<ui::Label>(Record{{"text", fmt_money(takings)}, {"font", font_spec(20, true)}, {"text_color", COLOR_EMERALD},
                              {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 12}});
    auto* bar = c->make<ui::TkWidget>("canvas", ui::Words{"-height", c->px(8), "-highlightthickness", "0", "-background",
                                                          look._bg_hex(look._bg())});
    bar->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 4}});
    const double share = cash_share(cash, takings);
    const std::string path = bar->path();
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
    const Record top = summary_figure(s, "top", Record::array());
    const std::string best = top.is_array() && !top.empty() && top[0].is_array() && !top[0].empty()
                                 ? "ən çox: " + text_of(top[0][0])
                                 : "";
    const std::string peak = field(s, "peak").empty() ? "" : "pik saat " + field(s, "peak");
    const long low = static_cast<long>(number_of(member(s, "low"))), out = static_cast<long>(number_of(member(s, "out")));
    const std::string stock = low || out ? "az qalan " + std::to_string(low) + " / qurtaran " + std::to_string(out) : "";
    c->make<ui::Label>(Record{{"text", non_empty({best, peak, stock})}, {"font", font_spec(11)},
                              {"text_color", look._muted()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 12}});
    auto* btns = bare_frame(c);
    btns->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", Record::array({4, 10})}});
    std::weak_ptr<PanelTab> me = weak_from_this();
    btns->make<ui::Button>(Record{{"text", "Ətraflı ›"}, {"width", 90}, {"fg_color", "transparent"},
                                  {"text_color", look._text()}, {"hover_color", look._border()}},
                           [me, b] {
                               if (auto t = me.lock(); t && t->w->win)
                                   t->w->ctx.dialogs->over(t->w->win).info("Filial", branch_detail_text(b));
                           })
        ->pack(Record{{"side", "left"}});
    if (field(b, "bid") != own_bid)
        btns->make<ui::Button>(Record{{"text", "📦 Mal göndər"}, {"width", 120}, {"fg_color", COLOR_EMERALD},
                                      {"hover_color", COLOR_EMERALD_HOVER}},
                               [me, bid = field(b, "bid")] {
                                   if (auto t = me.lock(); t && t->w->win)
                                       open_transfer_dialog(*t->w, TransferDialogArgs{t->reload(), bid, {}, false});
                               })
            ->pack(Record{{"side", "right"}});
}

void PanelTab::draw() {
    ui::Tk& tk = ui::Tk::get();
    const std::string path = chart->path();
    tk.call({path, "delete", "all"});
    empty_area(legend);
    if (data.is_null()) return;
    Look& look = *w->ctx.look;
    const Record& branches = member(data, "branches");
    double top = 1;
    std::vector<std::pair<std::size_t, std::vector<double>>> series;
    if (branches.is_array())
        for (std::size_t i = 0; i < branches.size(); ++i) {
            std::vector<double> v = day_column(week_of(branches[i]), static_cast<std::size_t>(met));
            if (v.empty()) continue;
            top = std::max(top, *std::max_element(v.begin(), v.end()));
            series.emplace_back(i, std::move(v));
        }
    const double wd = std::max(40.0, std::stod(tk.call({"winfo", "width", path})));
    const double ht = chart->px(PANEL_CHART_HEIGHT);
    if (series.empty()) {
        tk.call({path, "create", "text", std::to_string(wd / 2), std::to_string(ht / 2), "-text",
                 "Dinamika üçün məlumat hələ gəlməyib (filiallar 3.70-ə yenilənməlidir)", "-fill",
                 look._bg_hex(look._muted())});
        return;
    }
    const double pad = chart->px(16);
    for (const auto& [i, v] : series) {
        const std::string& color = br_color(i);
        ui::Words line{path, "create", "line"};
        for (std::size_t d = 0; d < v.size(); ++d) {
            const double x = pad + (wd - 2 * pad) * (v.size() > 1 ? double(d) / double(v.size() - 1) : 0.5);
            const double y = ht - pad - (ht - 2 * pad) * v[d] / top;
            line.push_back(std::to_string(x));
            line.push_back(std::to_string(y));
        }
        if (v.size() == 1) {
            line.push_back(line[line.size() - 2]);
            line.push_back(line[line.size() - 2]);
        }
        line.insert(line.end(), {"-fill", color, "-width", std::to_string(chart->px(2))});
        tk.call(line);
        legend->make<ui::Label>(Record{{"text", "● " + field(branches[i], "name")}, {"text_color", color}})
            ->pack(Record{{"side", "left"}, {"padx", 6}});
    }
}

void PanelTab::fill_smart() {
    empty_area(smart);
    const Record& branches = member(data, "branches");
    if (!branches.is_array() || branches.empty()) return;
    Look& look = *w->ctx.look;
    int col = 0;
    // A hint card; with an action only its third line takes a click, shown by the hand.
    auto card = [&](const std::string& title, const std::string& head, const std::string& third,
                    std::function<void()> action = nullptr) {
        auto* c = smart->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        c->grid(Record{{"row", 0}, {"column", col++}, {"sticky", "nsew"}, {"padx", 4}});
        ui::Label* last = nullptr;
        for (const auto& [t, f, color] : {std::tuple{title, font_spec(12, true), look._muted()},
                                          std::tuple{head, font_spec(14, true), look._text()},
                                          std::tuple{third, font_spec(12), look._muted()}}) {
            last = c->make<ui::Label>(Record{{"text", t}, {"font", f}, {"text_color", color}, {"anchor", "w"},
                                             {"wraplength", 260}, {"justify", "left"}});
            last->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 2}});
        }
        if (!action) return;
        last->configure(Record{{"cursor", "hand2"}, {"text_color", COLOR_BLUE}});
        last->bind("<Button-1>", [action](const ui::Event&) {
            const std::function<void()> run = action;  // the dialog's reload repaints this card
            run();
            return ui::Flow::Go;
        });
    };
    std::size_t lead = 0;
    for (std::size_t i = 1; i < branches.size(); ++i)
        if (week_takings(branches[i]) > week_takings(branches[lead])) lead = i;
    if (!week_of(branches[lead]).empty()) {
        double profit = 0;
        for (double v : day_column(week_of(branches[lead]), 2)) profit += v;
        card("🏆  Həftənin lideri", field(branches[lead], "name"),
             fmt_money(week_takings(branches[lead])) + " · mənfəət " + fmt_money(profit));
    }
    std::optional<std::pair<std::size_t, double>> fastest;
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const std::vector<double> v = day_column(week_of(branches[i]), 1);
        if (v.size() < 7) continue;
        const double early = (v[0] + v[1] + v[2] + v[3]) / 4, late = (v[4] + v[5] + v[6]) / 3;
        if (early <= 0.004) continue;
        const double g = (late - early) / early * 100;
        if (!fastest || g > fastest->second) fastest = {i, g};
    }
    if (fastest) {
        char pct[32];
        std::snprintf(pct, sizeof pct, "%+.0f%%", fastest->second);
        card("📈  Ən sürətli böyüyən", field(branches[fastest->first], "name"), std::string(pct) + " son 3 gün");
    }
    if (warning) {
        const StockWarning wn = *warning;
        std::weak_ptr<PanelTab> me = weak_from_this();
        card("⚠  Diqqət", field(wn.branch, "name") + ": «" + wn.product_name + "» qurtarır",
             "Buradan " + fmt_qty(wn.qty) + " köçür →", [me, wn] {
                 auto t = me.lock();
                 if (!t || !t->w->win) return;
                 open_transfer_dialog(*t->w, TransferDialogArgs{t->reload(), field(wn.branch, "name"),
                                                                {{wn.product_id, Record(wn.qty)}}, false});
             });
    }
}

std::optional<StockWarning> PanelTab::find_warning() const {
    StoreInterface& store = *w->ctx.store;
    return stock_warning(member(data, "branches"), own_bid, [&store](const std::string& code) -> std::optional<Record> {
        try {
            Record p = store.find_by_barcode(Record(code));
            if (p.is_object() && !field(p, "id").empty()) return p;
        } catch (const std::exception& e) {
            log_unread("branch panel stock warning", e);
        }
        return std::nullopt;
    });
}

}  // namespace

void build_panel_tab(BranchesWindow& w, ui::Frame* body) {
    auto t = std::make_shared<PanelTab>();
    t->w = &w;
    w.tab_state = t;
    t->build(body);
    t->load();
}

}  // namespace varokan::app
