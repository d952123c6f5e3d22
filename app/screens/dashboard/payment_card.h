// A dashboard card of one payment method's share: the title and a subtitle, the figure in
// large type in the card's colour, a bar filled to the share and a line of text under it.
// Built for a row of cards: the caller gives each its column in row 0 of one container and
// sets the column weights. The texts are shown as given; the share only sets the bar.
//
// Window thread only. It keeps nothing. A share that is not a finite number throws before
// anything is drawn.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// The part of the bar's track the fill takes for a share of `pct` percent: pct / 100,
// never below 0.01 (a sliver stays visible) and not capped (the track cuts what is over).
// A share that is not a finite number throws std::invalid_argument.
double payment_fill(double pct);

// Draws the card in row 0, column `col` of `parent` (10 px on its left unless `col` is 0).
void _payment_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                   const std::string& value, const std::string& subtitle,
                   const std::string& pct_text, const std::string& color, double pct);

}  // namespace varokan::app
