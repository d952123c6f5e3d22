// The small drop-down menus of the window (the user menu, the top bar's groups): opening
// one under its button, and closing it when a row is chosen, on Escape, when another opens
// and on a press anywhere outside it. One object per window keeps the menu open now.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/kit_command.h"
#include "app/kits/widget_ref.h"
#include "ui/images.h"
#include "ui/widget.h"

namespace varokan::ui {
class Toplevel;
}

namespace varokan::app {

class Look;

// One row of a popup menu.
struct PopupItem {
    std::string text;
    ui::Callback command;
    std::string icon;  // icon kind, "" for none
    bool enabled = true;  // false: shown in the muted colour, takes no click (a caption row)
};

class PopupMenus {
  public:
    // The drawn icon of a kind in a colour and size; an empty image when there is none. The
    // rows show the picture while it lives: the source keeps what it hands out.
    using Icons =
        std::function<ui::ThemedImage(const std::string& kind, const std::string& color, int size)>;
    // Menus open as windows of `owner` in the colours of `look`.
    PopupMenus(ui::Widget& owner, Look& look, Icons icons);
    virtual ~PopupMenus() = default;
    PopupMenus(const PopupMenus&) = delete;
    PopupMenus& operator=(const PopupMenus&) = delete;

    // A small borderless menu just under `anchor` (as a rule the button pressed), `width`
    // logical pixels wide: one row per item (its icon kind drawn at the left), a thin line
    // for each none. It moves left to stay on the screen and opens above the anchor when
    // there is no room below. One is open at a time: opening one closes the one before. It
    // closes when a row is chosen (before the row's command runs), on Escape, and on a left
    // press anywhere outside it, in any window of the program; leaving the keyboard or the
    // program does not close it. Returns its window.
    virtual ui::Toplevel* _popup_menu(ui::Widget* anchor,
                                      const std::vector<std::optional<PopupItem>>& items,
                                      int width = 240);
    // Bound once, on the first opening, to every left press of the program: a press that
    // is not on the open menu or inside it closes that menu 1 ms later (unless another
    // menu has taken its place by then). A menu found gone only clears the record.
    void _popup_outside(const ui::Event& e);
    // The open menu's window while it lives; null when none is open.
    ui::Toplevel* _popup_window() const;
    // Closes the menu `menu` (gone from the screen at once, the keyboard back where it was
    // before it opened, its widgets ended when no row command is running) and clears
    // `_popup` when it is that menu. Nothing for a menu already closed.
    void _popup_close(WidgetRef menu);

    WidgetRef _popup;  // the menu opened last; cleared by its closing
    bool _popup_click_bound = false;
    int _popup_running = 0;               // row commands now running
    std::vector<WidgetRef> _popup_ended;  // closed menus whose widgets end on the next idle pass
    bool _popup_reap_due = false;

  private:
    void add_rows(ui::Widget* card, const std::vector<std::optional<PopupItem>>& items, int width,
                  const WidgetRef& menu);
    void reap();
    void reap_later();

    ui::Widget& owner_;
    Look& look_;
    Icons icons_;
    KitCommand outside_cmd_;  // _popup_outside on every left press
};

}  // namespace varokan::app
