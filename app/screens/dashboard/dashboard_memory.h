// What the management dashboard keeps for the life of the main window between its builds:
// the choices made on its cards (a rebuilt page restores them) and what decides whether the
// kept page may be shown again.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "app/screens/dashboard/dash_page_state.h"

namespace varokan::app {

struct DashboardMemory {
    // ----- The page: its kept page's key, the live check, the one-shot filters -----
    DashPageState page;
};

}  // namespace varokan::app
