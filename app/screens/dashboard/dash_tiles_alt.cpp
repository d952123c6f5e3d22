// The KPI tile, the stat card and the sales tile of the dashboard's other card layouts.
#include "app/screens/dashboard/dash_tiles_alt.h"

#include <cmath>
#include <cstdio>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/money.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// The weight is written only for bold; otherwise the key is absent and the toolkit's default
// applies.
Record tile_font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

// The two sides of a padding in pack and grid order: left and right for "padx", top and bottom for
// "pady".
Record tile_pads(int a, int b) { return Record::array({a, b}); }

// A rounded card of radius 16 with a 1 px border in row 0 at `col`: `gap` on its left except
// in column 0, nothing on its right.
ui::Frame* tile_card(ui::Widget* parent, int col, const std::string& fill,
                        const std::string& border, int gap) {
    auto* card = parent->make<ui::Frame>(Record{
        {"fg_color", fill}, {"corner_radius", 16}, {"border_width", 1}, {"border_color", border}});
    card->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", tile_pads(col == 0 ? 0 : gap, 0)}});
    return card;
}

// The caller's options are laid over the defaults and win. That is how the 1 px rules are made
// with it: they pass their own "fg_color" in place of the transparent one.
ui::Frame* tile_clear_frame(ui::Widget* parent, const Record& options = Record::object()) {
    Record o{{"fg_color", "transparent"}, {"corner_radius", 0}};
    o.update(options);
    return parent->make<ui::Frame>(o);
}

