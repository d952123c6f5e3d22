// Sale prices from a markup over the purchase prices ("📈 Natsenka"): the selected lines or
// the whole receipt get the price cost × (1 + percent / 100), rounded up to 5 qəpik, or to
// the qəpik in the pharmacy edition. Only the lines' sale prices change; the percentage
// used last is offered again while the window lives.
//
// Window thread only, apart from the window-free rule.
#pragma once

#include <optional>
#include <string>

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// The sale price for a cost and a markup percentage: up to the next 5 qəpik, or with
// `exact` to the nearest qəpik. None for a cost that is not above 0.
std::optional<double> markup_price(double cost, double percent, bool exact);

class ReceiptMarkup {
  public:
    ReceiptMarkup(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // The toolbar's "📈 Natsenka".
    void _recv_markup();

  private:
    AppContext& ctx_;
    ReceivingScreen& screen_;
};

}  // namespace varokan::app
