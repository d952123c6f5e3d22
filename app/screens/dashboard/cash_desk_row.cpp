// The dashboard's cash-desk row.
#include "app/screens/dashboard/cash_desk_row.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/cash_desk_section.h"
#include "app/screens/dashboard/cash_desk_widgets.h"
#include "app/screens/dashboard/dash_tiles_alt.h"
#include "store/money.h"
#include "ui/progress_bar.h"

namespace varokan::app {

namespace {

// Draws the cash-desk row: a card for each shown desk and, when there are several, a total card at
// the end. _kassa_row gets the section, describes each card in a RowCard, picks the one that
// carries the comparison with yesterday, and only then makes widgets. row_card builds a card from
// top to bottom: stripe, header, amount, the two payment lines and the share bar. `chg` and `yest`
// go to every card, but only the one with `changes` set uses them.
constexpr int ROW_MIN_COLUMNS = 4;
constexpr int ROW_GAP = 14;

// One card of the row as it is drawn.
struct RowCard {
    // Not owned: it points into the DeskSection held by _kassa_row, which must stay alive and
    // unchanged until the cards are drawn.
    const DeskFigures* figures;
    std::string color;  // the stripe, the bar and, on the total card, the amount
    bool changes;       // carries the change text
    double share;
};

void row_header(Look& look, ui::Widget* card, const DeskFigures& d) {
    auto* head = desk_frame(card);
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", desk_pads(8, 0)}});
    desk_text(head, d.name, 14, true, look._text(), Record{{"height", 20}})
        ->pack(Record{{"side", "left"}});
    // Packed to the right before the receipts, so it takes the outer edge and the header reads
    // receipts first, then returns. A desk without returns gets no label.
    if (d.returns != 0)
        desk_text(head, "  · " + std::to_string(d.returns) + " qayt.", 12, false, COLOR_RED,
                  Record{{"height", 20}})
            ->pack(Record{{"side", "right"}});
    desk_text(head, std::to_string(d.receipts) + " çek", 12, false, look._muted(),
              Record{{"height", 20}})
        ->pack(Record{{"side", "right"}});
}

// The change text wins when there is one; without it yesterday's amount is shown, and when that is
// 0 too the line has no label. A change of exactly 0 takes the accent, not red.
void row_change_label(Look& look, ui::Widget* line, std::optional<double> chg, double yest,
                      const std::string& accent) {
    if (chg)
        desk_text(line, row_change_text(*chg), 12, true, *chg >= 0 ? accent : COLOR_RED)
            ->pack(Record{{"side", "right"}});
    else if (yest != 0)
        desk_text(line, "dünən " + fmt_money(yest), 11, false, look._muted())
            ->pack(Record{{"side", "right"}});
}

void row_amount_line(Look& look, ui::Widget* card, const RowCard& c, std::optional<double> chg,
                     double yest, const std::string& accent) {
    auto* line = desk_frame(card);
    line->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", desk_pads(4, 6)}});
    // Only the total card's amount is in the accent; the desks are told apart by the stripe and
    // the bar.
    desk_text(line, fmt_money(c.figures->takings()), 23, true,
              c.figures->total ? accent : look._text(), Record{{"anchor", "w"}})
        ->pack(Record{{"side", "left"}});
    // The comparison belongs to one card of the row, so the others skip it even though they
    // receive the same values.
    if (c.changes) row_change_label(look, line, chg, yest, accent);
}

void row_pay_line(Look& look, ui::Widget* card, const std::string& caption, double amount) {
    desk_pair(card, caption, look._muted(), spaced_money(amount), look._text(), 13, 20)
        ->pack(Record{{"fill", "x"}, {"padx", 16}});
}

void row_card(Look& look, ui::Widget* row, int col, const RowCard& c, std::optional<double> chg,
              double yest, const std::string& accent) {
    // The total card is set off by a light accent tint and border; the desk cards use the look's
    // ordinary card colours.
    const bool total = c.figures->total;
    auto* card = row->make<ui::Frame>(
        Record{{"fg_color", total ? look._tint(accent, 0.07) : look._card()},
               {"corner_radius", 16},
               {"border_width", 1},
               {"border_color", total ? look._tint(accent, 0.45) : look._border()}});
    // The gap is on the left of every card but the first, so the row starts flush with its
    // container.
    card->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", desk_pads(col == 0 ? 0 : ROW_GAP, 0)}});
    card->make<ui::Frame>(Record{{"height", 4}, {"corner_radius", 2}, {"fg_color", c.color}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", desk_pads(8, 0)}});
    row_header(look, card, *c.figures);
    row_amount_line(look, card, c, chg, yest, accent);
    row_pay_line(look, card, "💵  Nağd", c.figures->cash);
    row_pay_line(look, card, "💳  Kart", c.figures->card);
    auto* bar = card->make<ui::ProgressBar>(Record{{"height", 6},
                                                   {"corner_radius", 3},
                                                   {"fg_color", look._border()},
                                                   {"progress_color", c.color}});
    bar->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", desk_pads(8, 14)}});
    // The share arrives already within 0 to 1, from desk_share or as the fixed 1.0 of the total.
    bar->set(c.share);
}

}  // namespace

std::string row_change_text(double chg) { return change_arrow_text(chg, 0); }

void _kassa_row(AppContext& ctx, ui::Widget* container, const Record& today_sales,
                std::optional<double> chg, double yest) {
    Look& look = ctx.look();
    const std::string accent = look._accent();
    // Must stay a local of this function: the cards below hold pointers to its desks and its
    // total.
    const DeskSection s = today_desk_section(ctx, today_sales, ROW_DESKS);
    std::vector<RowCard> cards;
    // The colour follows the position among the shown desks, not the name. The share is taken
    // against the whole day, so the desk bars need not add up to a full one when some desks are
    // not shown.
    for (std::size_t i = 0; i < s.desks.size(); ++i)
        cards.push_back({&s.desks[i], kassa_color(i), false, desk_share(s.desks[i], s.takings)});
    // The total goes in last; the next line relies on that when it takes back().
    if (s.total) cards.push_back({&*s.total, accent, false, 1.0});
    // A single card carries the change itself; with several, the total does. The section has a
    // total whenever it shows more than one desk, so a row with cards has exactly one that is
    // marked.
    if (cards.size() == 1 || s.total) cards.back().changes = true;

    auto* row = desk_frame(container);
    row->pack(Record{{"fill", "x"}, {"pady", desk_pads(0, 14)}});
    // Two desks and a total make three cards in four columns, so the last quarter stays empty
    // instead of the cards stretching; five cards get five columns.
    const int columns = std::max<int>(ROW_MIN_COLUMNS, static_cast<int>(cards.size()));
    // The unused columns are configured too, since the equal widths hold only for columns in the
    // "kr" group.
    for (int c = 0; c < columns; ++c)
        row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "kr"}});
    for (std::size_t i = 0; i < cards.size(); ++i)
        row_card(look, row, static_cast<int>(i), cards[i], chg, yest, accent);
}

}  // namespace varokan::app
