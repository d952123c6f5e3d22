// The split card by cash desk.
#include "app/screens/dashboard/split_card.h"

#include "app/look/look.h"
#include "app/screens/dashboard/cash_desk_figures.h"
#include "app/screens/dashboard/cash_desk_widgets.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// Sets the amounts of several cash desks side by side and adds them up on the way. The card
// function builds the heading, a grid for the desks and the footer, while this cell function fills
// one grid cell with name, amount and number of sales. A single pass over the parts both places
// the cells and gathers the sum, so the footer's figure has to be drawn after it. The tinted
// shades all come from the one card colour.
void split_desk_cell(Look& look, ui::Widget* body, int column, const SplitPart& p,
                     const std::string& color) {
    auto* cell = desk_frame(body);
    cell->grid(Record{{"row", 0}, {"column", column}, {"sticky", "nsew"}});
    // Left-aligned across the cell: a cell narrower than its amount cuts it at the right.
    const Record left{{"anchor", "w"}};
    desk_text(cell, p.desk, 12, false, look._muted(), left)
        ->pack(Record{{"fill", "x"}, {"pady", desk_pads(8, 0)}});
    // The amount itself decides, not its text: 0.001 reads 0.00 ₼ in the main colour.
    desk_text(cell, fmt_money(p.amount), 24, true,
              p.amount != 0 ? look._text() : look._tint(color, 0.5), left)
        ->pack(Record{{"fill", "x"}});
    desk_text(cell, std::to_string(p.sales) + " satış", 12, false, look._muted(), left)
        ->pack(Record{{"fill", "x"}, {"pady", desk_pads(2, 0)}});
}

}  // namespace

void _split_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                 const std::string& icon, const std::string& color,
                 const std::vector<SplitPart>& parts) {
    const bool dark = look._is_dark();
    // The border gets a stronger tint than the fill in both themes, 0.45 against 0.13 in the dark
    // one and 0.35 against 0.07 in the light one, so the card's edge stays visible.
    auto* card =
        parent->make<ui::Frame>(Record{{"fg_color", look._tint(color, dark ? 0.13 : 0.07)},
                                       {"corner_radius", 16},
                                       {"border_width", 1},
                                       {"border_color", look._tint(color, dark ? 0.45 : 0.35)}});
    card->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", desk_pads(col == 0 ? 0 : 10, 0)}});
    auto* head = desk_frame(card);
    head->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(18, 0)}});
    desk_dot(head, color);
    desk_text(head, title, 13, true, color)->pack(Record{{"side", "left"}});
    if (!icon.empty()) desk_text(head, icon, 18, false, color)->pack(Record{{"side", "right"}});

    auto* body = desk_frame(card);
    body->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(4, 12)}});
    const std::string line = look._tint(color, 0.4);
    // Adds the amounts as they are, not as the cells show them: three parts of 0.004 each read
    // 0.00, yet their sum of 0.012 reads 0.01.
    double sum = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Desks take the even grid columns and the thin lines the odd ones between: three parts
        // stand in 0, 2 and 4, with lines in 1 and 3.
        const int column = static_cast<int>(2 * i);
        if (i > 0)
            body->make<ui::Frame>(
                    Record{{"width", 1}, {"height", 40}, {"corner_radius", 0}, {"fg_color", line}})
                ->grid(Record{{"row", 0},
                              {"column", column - 1},
                              {"sticky", "ns"},
                              {"padx", 10},
                              {"pady", 10}});
        // Only the desk columns get a weight, and one uniform group keeps them equally wide; the
        // line columns stay as narrow as the line and its padding.
        body->columnconfigure(column, Record{{"weight", 1}, {"uniform", "sc"}});
        split_desk_cell(look, body, column, parts[i], color);
        sum += parts[i].amount;
    }
    // Drawn outside the loop, so a card without parts still has its rule and a footer with a total
    // of 0.
    desk_rule(card, line)->pack(Record{{"fill", "x"}, {"padx", 20}});
    auto* foot = desk_frame(card);
    foot->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(10, 16)}});
    desk_text(foot, DESKS_TOTAL, 12, false, look._muted())->pack(Record{{"side", "left"}});
    desk_text(foot, fmt_money(sum), 20, true, color)->pack(Record{{"side", "right"}});
}

}  // namespace varokan::app
