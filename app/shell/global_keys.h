// The keys the main window answers wherever the focus is inside it
// (app/shell/global_keys.cpp): the table installed once, and the window's own answers to
// Insert, Escape and Ctrl+digit. The window holds one.
//
// Window thread only.
#pragma once

#include "ui/tcl.h"

namespace varokan::app {

class MainWindow;

class GlobalKeys {
  public:
    explicit GlobalKeys(MainWindow& window) : w_(window) {}
    // Installs the key table once (Ctrl+U only in the "market" edition); later calls do
    // nothing.
    void _bind_global_keys();
    bool _keys_bound = false;
    // Insert: a new product on the screens that answer it (product, stock and receiving).
    ui::Flow _insert_key(const ui::Event* event = nullptr);
    // Escape: closes the current screen back to the blank start screen.
    ui::Flow _esc_close_view(const ui::Event& event);
    bool _close_btn_ok() const;
    // Ctrl+digit: the n-th screen of the user's menu (NAV_GROUPS order, allowed views).
    ui::Flow _nav_hotkey(int n);

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
