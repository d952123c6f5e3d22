/*
 * Draws a ranking of sellers or cashiers into a container and refills it when another period is
 * picked. _race_popup makes the window and calls _race_board for each race that runs. That builds
 * the head and the list, after which fill_board gets the rows from RaceData and hands them to
 * place_line, and board_footer closes the board. A change of period rebuilds the list alone; the
 * footer keeps what it read when it was built. The steps share one Board, which must have its list
 * and switch set before the first fill.
 */
#include "app/screens/race/race_board.h"

#include <algorithm>
#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/pos/font_spec.h"
#include "app/kits/settings_kit.h"
#include "app/look/window_look.h"
#include "app/screens/race/race_line.h"
#include "app/screens/race/race_settings.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The cut is made in fill_board once the rows have come; the query itself is not limited.
constexpr size_t SHOWN_PLACES = 10;
constexpr size_t NAME_CHARS = 26;
// The least filled share of a bar, so that a small total still shows a sliver.
constexpr double BAR_MIN = 0.03;
constexpr int RACE_GRAB_MS = 100;
constexpr int FOOT_WRAP = 520;
constexpr int WINDOW_WIDTH = 440, ONE_BOARD_HEIGHT = 560, TWO_BOARDS_HEIGHT = 760;

// A (before, after) pair for padx or pady, for widgets whose two sides need different gaps.
Record race_pads(int a, int b) { return Record::array({a, b}); }

// `i` counts from zero: 0 to 2 give a medal, 3 gives "4.".
std::string place_text(size_t i) {
    static const char* const MEDALS[] = {"🥇", "🥈", "🥉"};
    return i < 3 ? MEDALS[i] : std::to_string(i + 1) + ".";
}

// One board's lasting state: what its list refill needs.
struct Board {
    // A copy, so the board does not depend on the caller's context object. Its `look` is still a
    // reference and must outlive the board.
    RaceBoardContext ctx;
    std::string kind;
    // The container whose children are the places. It is emptied and filled again, while the frame
    // itself stays packed between head and footer.
    ui::Frame* list = nullptr;
    ui::SegmentedButton* sw = nullptr;
};

// Adds one place to the list. `leader` is the divisor of the bar and must not be zero, which
// fill_board sees to.
void place_line(Board& b, const Record& row, size_t i, double leader) {
    Look& look = b.ctx.look;
    const bool first = i == 0;
    // With nobody signed in, a row without a username would otherwise equal the empty login and be
    // marked as one's own.
    const bool own = !b.ctx.username.empty() && text_of(member(row, "username")) == b.ctx.username;
    auto* line = b.list->make<ui::Frame>(
        Record{{"fg_color", first ? look._tint(COLOR_AMBER, 0.12) : "transparent"}, {"corner_radius", 10}});
    line->pack(Record{{"fill", "x"}, {"pady", 2}});
    line->make<ui::Label>(Record{{"text", place_text(i)},
                                 {"width", 34},
                                 {"font", font_spec(i < 3 ? 17 : 13)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}, {"padx", race_pads(8, 4)}, {"pady", 6}});
    // The figures are packed to the right before the middle frame is packed, so the expanding name
    // and bar get only the width left between place and figures.
    line->make<ui::Label>(Record{{"text", fmt_money(member(row, "total")) + "\n" +
                                              text_of(member(row, "count")) + " çek"},
                                 {"width", 96},
                                 {"justify", "right"},
                                 {"anchor", "e"},
                                 {"font", font_spec(12)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "right"}, {"padx", race_pads(6, 10)}});
    auto* mid = line->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    mid->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // The name is cut before the mark is added, so a long name cannot push "(siz)" out: up to 26
    // characters of name, then the mark.
    std::string name = cut_chars(text_of(member(row, "name")), NAME_CHARS);
    if (own) name += "  (siz)";
    mid->make<ui::Label>(Record{{"text", name},
                                {"height", 18},
                                {"anchor", "w"},
                                {"font", font_spec(13, first || own)},
                                {"text_color", look._text()}})
        ->pack(Record{{"fill", "x"}});
    auto* bar = mid->make<ui::ProgressBar>(Record{{"height", 5},
                                                 {"corner_radius", 3},
                                                 {"fg_color", look._bg()},
                                                 {"progress_color", first ? COLOR_AMBER : look._accent()}});
    // The share of the leader's total: 250 against 1000 fills 0.25, while 10 against 1000 would be
    // 0.01 and is raised to 0.03.
    bar->set(std::max(BAR_MIN, number_of(member(row, "total")) / leader));
    bar->pack(Record{{"fill", "x"}, {"pady", race_pads(2, 0)}});
}

