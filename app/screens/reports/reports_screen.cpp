// The reports screen's frame: the header with the period controls, the period handler and
// the calendar hook, the refresh of the body, the summary cards and the tab bar.
#include "app/screens/reports/reports_screen.h"

#include "app/screens/ai_report/ai_report_window.h"

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reports/bonus_report_tab.h"
#include "app/screens/reports/report_cards.h"
#include "app/screens/reports/report_export.h"
#include "app/screens/reports/report_period.h"
#include "app/screens/reports/supplier_goods_window.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

// Shared by the header's buttons, menu and day entries and passed to the calendar button, so that
// they line up.
constexpr int REP_CONTROL_H = 36;

// Reads the child list anew in each round, because destroying a child changes it; an iterator over
// the list would not survive. A null widget is accepted.
void rep_clear(ui::Widget* w) {
    if (!w) return;
    while (!w->children().empty()) w->children().back()->destroy();
}

// Padding before and after along one axis: as "padx", rep_pad(0, 8) leaves 8 on the right only.
Record rep_pad(int a, int b) { return Record::array({a, b}); }

// Returns a reference, either to a shared colour or to the caller's own fallback string, so the
// result must be used while that string still exists.
const std::string& rep_accent(CardAccent accent, const std::string& otherwise) {
    switch (accent) {
        case CardAccent::emerald: return COLOR_EMERALD;
        case CardAccent::teal: return COLOR_TEAL;
        case CardAccent::amber: return COLOR_AMBER;
        case CardAccent::none: break;
    }
    return otherwise;
}

}  // namespace

// Builds the header first, because it creates the period variable, the day entries and the message
// label, then restores the remembered choices, and only then starts the first drawing.
void ReportsScreen::show_reports(ui::Widget* parent) {
    if (!parent) return;
    auto* page = parent->make<ui::ScrollableFrame>(transparent());
    page->grid(Record{{"row", 0},
                      {"column", 0},
                      {"sticky", "nsew"},
                      {"padx", 20},
                      {"pady", rep_pad(14, 10)}});
    build_header(page);
    const ScreenMemory& kept = ctx_.memory();
    // Only puts the name into the control; the day entries are filled by _on_report_period below.
    rep_period_var->set(kept.rep_period_last ? *kept.rep_period_last : "Bu ay");
    rep_body = page->make<ui::Frame>(transparent());
    rep_body->pack(Record{{"fill", "both"}, {"expand", true}});
    // The remembered name goes through report_tab_of before use; without one the first tab is
    // taken.
    rep_tab = kept.rep_tab_last ? report_tab_of(*kept.rep_tab_last) : REPORT_TABS().front();
    // Must come last, since a refresh returns at once without the body frame. The memory keeps the
    // period's name but not typed days, so a remembered custom period opens with empty entries and
    // no figures.
    _on_report_period();
}

