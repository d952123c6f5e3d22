// The order screen of one table: its header, guest count, lines with their buttons, totals,
// the send key and the order's actions, and the menu column. It holds the order lock while
// it is shown.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;
class OrderMenu;
class OrderLines;

class OrderScreen {
  public:
    explicit OrderScreen(FrontOffice& fo);
    ~OrderScreen();

    // Shows the order `oid` (the floor when it is gone): takes its lock and builds the screen.
    void show(const std::string& oid);
    // Re-reads the order into `_fo_cur` and redraws header, guests, lines, totals and the send
    // key; the order, or null when it is gone (the floor is shown then).
    Record _fo_refresh_order(bool select_last = false);
    // Settles unsent lines and an empty order; false when the user chose to stay.
    bool leave();
    // Steps the guest count by +1 or -1.
    void _fo_guests(int step);

    // The id of the line selected in the line list; none without a selection.
    std::optional<std::string> selected_line() const;
    // Selects the line `id` and scrolls it into view; nothing when it is not in the list.
    void select_line(const std::string& id);

    OrderMenu& menu() { return *menu_; }
    OrderLines& lines() { return *lines_; }

    // The widgets the menu and the line actions work on (valid while the screen is shown).
    std::vector<ui::Button*> _fo_line_btns;  // "−", "+", "Qeyd", "Sil / ləğv"
    ui::Button* _fo_send_btn = nullptr;

  private:
    FrontOffice& fo_;
    std::unique_ptr<OrderMenu> menu_;
    std::unique_ptr<OrderLines> lines_;
};

}  // namespace varokan::restaurant::fo
