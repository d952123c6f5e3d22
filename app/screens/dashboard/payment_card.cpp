// The payment share card.
#include "app/screens/dashboard/payment_card.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/look/look.h"
#include "app/screens/dashboard/cash_desk_widgets.h"

namespace varokan::app {

// Draws one card of a payment's share and works out how much of its bar is filled. The card
// function asks for the fill first and later hands it to the inner frame as a relative width, so
// the bar needs no pixel sums. A share of 25 gives 0.25 of the track; 0, 0.4 and a negative share
// all give 0.01.
double payment_fill(double pct) {
    if (!std::isfinite(pct)) throw std::invalid_argument("payment share is not a number");
    return std::max(pct / 100, 0.01);
}

void _payment_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                   const std::string& value, const std::string& subtitle,
                   const std::string& pct_text, const std::string& color, double pct) {
    // Must stay ahead of the first make: further down, a share that throws would leave a
    // half-built card in the parent.
    const double fill = payment_fill(pct);
    auto* card = parent->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", desk_pads(col == 0 ? 0 : 10, 0)}});
    auto* top = desk_frame(card);
    top->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", desk_pads(20, 10)}});
    desk_text(top, title, 15, true, look._text())->pack(Record{{"anchor", "w"}});
    desk_text(top, subtitle, 12, false, look._muted())->pack(Record{{"anchor", "w"}});
    desk_text(card, value, 28, true, color)
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", desk_pads(5, 10)}});
    auto* track = card->make<ui::Frame>(
        Record{{"height", 10}, {"corner_radius", 5}, {"fg_color", look._bg()}});
    track->pack(Record{{"fill", "x"}, {"padx", 20}});
    // Placed rather than packed: relwidth follows the track when the window is resized, and a
    // placed child does not change the track's own height of 10.
    track->make<ui::Frame>(Record{{"corner_radius", 5}, {"fg_color", color}})
        ->place(Record{{"x", 0}, {"y", 0}, {"relheight", 1.0}, {"relwidth", fill}});
    desk_text(card, pct_text, 12, false, look._muted())
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", desk_pads(8, 20)}});
}

}  // namespace varokan::app