// Controls packed to the left appear in the order they are made, those packed to the right in
// reverse. Moving a block here therefore moves the control on the screen.
void ReportsScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    card->pack(Record{{"fill", "x"}, {"pady", rep_pad(0, 10)}});
    // The title and the export on a line of their own, the period controls under them: on
    // one line a window of common width pushed the calendar and "Göstər" out of sight.
    auto* title_row = card->make<ui::Frame>(transparent());
    title_row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", rep_pad(8, 0)}});
    auto* row = card->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 8}});

    excel_button = title_row->make<ui::Button>(Record{{"text", "📥  Excel"},
                                                {"width", 100},
                                                {"height", REP_CONTROL_H},
                                                {"corner_radius", 10},
                                                {"font", font_spec(13, true)},
                                                {"fg_color", COLOR_EMERALD},
                                                {"hover_color", COLOR_EMERALD_HOVER}},
                                         [this] { _export_report(); });
    // Packed to the right first, so it takes the edge and the next button stands to its left.
    excel_button->pack(Record{{"side", "right"}});
    // The handler needs only the window's context, so it captures that and not the screen.
    AppContext* c = &ctx_;
    ai_button = title_row->make<ui::Button>(Record{{"text", "🤖  AI hesabat"},
                                             {"width", 140},
                                             {"height", REP_CONTROL_H},
                                             {"corner_radius", 10},
                                             {"font", font_spec(13, true)},
                                             {"fg_color", "#7c3aed"},
                                             {"hover_color", "#6d28d9"}},
                                      [c] { AiReportWindow::_ai_report_window(*c); });
    ai_button->pack(Record{{"side", "right"}, {"padx", rep_pad(0, 8)}});

    // Adds a text to the control line at the point where it is called, so the calls must stay
    // between the controls they describe.
    const auto label = [&](const std::string& text, int size, bool bold, const std::string& color) {
        row->make<ui::Label>(Record{{"text", text}, {"font", font_spec(size, bold)}, {"text_color", color}})
            ->pack(Record{{"side", "left"}, {"padx", rep_pad(0, 8)}});
    };
    title_row->make<ui::Label>(Record{{"text", "📊  Hesabatlar"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    label("Dövr:", 13, false, look._muted());
    // Must exist before the menu, which is tied to it by name. show_reports replaces this value
    // with the remembered period.
    rep_period_var = std::make_unique<ui::Variable>("Bu ay");
    period_menu = row->make<ui::OptionMenu>(Record{{"values", REPORT_PERIODS()},
                                                   {"variable", rep_period_var->name()},
                                                   {"width", 150},
                                                   {"height", REP_CONTROL_H},
                                                   {"corner_radius", 10},
                                                   {"font", font_spec(13)}},
                                            [this](const std::string&) { _on_report_period(); });
    period_menu->pack(Record{{"side", "left"}, {"padx", rep_pad(0, 12)}});

    // Makes one day entry; both are built alike, and Enter in either one refreshes as "Göstər"
    // does.
    const auto day_entry = [&] {
        auto* e = row->make<ui::Entry>(Record{{"width", 110},
                                              {"height", REP_CONTROL_H},
                                              {"corner_radius", 10},
                                              {"placeholder_text", "gg.aa.iiii"},
                                              {"font", font_spec(13)},
                                              {"fg_color", look._bg()},
                                              {"border_color", look._border()},
                                              {"text_color", look._text()}});
        e->pack(Record{{"side", "left"}, {"padx", rep_pad(0, 10)}});
        e->bind("<Return>", [this](const ui::Event&) {
            _refresh_reports();
            return ui::Flow::Break;
        });
        return e;
    };
    label("Başlanğıc:", 13, false, look._muted());
    rep_from = day_entry();
    label("Son:", 13, false, look._muted());
    rep_to = day_entry();
    // The callback shares ownership of a small slot that holds the screen's address. The
    // destructor writes null into the slot, so a pick that arrives after the screen has ended
    // finds null and does nothing. Capturing the screen directly would leave a dangling pointer.
    const auto after_pick = [self = self_] {
        if (*self) (*self)->rep_cal();
    };
    // Made after both day entries because it is given pointers to them.
    cal_button = ctx_.kits().calendar()._cal_button(row, rep_from, rep_to, after_pick, REP_CONTROL_H);
    cal_button->pack(Record{{"side", "left"}, {"padx", rep_pad(0, 8)}});
    show_button = row->make<ui::Button>(Record{{"text", "Göstər"},
                                               {"width", 90},
                                               {"height", REP_CONTROL_H},
                                               {"corner_radius", 10},
                                               {"font", font_spec(13)},
                                               {"fg_color", COLOR_BLUE}},
                                        [this] { _refresh_reports(); });
    show_button->pack(Record{{"side", "left"}, {"padx", rep_pad(0, 10)}});
    // Starts empty and is filled by a refresh or an export whose period cannot be read.
    rep_err = row->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED}});
    rep_err->pack(Record{{"side", "left"}});
}

// A disabled Tk entry ignores changes from code too, so it is unlocked before the old text is
// erased and locked again only after the new one is in.
void ReportsScreen::set_day_entry(ui::Entry* entry, const std::string& text, bool locked) {
    entry->configure(Record{{"state", "normal"}});
    entry->erase("0", "end");
    entry->insert("0", text);
    if (locked) entry->configure(Record{{"state", "disabled"}});
}

