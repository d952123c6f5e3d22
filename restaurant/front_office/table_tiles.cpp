#include "restaurant/front_office/table_tiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "restaurant/restaurant_look.h"
#include "restaurant/store/bill_totals.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/dropdown_menu.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

constexpr const char* SEP = "  ·  ";
constexpr const char* ON_COLOUR = "#FFFFFF";
constexpr const char* ON_COLOUR_SOFT = "#FBEBDD";
constexpr int TILE_MIN_WIDTH = 150;  // the column decides; this only keeps a floor
constexpr int TILE_GAP = 7;
constexpr int SMALL_LINE_HEIGHT = 18;
// Text 16 px in from the left, and kept 16 px off the right edge: a line too long for the
// tile is cut there rather than over the rounded corner.
constexpr int TEXT_SIDE = 16;
const Record TEXT_PAD = Record::array({TEXT_SIDE, TEXT_SIDE});

bool has_order(const Record& order) { return order.is_object(); }

}  // namespace

TileState tile_state(const Record& order, const std::string& staff_id, bool can_others) {
    if (!has_order(order)) return TileState::Free;
    if (truth_of(member(order, "ro"))) return TileState::Greyed;
    if (text_of(member(order, "waiter_id")) != staff_id && !can_others) return TileState::Greyed;
    if (truth_of(member(order, "bill_printed"))) return TileState::Printed;
    return TileState::Open;
}

TileColors tile_colors(TileState state, ZidezizaDev& w) {
    switch (state) {
        case TileState::Free:
            return {w._card(), w._text(), w._muted(), 1};
        case TileState::Greyed:
            return {w._raise(), w._muted(), w._muted(), 0};
        case TileState::Printed:
            return {OCHRE, ON_COLOUR, ON_COLOUR_SOFT, 0};
        case TileState::Open:
            break;
    }
    return {ACCENT, ON_COLOUR, ON_COLOUR_SOFT, 0};
}

std::string tile_seats_text(const Record& table) {
    const bool cabin = text_of(member(table, "kind")) == "cabin";
    const auto seats = static_cast<long long>(number_of(member(table, "seats")));
    if (seats == 0) return cabin ? "Kabinet" : "";
    return std::string(cabin ? "Kabinet" : "") + (cabin ? SEP : "") + std::to_string(seats) +
           " yer";
}

std::string tile_elapsed(const Record& opened_at, TimePoint at) {
    long long minutes = 0;
    if (auto opened = parse_iso_local(text_of(opened_at))) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at - *opened).count();
        minutes = std::max<long long>(seconds, 0) / 60;
    }
    if (minutes < 60) return std::to_string(minutes) + " dəq";
    char rest[8];
    std::snprintf(rest, sizeof rest, "%02lld", minutes % 60);
    return std::to_string(minutes / 60) + " st " + rest + " dəq";
}

std::string tile_waiter_line(const Record& order, TimePoint at) {
    return text_of(member(order, "waiter_name")) + SEP +
           tile_elapsed(member(order, "opened_at"), at) + SEP + text_of(member(order, "guests")) +
           " nəf.";
}

namespace {

double bill_total(const Record& order) {
    return rs_totals(number_of(member(order, "sum")), member(order, "discount_pct"),
                     member(order, "service_pct"))
        .total;
}

size_t other_bills(const Record& order) {
    const Record& others = member(order, "others");
    return others.is_array() ? others.size() : 0;
}

}  // namespace

std::string tile_amount(const Record& order) {
    double total = bill_total(order);
    const Record& others = member(order, "others");
    if (others.is_array())
        for (const Record& other : others) total = money(total + bill_total(other));
    return fmt_money(total);
}

std::string tile_mark(const Record& order) {
    if (truth_of(member(order, "ro"))) return "🔒 oflayn";
    if (const size_t others = other_bills(order); others > 0)
        return "⚠ " + std::to_string(others + 1) + " hesab";
    if (number_of(member(order, "unsent")) != 0) return "● göndərilməyib";
    return "";
}

int tile_columns(std::optional<double> width) {
    const double usable = width ? std::max(*width - 80, 600.0) : 1200.0;
    return std::clamp(static_cast<int>(usable / 196), 3, 8);
}