// Replaces the list's lines with the ranking of the period behind `label`. The old lines are
// destroyed first, so the list holds one ranking at a time.
void fill_board(Board& b, const std::string& label) {
    // An empty label means the switch's present position, which is how _race_board asks for the
    // first fill.
    const std::string key = race_key_of_label(label.empty() && b.sw ? b.sw->get() : label);
    while (!b.list->children().empty()) b.list->children().back()->destroy();
    const Records rows = b.ctx.data._race_rows(key, nullptr, nullptr, b.kind);
    // _race_rows also returns no rows when the store fails, so this text appears then as well as
    // for a period without sales.
    if (rows.empty()) {
        b.list->make<ui::Label>(
                  Record{{"text", b.kind == "seller" ? "Bu dövrdə satıcı seçilmiş çek yoxdur"
                                                     : "Bu dövrdə satış yoxdur"},
                         {"font", font_spec(13)},
                         {"text_color", b.ctx.look._muted()}})
            ->pack(Record{{"pady", 18}});
        return;
    }
    const double total = number_of(member(rows[0], "total"));
    // A leader with a total of 0 would make place_line divide by zero. With 1.0 in its place a
    // zero total gives 0, drawn at BAR_MIN.
    const double leader = total == 0 ? 1.0 : total;
    for (size_t i = 0; i < rows.size() && i < SHOWN_PLACES; ++i) place_line(b, rows[i], i, leader);
}

// Adds up to two lines, the prize and last month's winner. Both are about calendar months,
// whatever period the switch shows.
void board_footer(Board& b, ui::Widget* parent) {
    Look& look = b.ctx.look;
    const RaceSettings cfg = b.ctx.data._race_cfg();
    const Day this_month = month_start(local_today());
    const Day last_month = prev_month(this_month);
    // The window runs from the first day of last month up to the first of this one: on 15 March,
    // from 1 February up to 1 March. The explicit bounds decide here, not the empty period.
    const Records last = b.ctx.data._race_rows("", day_start_iso(last_month),
                                               day_start_iso(this_month), b.kind);
    auto* foot = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", race_pads(4, 14)}});
    std::vector<ui::Label*> wrapped;
    if (!cfg.prize.empty()) {
        // Asked only when there is a prize to announce, and always for "month", since the prize
        // goes to the month's winner.
        const Records now = b.ctx.data._race_rows("month", nullptr, nullptr, b.kind);
        std::string text = "🎁  Ayın qalibinə: " + cfg.prize;
        if (!now.empty()) text += "  ·  indi lider: " + race_first_name(now[0]);
        auto* line = foot->make<ui::Label>(Record{{"text", text},
                                                  {"font", font_spec(13, true)},
                                                  {"text_color", COLOR_AMBER},
                                                  {"anchor", "w"},
                                                  {"justify", "left"},
                                                  {"wraplength", FOOT_WRAP}});
        line->pack(Record{{"fill", "x"}});
        wrapped.push_back(line);
    }
    if (!last.empty()) {
        // The table counts from zero and months from one, so February, month 2, is entry 1.
        const std::string month = AZ_MONTHS().at(static_cast<unsigned>(last_month.month()) - 1);
        auto* winner = foot->make<ui::Label>(Record{{"text", "Keçən ayın qalibi (" + month + "): " +
                                                  text_of(member(last[0], "name")) + " — " +
                                                  fmt_money(member(last[0], "total"))},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"},
                                     {"justify", "left"},
                                     {"wraplength", FOOT_WRAP}});
        winner->pack(Record{{"fill", "x"}, {"pady", race_pads(2, 0)}});
        wrapped.push_back(winner);
    }
    // A board narrower than the lines' wrap (the ranking window) wraps them at its width.
    SettingsPageKit::_s_wrap(foot, wrapped, 0);
}

}  // namespace

