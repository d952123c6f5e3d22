// The side menu of the default shell (app/shell/side_menu*.cpp), built into the window's
// `sidebar` once the window's _build_sidebar has emptied it and the two menu maps. Top to
// bottom: header (maker-panel button, shop name), screen list, user card, tool row (theme,
// for admins remote help and backup), window row (minimise, full screen). The window holds
// one; its _build_side_menu calls the parts.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class MainWindow;

// Hides the scroll bar of a menu's scrollable list whose content fits and shows it otherwise;
// anything but a live scrollable frame is left alone. Never fails (app/shell/shell_layout.cpp).
void hide_scrollbar_if_fits(ui::Widget* scroll_frame);

class SideMenu {
  public:
    explicit SideMenu(MainWindow& window) : w_(window) {}
    // The header; the maker-panel button restarts the blink and is kept in the window's
    // shell bars' _vr_logo.
    void _side_header();
    ui::Widget* _side_maker_button(ui::Widget* parent);
    // The two rows of window buttons at the foot, packed from the bottom edge.
    void _side_window_rows(bool dark, bool full_screen);
    // The card of the signed-in user above the tool row (an empty card for nobody).
    void _side_user_card(const std::string& accent);
    // The scrollable list of the allowed screens in their groups; fills the window's
    // nav_buttons and _nav_imgs, forgets _nav_group and marks the current screen.
    void _side_screen_list(const std::string& accent, const Texts& allowed);
    // The maker-panel button's colours, chosen at every side-menu build: red while an
    // amount owed to the maker may be shown, else green.
    struct MakerColors {
        std::string fill, bright, light;  // dark fill, border, second letter
    };
    MakerColors _vr_base{"#15803d", "#22c55e", "#bbf7d0"};

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