// The days of a named period take the same way as typed ones: they are written into the entries,
// and the refresh then reads the controls through _report_range.
void ReportsScreen::_on_report_period() {
    const std::string name = rep_period_var->get();
    ctx_.memory().rep_period_last = name;
    // Worked out from today's date at each call, so a relative period such as "Bu ay" moves with
    // the calendar.
    const auto days = report_preset_days(name, local_today());
    // Unlocked before the branch, because a custom period needs both entries editable after a
    // named one has locked them.
    rep_from->configure(Record{{"state", "normal"}});
    rep_to->configure(Record{{"state", "normal"}});
    // No preset days means the custom period. The entries keep the last named period's days as a
    // starting point, and the drawn figures stay until the user asks for a refresh.
    if (!days) {
        rep_from->focus();
        return;
    }
    set_day_entry(rep_from, day_text(days->first), true);
    set_day_entry(rep_to, day_text(days->second), true);
    _refresh_reports();
}

// Works from the controls alone and changes nothing, so the refresh and the export can both use it
// and apply the same rules.
std::variant<ReportRange, std::string> ReportsScreen::_report_range() const {
    return read_report_range(rep_period_var->get(), rep_from->get(), rep_to->get(), local_today());
}

void ReportsScreen::rep_cal() {
    // An empty start day is taken as a pick without days.
    if (!trim(rep_from->get()).empty()) {
        // Set directly and not through _on_report_period, so the days just picked are kept and the
        // remembered period name does not change.
        rep_period_var->set(REPORT_CUSTOM);
        _refresh_reports();
        return;
    }
    rep_period_var->set("Bu il");
    // Goes through the period handler, which fills in the year's days, locks the entries,
    // remembers the name and refreshes.
    _on_report_period();
}

// Checks the period and does both store reads before it touches the body, so a period that cannot
// be read, or a read that fails for a reason other than permission, leaves the old figures
// standing.
void ReportsScreen::_refresh_reports() {
    // Without the header and body there is nothing to refresh, as before the screen is built.
    if (!rep_err || !rep_body) return;
    // Removes the message of an earlier attempt, which would otherwise stay above good figures.
    rep_err->configure(Record{{"text", ""}});
    const auto read = _report_range();
    if (const auto* message = std::get_if<std::string>(&read)) {
        rep_err->configure(Record{{"text", *message}});
        return;
    }
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const ReportRange& range = std::get<ReportRange>(read);
    Record sm;
    Records prods;
    // Both results go into locals first. Only a refusal is handled here; other exceptions go on to
    // the caller.
    try {
        sm = store->report_summary(range.start, range.end);
        prods = store->report_products(range.start, range.end);
    } catch (const PermissionError& refused) {
        // Over the network the server decides: a user without the reports sees nothing.
        rep_clear(rep_body);
        // The table was destroyed with the body, so the pointer must not outlive it.
        tree = nullptr;
        ctx_.dialogs().warning("İcazə yoxdur", refused.what());
        return;
    }
    // Stored only after both reads have succeeded: tab switches and the supplier drill-down use
    // this range and must match the figures on the screen.
    _rep_range = range;
    rep_clear(rep_body);
    tree = nullptr;
    // Kept for the goods tab. The local list is moved from here on, so the cards below are given
    // the member.
    _rep_prods = std::move(prods);
    _report_cards(sm, _rep_prods);
    build_tab_bar();
    rep_table = rep_body->make<ui::Frame>(
        Record{{"fg_color", ctx_.look()._card()}, {"corner_radius", 16}});
    rep_table->pack(Record{{"fill", "both"}, {"expand", true}});
    // Runs last because it draws into the tool line and the table card, both just made.
    _render_report_tab();
}