// Packing order sets the layout from top to bottom: head, list, then the footer that board_footer
// adds last.
void _race_board(const RaceBoardContext& ctx, ui::Widget* parent, const std::string& period,
                 const std::string& kind) {
    auto b = std::make_shared<Board>(Board{ctx, kind});
    Look& look = ctx.look;
    auto* head = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", race_pads(14, 6)}});
    auto* title = head->make<ui::Label>(
        Record{{"text", kind == "seller" ? "  Satıcıların satış yarışı" : "  Kassirlərin satış yarışı"},
               {"font", font_spec(15, true)},
               {"text_color", look._text()},
               {"compound", "left"}});
    // Both the function and the picture it returns may be empty; the title then stays plain text.
    if (ctx.ico)
        if (const ui::ThemedImage trophy = ctx.ico("trophy", COLOR_AMBER, 20))
            title->configure(Record{{"image", trophy.option_for(*title)}});
    title->pack(Record{{"anchor", "w"}});
    b->list = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    std::vector<std::string> labels;
    for (const auto& [k, label] : RACE_PERIODS()) labels.push_back(label);
    b->sw = head->make<ui::SegmentedButton>(
        Record{{"values", labels}, {"height", 30}, {"font", font_spec(12)}});
    // Under the title, so that neither is cut in a board as narrow as the ranking window.
    b->sw->pack(Record{{"anchor", "w"}, {"pady", race_pads(6, 0)}});
    b->list->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", race_pads(4, 6)}});
    // The board lives as long as its switch, which holds the state through its command.
    b->sw->set_command([b](const std::string& v) { fill_board(*b, v); });
    // race_period_of turns an unknown period into "day" first, so the lookup has a label to
    // dereference.
    b->sw->set(*lookup(RACE_PERIODS(), race_period_of(period)));
    // The first fill is asked for outright instead of being left to set() to run the command.
    fill_board(*b, "");
    board_footer(*b, parent);
}

// Makes one card for each race that is on; with both off the window holds just its close button.
// Both ways of closing destroy the window, so a kept pointer must not be used after that.
ui::Toplevel* _race_popup(const RaceBoardContext& given, ui::Window& owner) {
    RaceBoardContext ctx = given;
    Look& look = ctx.look;
    auto* win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Kassirlərin yarışı");
    win->transient(owner);
    int boards = 0;
    for (const char* kind : {"cashier", "seller"}) {
        if (!ctx.data._race_on(kind)) continue;
        auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
        card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", race_pads(14, 0)}});
        // Each board starts on the period chosen in the settings for the till; switching it here
        // changes the view and saves nothing.
        _race_board(ctx, card, ctx.data._race_cfg().period, kind);
        ++boards;
    }
    win->make<ui::Button>(Record{{"text", "Bağla"},
                                 {"height", 38},
                                 {"corner_radius", 10},
                                 {"fg_color", look._card()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [win] { win->destroy(); })
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 14}});
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    // The height follows the number of cards: 560 for none or one, 760 for two.
    DialogKit::_center_dialog(win, WINDOW_WIDTH, boards < 2 ? ONE_BOARD_HEIGHT : TWO_BOARDS_HEIGHT);
    grab_later(win, RACE_GRAB_MS);
    return win;
}

}  // namespace varokan::app
