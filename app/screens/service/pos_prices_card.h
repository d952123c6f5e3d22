// The cart price card: which extra prices the sale screen's cart shows beside each line,
// how a wholesale customer's lines are priced and whether cashiers may change a line's
// price. Shown on the technician page and under the sale rules page in the retail-like
// modes; its own save button writes all four switches ("1" or "0"), one audit row, and has
// the sale screen read them again.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/variable.h"

namespace varokan::ui {
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The switches in the card's order: meta key, the box's text, the value of a missing key.
struct PosPriceSwitch {
    const char* key;
    const char* text;
    bool missing_on;
};
extern const std::vector<PosPriceSwitch> POS_PRICE_SWITCHES;

class PosPricesCard {
  public:
    // Builds the heading and the card at the bottom of `container`, the boxes showing the
    // stored values.
    PosPricesCard(AppContext& ctx, ui::Widget* container);
    // The save button: writes the four keys, audits the ticked ones and shows the note.
    void save();

    std::vector<std::unique_ptr<ui::Variable>> vars;  // in POS_PRICE_SWITCHES order
    ui::Label* msg = nullptr;

  private:
    AppContext& ctx_;
};

}  // namespace varokan::app
