// A dashboard card of an amount split by cash desk: a dot and the title in the card's
// colour, one cell per desk (its name, amount and number of sales) with thin lines between
// the cells, and a footer "Cəmi" with the sum of the amounts. Built for a row of cards: the
// caller gives each its column in row 0 of one container and sets the column weights.
//
// It shows its arguments and computes only the total; it keeps nothing.
//
// Window thread only. A colour that is not "#" and six hex digits throws
// std::invalid_argument; what was made up to then stays in `parent`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// One desk of the card: its name as shown, its amount in manat and its number of sales.
struct SplitPart {
    std::string desk;
    double amount = 0;
    int64_t sales = 0;
};

// Draws the card in row 0, column `col` of `parent` (10 px on its left unless `col` is 0):
// every part in its order, none dropped. A non-empty `icon` stands at the right end of the
// heading in the card's colour.
void _split_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                 const std::string& icon, const std::string& color,
                 const std::vector<SplitPart>& parts);

}  // namespace varokan::app
