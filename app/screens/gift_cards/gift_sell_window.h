// The sale window of one unsold gift card "Hədiyyə kartı satışı": the card and its
// validity, the buyer's name and phone (or a customer picked from the list), cash or card,
// and the sale into the user's open shift. The store's refusal stands in the red line and
// the window stays open; a completed sale closes it, opens the drawer for cash when the
// shop has one, tells the till, offers the slip and runs the caller's follow-up.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/gift_cards/gift_card_actions.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// What the window asks of the rest of the program; each has the real form by default
// (gift_sell_services).
struct GiftSellServices {
    // The customer picker under a heading; the chosen customer goes to the handler.
    std::function<void(const std::string& heading, std::function<void(const Record&)>)> pick_customer;
    std::function<void()> open_drawer;
    std::function<void(const std::string& text, const std::string& color)> flash;
    std::function<void(const Record& card)> print_slip;
    // Puts the focus back into the till search when the sale screen is live.
    std::function<void()> refocus;
};
GiftSellServices gift_sell_services(AppContext& ctx);

class GiftSellWindow {
  public:
    // Opens the window for `card` in the user's open shift and returns at once; without an
    // open shift a warning and no window (null).
    static std::shared_ptr<GiftSellWindow> open(AppContext& ctx, const Record& card,
                                                std::function<void()> on_done, GiftSellServices services);

    // Sells the card with what the window holds.
    void save();
    // The picker's customer becomes the buyer.
    void picked(const Record& customer);

    ui::Toplevel* win = nullptr;
    ui::Entry* name = nullptr;
    ui::Entry* phone = nullptr;
    ui::SegmentedButton* method = nullptr;
    ui::Label* terms = nullptr;
    ui::Label* status = nullptr;

  private:
    GiftSellWindow(AppContext& ctx, Record card, Record shift, std::function<void()> on_done,
                   GiftSellServices services);
    void build();
    void close();

    AppContext& ctx_;
    Record card_, shift_, customer_id_;
    std::function<void()> on_done_;
    GiftSellServices services_;
    std::shared_ptr<GiftSellWindow> self_;
};

}  // namespace varokan::app
