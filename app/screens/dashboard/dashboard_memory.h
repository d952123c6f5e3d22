// What the management dashboard keeps for the life of the main window between its builds:
// the choices made on its cards (a rebuilt page restores them) and what decides whether the
// kept page may be shown again.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

namespace varokan::app {

struct DashboardMemory {
    // ----- Computers panel -----
    // The pending timer of the panel's next pass (a Tk "after" id), empty when none. The
    // cash desks' terminal strip uses the same one, so starting either cancels the other's.
    std::string term_after;
};

}  // namespace varokan::app
