// Ctrl+F: quick search from every screen of the retail main window but the sale screen,
// whatever keyboard layout is active. On the blank start screen the key puts the cursor into
// its big search entry; elsewhere it opens the quick search popup (or raises the open one).
//
// Window thread only.
#pragma once

#include <string>

#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
struct QuickSearch;

// Is the key event F with Ctrl: the keysym f (either case), or the key code that carries f
// in the Latin group, so that a Cyrillic or other layout counts too. `f_code` is that key
// code (0 when unknown).
bool qs_is_ctrl_f(const ui::Event& e, int f_code);

// The key code of the keysym f on the display (0 when Tk has no display).
int qs_f_keycode();

// "WxH+X+Y" of the popup: centred over the main window (never left of the screen),
// 70 pixels below its top.
std::string qs_popup_geometry(int main_x, int main_y, int main_width);

// What the key handler needs of the main window.
struct QsHotkeyHost {
    bool signed_in = false;
    bool kiosk = false;
    std::string mode, view;
    std::string main_path = ".";  // the main window's Tk path
    QuickSearch* blank = nullptr;  // the blank start screen's search, when shown
};

// Handles Ctrl+F; Break when it acted.
ui::Flow _qs_hotkey(AppContext& ctx, ui::Widget& main, const QsHotkeyHost& host,
                    const ui::Event& e);

class MainWindow;
// The main window's Ctrl+KeyPress: Ctrl+F as above for the signed-in user of `w`.
ui::Flow _qs_main_key(MainWindow& w, const ui::Event& e);

// Opens the popup over `main`, or raises the one that is open.
void _qs_popup(AppContext& ctx, ui::Widget& main);

// The popup open now (null when none).
ui::Widget* qs_popup_window();

}  // namespace varokan::app
