// What the sale rules, codes and bonus pages and the technician page ask of the main
// window after they changed a shop-wide rule: the side menu rebuilt, the window's copy of
// the shop settings read again, the warehouse answer and the built pages forgotten, and the
// sale screen's cached switches read again. Without the main window (a test's context)
// each does nothing.
//
// Window thread only.
#pragma once

#include <functional>

#include "store/record.h"

namespace varokan::app {

class AppContext;

struct ShopHooks {
    // Rebuilds the side menu from the views the user may open now.
    std::function<void()> build_sidebar = [] {};
    // Reads the shop settings record again into the window's copy (the pay key is read
    // from there).
    std::function<void()> reload_settings = [] {};
    // Warehouse mode was switched: the cached answer and the built pages go, the menu is
    // rebuilt (the warehouse move screen comes or goes).
    std::function<void()> warehouse_changed = [] {};
    // The sale screen's chips, gift key and cart price switches were stored: it reads them
    // again at its next build or cart refresh.
    std::function<void()> till_switches_changed = [] {};
    // The window's copy of the shop settings record (this computer's receipt printer and
    // its character set are read from it); null without a window.
    std::function<Record()> shop_settings = [] { return Record(); };
    // Sends the customers' bonus balances to the bonus web page at once (the window's
    // network services), an empty list when `off`, and calls `done` once that send ends.
    std::function<void(bool off, std::function<void()> done)> bonus_web_send =
        [](bool, std::function<void()>) {};
    // The forced backup with its message (the menu's "Nüsxə").
    std::function<void()> manual_backup = [] {};
    // The receipt logo or its switches changed: the window's cached logo is read again at
    // the next receipt.
    std::function<void()> logo_changed = [] {};
    // The stored logo as receipts print it for `cols` characters a line (ESC/POS raster);
    // empty without a logo or with the receipt logo switched off.
    std::function<std::string(int cols)> receipt_logo = [](int) { return std::string(); };
};

// The hooks of the main window behind `ctx`, or the ones that do nothing.
ShopHooks shop_hooks(AppContext& ctx);

}  // namespace varokan::app
