// What the business page asks of the main window beyond its AppContext: taking in the
// shop settings just saved (the window's copy, its title and the menu that shows the
// business name) and the stored shop logo fitted into a square.
//
// Window thread only.
#pragma once

#include <functional>

#include "ui/images.h"

namespace varokan::app {

class AppContext;

struct BusinessHost {
    // The shop settings were saved: the window reads them again, titles itself and rebuilds
    // its menu.
    std::function<void()> settings_saved;
    // The stored shop logo fitted into `box` × `box`; empty without one or when it cannot
    // be read.
    std::function<ui::ThemedImage(int box)> shop_logo;
};

// The main window's side when `ctx` is the main window; otherwise a host with nothing to
// retitle or rebuild, which shows no logo.
BusinessHost business_host_of(AppContext& ctx);

}  // namespace varokan::app