// The top row of the KPI and sales tiles: a 30 × 30 icon square filled `square` and the
// muted title after it.
ui::Frame* tile_icon_row(Look& look, ui::Widget* card, const std::string& icon,
                          const std::string& square, const std::string& title) {
    // The row is returned so that _kpi_tile can bind its command to it as well.
    auto* top = tile_clear_frame(card);
    top->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", tile_pads(16, 0)}});
    top->make<ui::Label>(Record{{"text", icon},
                                {"width", 30},
                                {"height", 30},
                                {"corner_radius", 8},
                                {"fg_color", square},
                                {"font", tile_font(15)}})
        ->pack(Record{{"side", "left"}});
    top->make<ui::Label>(
           Record{{"text", title}, {"font", tile_font(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", tile_pads(10, 0)}});
    return top;
}

// The space above is fixed at 8 px, while `below` depends on what follows: 2 px in front of a row
// that belongs to the figure, 0 where the next label brings its own padding.
void tile_big_value(Look& look, ui::Widget* card, const std::string& value, int size, int padx,
               int below) {
    card->make<ui::Label>(Record{
                              {"text", value}, {"font", tile_font(size, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", padx}, {"pady", tile_pads(8, below)}});
}

// The change arrow label: the accent colour for a rise, COLOR_RED for a fall.
ui::Label* tile_change_label(Look& look, ui::Widget* row, double x, const Record& more = Record::object()) {
    // Zero counts as a rise. The test is the same `x >= 0` as in change_arrow_text, and the two
    // must stay alike or the arrow and its colour would disagree. `more` is applied last, so it
    // can replace any of these options.
    Record o{{"text", change_arrow_text(x)},
             {"font", tile_font(12, true)},
             {"text_color", x >= 0 ? look._accent() : COLOR_RED}};
    o.update(more);
    return row->make<ui::Label>(o);
}

// Calls the command without testing it, so the caller must pass one that is set.
void tile_clickable(ui::Widget* w, const ui::Callback& command) {
    try {
        w->configure(Record{{"cursor", "hand2"}});
    } catch (const std::exception&) {
        // A widget that takes no cursor still takes the click.
    }
    w->bind("<Button-1>", [command](const ui::Event&) {
        command();
        return ui::Flow::Go;
    });
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned. The comparison is by bytes, which suits the multi-byte arrows it is used for.
bool tile_starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// The arrow carries the sign, so the digits are those of the absolute value: -12.34 with one
// decimal gives "▼ 12.3%". The arrow follows the unrounded number, so -0.04 with one decimal gives
// "▼ 0.0%".
std::string change_arrow_text(double x, int decimals) {
    char digits[64];
    // snprintf cuts off what does not fit and still ends the text, so a huge value cannot run past
    // the buffer.
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(x));
    return std::string(x >= 0 ? "▲ " : "▼ ") + digits + "%";
}

// Builds the tile from top to bottom in pack order: icon row, figure, change with its note, then
// the optional detail lines. Moving a block in the code moves it on the screen.
void _kpi_tile(Look& look, ui::Widget* parent, int col, const std::string& icon,
               const std::string& title, const std::string& value, std::optional<double> delta,
               const std::string& sub, const std::string& color, ui::Callback command,
               const std::optional<DetailLines>& extra) {
    auto* card = tile_card(parent, col, look._card(), look._border(), 14);
    auto* top = tile_icon_row(look, card, icon, look._tint(color, 0.18), title);
    tile_big_value(look, card, value, 27, 18, 2);
    auto* bottom = tile_clear_frame(card);
    bottom->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", tile_pads(0, 14)}});
    // Packed before the note so that it stands in front of it. Without a change the note moves to
    // the left edge, because the 6 px gap belongs to the arrow label.
    if (delta) tile_change_label(look, bottom, *delta)->pack(Record{{"side", "left"}, {"padx", tile_pads(0, 6)}});
    bottom->make<ui::Label>(Record{{"text", sub}, {"font", tile_font(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    // A missing list and an empty one are treated alike, so no separator is drawn with nothing
    // under it.
    if (extra && !extra->empty()) {
        tile_clear_frame(card, Record{{"height", 1}, {"fg_color", look._border()}})
            ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", tile_pads(0, 6)}});
        for (const auto& [label, figure] : *extra) {
            auto* line = tile_clear_frame(card);
            line->pack(Record{{"fill", "x"}, {"padx", 18}});
            line->make<ui::Label>(
                    Record{{"text", label}, {"font", tile_font(12)}, {"text_color", look._muted()}})
                ->pack(Record{{"side", "left"}});
            line->make<ui::Label>(
                    Record{{"text", figure}, {"font", tile_font(12, true)}, {"text_color", look._text()}})
                ->pack(Record{{"side", "right"}});
        }
        // The detail lines have no vertical padding of their own, so this empty 10 px frame makes
        // the margin at the bottom of the tile.
        tile_clear_frame(card, Record{{"height", 10}})->pack();
    }
    // Without a command the tile keeps its usual cursor and binds nothing; the test also meets
    // tile_clickable's need for a command that is set.
    if (command)
        for (ui::Widget* w : {static_cast<ui::Widget*>(card), static_cast<ui::Widget*>(top),
                              static_cast<ui::Widget*>(bottom)})
            tile_clickable(w, command);
}

void _stat_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                const std::string& value, const std::string& icon, const std::string& color,
                const std::string& subtitle,
                const std::optional<std::pair<std::string, std::string>>& extra) {
    // Read once and used for every tint of the card. The dark theme takes the stronger share each
    // time: 0.13 against 0.07 for the fill, 0.45 against 0.35 for the border and 0.22 against 0.15
    // for the badge.
    const bool dark = look._is_dark();
    auto* card = tile_card(parent, col, look._tint(color, dark ? 0.13 : 0.07),
                              look._tint(color, dark ? 0.45 : 0.35), 10);
    auto* top = tile_clear_frame(card);
    top->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", tile_pads(18, 0)}});
    top->make<ui::Frame>(
           Record{{"width", 10}, {"height", 10}, {"corner_radius", 5}, {"fg_color", color}})
        ->pack(Record{{"side", "left"}, {"padx", tile_pads(0, 8)}});
    top->make<ui::Label>(Record{{"text", title}, {"font", tile_font(13, true)}, {"text_color", color}})
        ->pack(Record{{"side", "left"}});
    if (!icon.empty())
        top->make<ui::Label>(Record{{"text", icon}, {"font", tile_font(18)}, {"text_color", color}})
            ->pack(Record{{"side", "right"}});
    tile_big_value(look, card, value, 30, 20, 0);

    const bool with_extra = extra.has_value();
    // The first character of the subtitle chooses its form: "↑" gives a green badge, "↓" a red
    // one, and other text, the empty one included, a plain muted label. Callers that want a badge
    // must put the arrow first.
    const bool up = tile_starts_with(subtitle, "↑");
    Record sub_options;
    if (up || tile_starts_with(subtitle, "↓")) {
        const std::string badge = up ? COLOR_EMERALD : COLOR_RED;
        // The blanks on both sides widen the coloured badge around its text: "↑ 12%" is shown as "
        // ↑ 12%  ".
        sub_options = Record{{"text", "  " + subtitle + "  "},
                             {"font", tile_font(12, true)},
                             {"text_color", badge},
                             {"fg_color", look._tint(badge, dark ? 0.22 : 0.15)},
                             {"corner_radius", 10},
                             {"height", 24}};
    } else {
        sub_options =
            Record{{"text", subtitle}, {"font", tile_font(12)}, {"text_color", look._muted()}};
    }
    // Without the extra block this label is the last in the card, so its 18 px below match the 18
    // px above the title row. With it, 14 px are enough before the separator.
    card->make<ui::Label>(sub_options)
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", tile_pads(6, with_extra ? 14 : 18)}});
    // Past this point `extra` holds a value, which the two labels below rely on when they
    // dereference it.
    if (!with_extra) return;
    tile_clear_frame(card, Record{{"height", 1}, {"fg_color", look._tint(color, 0.4)}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}});
    card->make<ui::Label>(
            Record{{"text", extra->first}, {"font", tile_font(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", tile_pads(10, 0)}});
    card->make<ui::Label>(
            Record{{"text", extra->second}, {"font", tile_font(20, true)}, {"text_color", color}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", tile_pads(2, 16)}});
}

// The gap passed to tile_card is 0, so this tile has no left margin in any column, unlike the
// other two kinds. It takes no command and binds no press.
void _sales_tile(Look& look, ui::Widget* parent, int col, double rev, std::optional<double> chg,
                 double yest) {
    const std::string accent = look._accent();
    auto* card = tile_card(parent, col, look._card(), look._border(), 0);
    tile_icon_row(look, card, "💰", look._tint(accent, 0.18), "Bugünkü satış");
    tile_big_value(look, card, fmt_money(rev), 27, 18, 2);
    auto* bottom = tile_clear_frame(card);
    bottom->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", tile_pads(0, 14)}});
    // The fixed height is given to the note here and to the arrow label below, so that the two
    // stand level in the row although their fonts differ in weight.
    const Record muted{{"font", tile_font(12)}, {"text_color", look._muted()}, {"height", 18}};
    Record note = muted;
    // `yest` is shown only when there is no percentage; otherwise the note just says what the
    // change is compared with.
    if (chg) {
        tile_change_label(look, bottom, *chg, Record{{"height", 18}})->pack(Record{{"side", "left"}});
        // The leading blanks are the gap to the arrow label, since neither label is packed with
        // padding.
        note["text"] = "  dünənə nisbətən";
    } else {
        note["text"] = "dünən " + fmt_money(yest);
    }
    bottom->make<ui::Label>(note)->pack(Record{{"side", "left"}});
}

}  // namespace varokan::app
