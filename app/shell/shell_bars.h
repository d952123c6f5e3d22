// What the bars of the shells share (app/shell/shell_bars.cpp, shell_till.cpp): the till-mode
// bar, the shop's title and logo, the monogram block that opens the maker panel, and the
// signed-in user's chip with its menu (the drop-down itself is the window kits' popups()).
// The window holds one; what they show is read from the window at every call.
//
// Window thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/popup_menu.h"
#include "app/kits/widget_ref.h"
#include "ui/images.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class MainWindow;

class ShellBars {
  public:
    explicit ShellBars(MainWindow& window) : w_(window) {}

    // The till-mode bar in `parent`: user label, till screens, theme, minimise, exit.
    ui::Widget* _kiosk_nav(ui::Widget* parent, bool pack = true, bool show_user = true);
    // Replaces the till-mode bar laid over the top right corner of the page area.
    void _kiosk_overlay();
    WidgetRef _kiosk_bar;
    // The shop's name (the edition title when it has none), cut to `max_chars` characters.
    std::string shop_title(size_t max_chars) const;
    // The shop's own logo (meta shop_logo, a base64 picture) shrunk to fit a `box` square,
    // never enlarged; empty when there is none or it cannot be read. Read anew every call.
    ui::ThemedImage _shop_logo(int box = 160);
    // The square monogram block of the menu bars; a click opens the maker panel.
    ui::Widget* _bar_logo(ui::Widget* parent, int size = 40);
    WidgetRef _vr_logo;  // the block built last; its pointer is good while its path exists in Tk
    // The signed-in user's chip (initials, name, "▾"), unplaced; a press drops the user menu.
    ui::Widget* _user_chip(ui::Widget* parent);
    // Entries of the user menu as they stand now; none stands for a separator line. The
    // theme and full-screen entries offer the other state, an administrator (or the
    // service login) also gets the own password change and the backup.
    std::vector<std::optional<PopupItem>> _user_menu_items();

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
