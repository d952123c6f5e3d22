// The X display a window benchmark draws on: the one in DISPLAY, else a private virtual
// X server that lives as long as the object.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/virtual_display.h"

namespace varokan::bench {

// False, told on standard error, when there is no display and none could be started.
inline bool ensure_display(platform::VirtualDisplay& xvfb) {
    if (std::getenv("DISPLAY") || xvfb.start()) return true;
    std::fprintf(stderr, "Xvfb could not be started\n");
    return false;
}

}  // namespace varokan::bench
