// A screen: one view of the program, built into a page of the page area by navigation from
// the edition's screen table. A screen reaches the program only through its AppContext;
// navigation owns the object and destroys it when another view opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"

namespace varokan::ui {
struct Event;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Screen {
  public:
    explicit Screen(AppContext& ctx) : ctx_(ctx) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Builds the screen's page into `parent` (the page area, already emptied).
    virtual void build(ui::Widget* parent) = 0;
    // Shows the screen's data anew.
    virtual void refresh() {}
    // Products changed elsewhere (another program or computer).
    virtual void products_changed() {}
    // A key of the window while the screen is shown; true when the screen handled it.
    virtual bool on_key(const ui::Event& event) {
        (void)event;
        return false;
    }
    // What closing the program now would lose on this screen, one line; "" when nothing.
    virtual std::string closing_loss() const { return ""; }

  protected:
    AppContext& ctx_;
};

// Makes the screen of a view for a context.
using ScreenFactory = std::function<std::unique_ptr<Screen>(AppContext&)>;

// One row of an edition's screen table.
struct ScreenRoute {
    std::string view;
    bool second = false;  // built after the till-mode bar check (never in till mode)
    ScreenFactory make;   // empty until the screen exists: the placeholder screen is shown
};

}  // namespace varokan::app