namespace {

// A label of the tile: text on the tile's fill, left-aligned.
ui::Label* tile_label(ui::Widget* tile, const std::string& text, const Record& font,
                      const std::string& colour) {
    return tile->make<ui::Label>(
        Record{{"text", text}, {"font", font}, {"text_color", colour}, {"anchor", "w"}});
}

// A small line of a tile, no taller than its text, so that the waiter's line and the mark
// both fit under the name and the amount.
ui::Label* tile_small_line(ui::Widget* tile, const std::string& text, const Record& font,
                           const std::string& colour) {
    ui::Label* label = tile_label(tile, text, font, colour);
    label->configure(Record{{"height", SMALL_LINE_HEIGHT}});
    return label;
}

// Keeps `label` showing `text` cut with "…" at a whole letter to the width the tile leaves
// between its text paddings, whenever the tile's width changes: a long waiter's name never
// runs over the tile's edge as half a letter.
void fit_to_tile(ui::Widget* tile, ui::Label* label, const std::string& text, const Record& font) {
    tile->bind(
        "<Configure>",
        [tile, label, text, font](const ui::Event& e) {
            const int room = std::max(e.width - tile->px(2 * TEXT_SIDE), 0);
            const std::string fit =
                ui::elide_text(text, ui::tk_font(ui::font_spec(font), tile->scaling()), room);
            if (text_of(label->cget("text")) != fit) label->configure(Record{{"text", fit}});
            return ui::Flow::Go;
        },
        true);
}

void bind_tap(ui::Widget* widget, const Record& row,
              const std::function<void(const Record&)>& on_tap) {
    widget->bind("<Button-1>", [row, on_tap](const ui::Event&) {
        // The tap may clear the floor and end this binding with it: work on copies.
        const Record t = row;
        const auto tap = on_tap;
        tap(t);
        return ui::Flow::Break;
    });
}

}  // namespace

void build_tile(ZidezizaDev& w, ui::Widget* area, const Record& row, const TileContext& ctx, int r,
                int c, const std::function<void(const Record&)>& on_tap) {
    const Record& order = member(row, "order");
    const TileColors col = tile_colors(tile_state(order, ctx.staff_id, ctx.can_others), w);
    auto* tile = area->make<ui::Frame>(Record{{"height", TILE_HEIGHT},
                                              {"width", TILE_MIN_WIDTH},
                                              {"corner_radius", 16},
                                              {"fg_color", col.fill},
                                              {"border_width", col.border},
                                              {"border_color", w._border()},
                                              {"cursor", "hand2"}});
    tile->grid(Record{
        {"row", r}, {"column", c}, {"padx", TILE_GAP}, {"pady", TILE_GAP}, {"sticky", "ew"}});
    tile->grid_propagate(false);
    tile->columnconfigure(0, Record{{"weight", 1}});
    std::vector<ui::Widget*> parts{tile};

    auto* title = tile_label(tile, text_of(member(row, "name")), S(20), col.main);
    title->grid(Record{{"row", 0},
                       {"column", 0},
                       {"sticky", "w"},
                       {"padx", TEXT_PAD},
                       {"pady", Record::array({12, 0})}});
    parts.push_back(title);
    if (!has_order(order)) {
        auto* seats = tile_label(tile, tile_seats_text(row), F(12), col.second);
        seats->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", TEXT_PAD}});
        parts.push_back(seats);
    } else {
        auto* amount = tile_label(tile, tile_amount(order), N(24), col.main);
        amount->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", TEXT_PAD}});
        const std::string waiter_line = tile_waiter_line(order, ctx.at);
        auto* waiter = tile_small_line(tile, waiter_line, F(11), col.second);
        fit_to_tile(tile, waiter, waiter_line, F(11));
        waiter->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "w"}, {"padx", TEXT_PAD}});
        parts.insert(parts.end(), {amount, waiter});
        const std::string mark = tile_mark(order);
        if (!mark.empty()) {
            // The mark takes a line of its own under the waiter's: at the top right, beside
            // the name, it would cover the name of a table on a tile of ordinary width.
            auto* corner = tile_small_line(tile, mark, F(11, "bold"), col.main);
            corner->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "w"}, {"padx", TEXT_PAD}});
            parts.push_back(corner);
        }
    }
    for (ui::Widget* part : parts) bind_tap(part, row, on_tap);
}

}  // namespace varokan::restaurant::fo
