// The cash-desk card.
#include "app/screens/dashboard/cash_desk_cards.h"

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/cash_desk_section.h"
#include "app/screens/dashboard/cash_desk_widgets.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// Draws the day's sales as one wide card with a box per listed desk and an overall box at the end.
// _kassa_card first works out all the figures through listed_desks, then packs the title, the
// optional strip and the body from top to bottom, and kcard_box lays each box into its own column
// of the body. The drawing helpers share nothing but the KcardColors passed to them, and none of
// them computes sums of its own beyond the takings of a box.
const char* const KCARD_TITLE = "Bugünkü satış — kassalar üzrə";
constexpr int KCARD_HEAD_GAP = 22;
// How many of the leading heading figures are set larger and in the accent; the order of `head`
// therefore decides which ones stand out.
constexpr int KCARD_BIG_VALUES = 2;

// The colours of the card, taken once: every one mixed from the accent.
struct KcardColors {
    // Held by reference: a KcardColors must not outlive the Look. _kassa_card keeps it on its
    // stack for the length of the drawing.
    Look& look;
    std::string accent;
    bool dark;
    // The strength `t` is the only thing that varies between the card's surfaces and borders, so
    // changing `accent` recolours them all together.
    std::string tint(double t) const { return look._tint(accent, t); }
};

void kcard_title(const KcardColors& c, ui::Widget* card) {
    auto* row = desk_frame(card);
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(16, 4)}});
    desk_dot(row, c.accent);
    desk_text(row, KCARD_TITLE, 13, true, c.accent)->pack(Record{{"side", "left"}});
}

void kcard_head(const KcardColors& c, ui::Widget* card, const HeadFigures& head) {
    // Leaving before the strip is made keeps an empty frame and its padding out of the card.
    if (head.empty()) return;
    auto* strip = desk_frame(card);
    strip->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(0, 4)}});
    for (std::size_t i = 0; i < head.size(); ++i) {
        auto* cell = desk_frame(strip);
        // The gap goes to the left of every cell but the first, so the strip starts flush with the
        // title and has no loose space at its end.
        cell->pack(Record{{"side", "left"}, {"padx", desk_pads(i == 0 ? 0 : KCARD_HEAD_GAP, 0)}});
        desk_text(cell, head[i].first, 12, false, c.look._muted())->pack(Record{{"side", "left"}});
        // With three figures, the first two get size 15 in the accent and the third size 13 in the
        // plain text colour.
        const bool big = i < KCARD_BIG_VALUES;
        desk_text(cell, "  " + head[i].second, big ? 15 : 13, true, big ? c.accent : c.look._text())
            ->pack(Record{{"side", "left"}});
    }
}

// "Nağd" or "Kart": the caption in a fixed width, the number of sales centred in the free
// width, the amount at the right.
void kcard_pay_line(const KcardColors& c, ui::Widget* box, const std::string& caption,
                    int64_t sales, double amount) {
    auto* line = desk_frame(box);
    line->pack(Record{{"fill", "x"}, {"padx", 10}});
    // Only the middle column has weight, so it takes the spare width and pushes the amount to the
    // right edge.
    line->columnconfigure(1, Record{{"weight", 1}});
    desk_text(line, caption, 12, false, c.look._muted(), Record{{"width", 40}, {"anchor", "w"}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}});
    // A zero is still written, but muted, so that both payment lines keep their place in every
    // box.
    desk_text(line, std::to_string(sales) + " satış", 12, true,
              sales != 0 ? c.look._text() : c.look._muted())
        ->grid(Record{{"row", 0}, {"column", 1}});
    desk_text(line, fmt_money(amount), 13, false, c.look._text(), Record{{"anchor", "e"}})
        ->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "e"}});
}

void kcard_box(const KcardColors& c, ui::Widget* body, int i, const DeskFigures& d) {
    const bool overall = d.total;
    // The shared "uniform" group keeps all boxes equally wide, however long a desk's name or
    // amount is.
    body->columnconfigure(i, Record{{"weight", 1}, {"uniform", "kc"}});
    // The overall box gets the stronger fill, and the dark theme a stronger one than the light:
    // 0.22 against 0.08 for a desk when dark, 0.14 against 0.04 when light.
    const double fill = overall ? (c.dark ? 0.22 : 0.14) : (c.dark ? 0.08 : 0.04);
    auto* box = body->make<ui::Frame>(Record{{"fg_color", c.tint(fill)},
                                             {"corner_radius", 12},
                                             {"border_width", 1},
                                             {"border_color", c.tint(overall ? 0.55 : 0.32)}});
    box->grid(Record{{"row", 0}, {"column", i}, {"sticky", "nsew"}, {"padx", 4}, {"pady", 4}});
    const std::string strong = overall ? c.accent : c.look._text();
    desk_text(box, d.name, 13, true, strong)
        ->pack(Record{{"anchor", "w"}, {"padx", 10}, {"pady", desk_pads(8, 2)}});
    // A sale paid partly in cash and partly by card is counted in both lines. With 6 in cash and 4
    // by card, each line gets one sale and its own part of the money.
    kcard_pay_line(c, box, "Nağd", d.cash_receipts, d.cash);
    kcard_pay_line(c, box, "Kart", d.card_receipts, d.card);
    desk_rule(box, c.tint(0.4))->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", 4}});
    auto* total = desk_frame(box);
    total->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", desk_pads(0, 8)}});
    desk_text(total, "Yekun", 12, true, c.look._text())->pack(Record{{"side", "left"}});
    desk_text(total, fmt_money(d.takings()), 16, true, strong)->pack(Record{{"side", "right"}});
    auto* foot = desk_frame(box);
    foot->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", desk_pads(0, 8)}});
    // This is the number of receipts, not the sum of the two counts above: the mixed sale counts
    // once here, and a line marked as a refund not at all.
    desk_text(foot, std::to_string(d.receipts) + " satış", 11, false, COLOR_EMERALD)
        ->pack(Record{{"side", "left"}});
    // Red only when there are returns; a zero stays muted.
    desk_text(foot, std::to_string(d.returns) + " qaytarma", 11, false,
              d.returns != 0 ? COLOR_RED : c.look._muted())
        ->pack(Record{{"side", "right"}});
}

}  // namespace

void _kassa_card(AppContext& ctx, ui::Widget* parent, int col, const Texts& terms,
                 const Record& today_sales, const HeadFigures& head) {
    // The overall box is always appended, so the list has at least one box even when `terms` is
    // empty.
    const std::vector<DeskFigures> boxes =
        listed_desks(terms, today_sales, today_return_counts(ctx));
    // The accent here is the fixed emerald, not the accent of the current look; only the muted and
    // plain text colours follow the look.
    const KcardColors c{ctx.look(), COLOR_EMERALD, ctx.look()._is_dark()};
    auto* card = parent->make<ui::Frame>(Record{{"fg_color", c.tint(c.dark ? 0.13 : 0.07)},
                                                {"corner_radius", 16},
                                                {"border_width", 1},
                                                {"border_color", c.tint(c.dark ? 0.45 : 0.35)}});
    card->grid(Record{{"row", 0}, {"column", col}, {"columnspan", 4}, {"sticky", "nsew"}});
    kcard_title(c, card);
    kcard_head(c, card, head);
    auto* body = desk_frame(card);
    // The body takes the height left under the title and the strip. Its children are placed by
    // grid, while the card's own are packed.
    body->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", desk_pads(0, 14)}});
    // The index is also the grid column, so the boxes stand in the order of `terms` with the
    // overall box last.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        kcard_box(c, body, static_cast<int>(i), boxes[i]);
}

}  // namespace varokan::app
