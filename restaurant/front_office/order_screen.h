// The order screen of one table: its header, guest count, lines with their buttons, totals,
// the send key and the order's actions, and the menu column. It holds the order lock while
// it is shown. It also sends the unsent lines to preparation, settles the order when the
// waiter leaves it, and moves the order to another table (merging it into a bill already
// open there).
//
// The screen never keeps the order in memory beyond `_fo_cur`: every change is written to
// the store at once and the screen is redrawn from the order read back.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}  // namespace varokan::app
namespace varokan::ui {
class Button;
class Entry;
class Label;
class ScrollableFrame;
class Toplevel;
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

    // Shows the order `oid` (the floor when it is gone): gathers the table's open orders
    // into one, takes its lock (a manager may take it from another terminal) and builds
    // the screen.
    void show(const std::string& oid);
    // Re-reads the order into `_fo_cur` and redraws header, guests, lines, totals and the send
    // key; the order, or null when it is gone (the floor is shown then).
    Record _fo_refresh_order(bool select_last = false);
    // Settles unsent lines and an empty order; false when the user chose to stay.
    bool leave();
    // Steps the guest count by +1 or -1; a refusal of the store changes nothing, silently.
    void _fo_guests(int step);
    // Sends the unsent lines to preparation and prints the station tickets when the rule
    // `tickets` is on; false when the store refused (its text has been shown).
    bool _fo_send();
    // The dialog "Köçür / birləşdir": every table but the order's own, each moving the order
    // there (an occupied table merges the bills). Refused while the terminal is offline.
    void _fo_move();

    // The id of the line selected in the line list; none without a selection.
    std::optional<std::string> selected_line() const;
    // Selects the line `id` and scrolls it into view; nothing when it is not in the list.
    void select_line(const std::string& id);

    OrderMenu& menu() { return *menu_; }
    OrderLines& lines() { return *lines_; }

    // The widgets the menu and the line actions work on (valid while the screen is shown).
    std::vector<ui::Button*> _fo_line_btns;  // "−", "+", "Qeyd", "Sil / ləğv"
    ui::Button* _fo_send_btn = nullptr;

    // ----- The rest of the screen (valid while `shown()`) -----
    ui::Label* _fo_title = nullptr;
    ui::Label* _fo_subtitle = nullptr;
    ui::Label* _fo_guests_lbl = nullptr;
    app::ListTable* _fo_tree = nullptr;
    ui::Widget* _fo_tot = nullptr;
    ui::Entry* _fo_q = nullptr;
    ui::Widget* _fo_cats = nullptr;
    ui::ScrollableFrame* _fo_grid = nullptr;
    // The move dialog while it is open, else null.
    ui::Toplevel* move_dialog() const;
    // Whether the screen's widgets stand in the layer now.
    bool shown() const;

  private:
    FrontOffice& fo_;
    std::unique_ptr<OrderMenu> menu_;
    std::unique_ptr<OrderLines> lines_;
    app::WidgetRef card_;  // the left card: alive exactly while the screen is built
    app::WidgetRef move_;  // the move dialog

    // Opening: the order to show after gathering the table's bills, or null (the floor
    // has been shown or left as it was); then the lock, false when it was not taken.
    Record gathered(const std::string& oid);
    bool take_lock(const Record& order);
    // Shows an information box, then the floor unless it is already shown.
    void refuse_open(const std::string& title, const std::string& message);

    // Building: the header builder of the top bar, the left card and the menu column.
    void build();
    void title(ui::Widget* left, ui::Widget* mid);
    void build_guests(ui::Widget* card);
    void build_line_buttons(ui::Widget* card);
    void build_lines(ui::Widget* card);
    void build_actions(ui::Widget* card);
    void build_menu_column(ui::Widget* layer);

    // Redrawing from the order read back.
    void draw_header(const Record& order);
    void draw_lines(const Record& order, bool select_last);
    void draw_totals(const Record& order);
    void draw_send(const Record& order);

    // Moving: the move confirmation for the order `oid`, to the table `t`.
    void go(const std::string& oid, const Record& t);
    void move_hall(ui::Widget* area, const Record& hall, const std::string& own_table,
                   const std::string& oid);
};

}  // namespace varokan::restaurant::fo