// Draws the cards and the strip from values already worked out by summary_cards and payment_pairs;
// only layout and colours are decided here.
void ReportsScreen::_report_cards(const Record& sm, const Records& prods) {
    Look& look = ctx_.look();
    const std::vector<SummaryCard> cards = summary_cards(sm, prods);
    const auto pairs = payment_pairs(sm);

    auto* cards_row = rep_body->make<ui::Frame>(transparent());
    cards_row->pack(Record{{"fill", "x"}, {"pady", rep_pad(0, 8)}});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const SummaryCard& c = cards[i];
        // Equal weight and one uniform group make the cards equally wide, however long their texts
        // are.
        cards_row->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", "rc"}});
        auto* card = cards_row->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                       {"corner_radius", 12},
                                                       {"border_width", 1},
                                                       {"border_color", look._border()}});
        // The gap is put on the left of each card but the first, so the row keeps flush with the
        // edges of the body.
        card->grid(Record{{"row", 0},
                          {"column", static_cast<int>(i)},
                          {"sticky", "nsew"},
                          {"padx", rep_pad(i == 0 ? 0 : 10, 0)}});
        const auto line = [&](const std::string& text, int size, bool bold,
                              const std::string& color, const Record& pady) {
            card->make<ui::Label>(
                    Record{{"text", text}, {"font", font_spec(size, bold)}, {"text_color", color}})
                ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pady}});
        };
        // The accent colours the value itself, while the line under it turns emerald for any
        // accent: an amber card has an amber value and an emerald line.
        const bool accented = c.accent != CardAccent::none;
        line(c.title, 12, false, look._muted(), rep_pad(8, 0));
        line(c.value, 20, true, rep_accent(c.accent, look._text()), 0);
        line(c.sub, 11, false, accented ? COLOR_EMERALD : look._muted(), rep_pad(0, 8));
    }

    auto* strip = rep_body->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    strip->pack(Record{{"fill", "x"}, {"pady", rep_pad(0, 6)}});
    auto* inner = strip->make<ui::Frame>(transparent());
    inner->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 6}});
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Separators go between the pairs only: three pairs get two dots.
        if (i > 0)
            inner->make<ui::Label>(Record{{"text", "•"}, {"font", font_spec(12)}, {"text_color", look._border()}})
                ->pack(Record{{"side", "left"}, {"padx", 8}});
        inner->make<ui::Label>(Record{{"text", pairs[i].first + ":"},
                                      {"font", font_spec(12)},
                                      {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
        inner->make<ui::Label>(Record{{"text", " " + pairs[i].second},
                                      {"font", font_spec(13, true)},
                                      {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
    }
}

// Makes the tab bar with the current tab selected, and under it the tool line, which stays
// unpacked until _render_report_tab finds tools in it.
void ReportsScreen::build_tab_bar() {
    auto* bar = rep_body->make<ui::Frame>(transparent());
    bar->pack(Record{{"fill", "x"}, {"pady", rep_pad(2, 8)}});
    tab_bar = bar->make<ui::SegmentedButton>(
        Record{{"values", report_tabs_shown()}, {"height", 34}, {"font", font_spec(13)}},
        [this](const std::string& tab) { _switch_report_tab(tab); });
    tab_bar->set(rep_tab);
    tab_bar->pack(Record{{"side", "left"}});
    // The tab's tools get a line of their own under the bar: beside seven tabs the search
    // box, the counters and the stock filter do not fit the width of a common screen.
    rep_tools = rep_body->make<ui::Frame>(transparent());
}

// The tab must be set before the drawing, which reads it from the member. The summary and the
// cards are not read or drawn again.
void ReportsScreen::_switch_report_tab(const std::string& tab) {
    rep_tab = tab;
    ctx_.memory().rep_tab_last = tab;
    _render_report_tab();
}

// ----- The bonus tab, the export and the row drill-downs -----

void ReportsScreen::_render_bonus_report(const ReportRange& range) {
    // The qualifier is needed: inside the class the bare name would find this method and not the
    // free function.
    app::_render_bonus_report(ctx_, rep_table, range);
}

void ReportsScreen::_export_report() {
    // The period is read afresh from the controls: a typed day may have changed since the
    // last refresh.
    const auto range = _report_range();
    if (const auto* message = std::get_if<std::string>(&range)) {
        // The message goes where a failed refresh shows its own, and no export is started.
        if (rep_err) rep_err->configure(Record{{"text", *message}});
        return;
    }
    // The screen is not redrawn, so after an unconfirmed change of days the workbook covers the
    // days in the entries and not those of the figures shown.
    app::_export_report(ctx_, std::get<ReportRange>(range));
}

// Uses the range of the last refresh and not the controls, so the goods listed belong to the
// period of the row that was opened.
void ReportsScreen::open_sup() {
    if (tree && _rep_range) app::open_sup(ctx_, *tree, shown.suppliers, *_rep_range);
}

void ReportsScreen::open_ledger() {
    if (!tree) return;
    Texts names;
    // Takes the second cell of every row. A shorter row adds an empty name instead of being
    // skipped, so the positions still match the table's rows: {"1", "Çay"} gives "Çay", {"1"}
    // gives "".
    for (const Texts& row : shown.rows) names.push_back(row.size() > 1 ? row[1] : std::string());
    app::open_ledger(ctx_, *tree, _rep_prod_pids, names);
}

}  // namespace varokan::app
