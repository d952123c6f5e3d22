// A screen: one view of the program, built into a page of the page area by navigation from
// the edition's screen table. A screen reaches the program only through its AppContext;
// navigation owns the object and destroys it when another view opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/screen_actions.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

// A key of the main window handed to the screen shown now. `action` names what the key
// asks of the screen that owns it, by the name of a ScreenAction (app/screen_actions.h).
struct ScreenKey {
    std::string action;
    std::string key;  // the key as the window bound it: "F4", "KP_Add", "Insert"...
    const ui::Event& event;

    // The action named; none for a name no action has.
    std::optional<ScreenAction> what() const { return screen_action_of(action); }
};

// A screen's answer to a key: none when the key is not the screen's (the window's own rule
// for the key applies then), Go to let the key go on to later bindings, Break to end it.
using KeyAnswer = std::optional<ui::Flow>;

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
    // A key of the window while the screen is shown; none when the key is not the screen's.
    virtual KeyAnswer on_key(const ScreenKey& key) {
        (void)key;
        return std::nullopt;
    }
    // A new item is asked for from outside the screen while it is shown (the top menu's
    // "＋ Yeni mal" button over the product screen opens the empty product form).
    virtual void new_item() {}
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
