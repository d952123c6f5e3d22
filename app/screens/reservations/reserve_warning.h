// The reserved-goods warning "Bron edilmiş mal": adding goods to the cart would take goods
// that reservations hold. The cashier names the buyer as one of the reserving customers
// (the reservation goes with the cart line), sells to another buyer with an Admin's
// approval (an Admin confirms; anyone else types an admin till code or scans the Admin
// card, checked by the store, which counts wrong tries and locks), or cancels.
//
// Modal over the main window: the caller waits in a nested event loop until the window is
// gone. Window thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

struct ReserveWarnFacts {
    Record product;       // the product being added
    Record open;          // its reservations the cart has not taken, oldest first (never empty)
    double sellable = 0;  // the quantity the till may sell
    std::string where;    // the stock word ("Stokda" or "Mağazada")
};

class ReserveWarning {
  public:
    // Shows the warning over `main`, waits until it is closed and answers (allowed, the id of
    // the reservation taken or null). `*open_now` points at the window while it is up.
    static std::pair<bool, Record> ask(AppContext& ctx, ui::Window& main, const ReserveWarnFacts& facts,
                                       ReserveWarning** open_now);

    // The buyer is the customer of reservation `res`.
    void pick(const Record& res);
    // The sale to another buyer, once approved.
    void other();

    ui::Toplevel* win = nullptr;
    std::vector<ui::Button*> picks;  // one per reservation, in list order
    ui::Button* sell_other = nullptr;
    ui::Button* cancel = nullptr;
    ui::Label* note = nullptr;

  private:
    ReserveWarning(AppContext& ctx, const ReserveWarnFacts& facts) : ctx_(ctx), facts_(facts) {}
    void build(ui::Window& main);
    // Whether the sale to another buyer is approved; a refusal is written into the note.
    bool approved();
    void refuse(const std::string& text);

    AppContext& ctx_;
    const ReserveWarnFacts& facts_;
    std::pair<bool, Record> result_{false, nullptr};
};

}  // namespace varokan::app
