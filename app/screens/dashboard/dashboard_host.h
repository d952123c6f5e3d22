// What the management dashboard asks of the main window beyond a screen's context: the page
// it keeps built between visits, the window's layout and state, its clock and timers, and
// the screen shown now (the live check rebuilds it, the "Yeni mal" tile asks it for a new
// product). The main window implements it (app/shell/dashboard_host_window.cpp).
//
// Window thread only.
#pragma once

#include <string>

#include "ui/images.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class DashboardHost {
  public:
    virtual ~DashboardHost() = default;

    // ----- The kept page -----
    // The dashboard page kept in the window's page cache while it still lives, else null.
    virtual ui::Widget* kept_page() const = 0;
    // Keeps `page` (a direct child of the page area) in the page cache.
    virtual void keep_page(ui::Widget* page) = 0;
    // Takes the kept page out of the cache: the next emptying of the page area takes it off
    // the screen and destroys it once the event loop is back (its own buttons may be
    // running).
    virtual void forget_kept_page() = 0;

    // ----- The window -----
    virtual bool kiosk() const = 0;                // the user works in till mode
    virtual std::string shell() const = 0;         // "" side menu, "top", "rail" or "tiles"
    virtual bool net_down() const = 0;             // a LAN client has lost its server
    virtual double seconds() const = 0;            // the window's clock, never going back
    // Runs `fn` once after `ms` on the window's event loop, under the name `job`.
    virtual std::string schedule(const std::string& job, int ms, ui::Callback fn) = 0;
    // A line icon of the window's set (empty when no picture can be drawn).
    virtual ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) = 0;

    // ----- The screen shown now -----
    // Shows the screen's data anew (the dashboard: rebuilt).
    virtual void refresh_shown() = 0;
    // Asks the screen shown now for a new item (the product screen opens its empty form).
    virtual void new_item_shown() = 0;

    // ----- The support chat -----
    // Packs the support chat's button at the right of `row`, painted from the unread count
    // and kept for later repaints; nothing while the program has no chat window.
    virtual void add_chat_button(ui::Widget* row) { (void)row; }
};

}  // namespace varokan::app
