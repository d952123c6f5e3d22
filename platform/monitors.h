// The screens a window can be shown on: the size of the screen of a window, for placing
// windows where they can be seen, and the list of monitors of the desktop, for a window
// that belongs on a monitor of its own (the customer display).
//
// Threads: window thread only (it asks the window system through the window's own display
// connection).
#pragma once

#include <vector>

#include "platform/native_window.h"

namespace varokan::platform {

struct ScreenSize {
    int width = 0, height = 0;  // in screen pixels
};

// One monitor of the desktop: its top-left corner in desktop pixels (negative left of or
// above the desktop's origin), its size, and whether it is the primary monitor.
struct MonitorArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool primary = false;
    bool operator==(const MonitorArea&) const = default;
};

class Monitors {
  public:
    virtual ~Monitors() = default;
    // The screen of `window`. Throws std::runtime_error when the window system cannot say.
    virtual ScreenSize screen_size(const NativeWindow& window) = 0;
    // The monitors of the desktop `window` is on, as `usable_monitors` leaves them; empty
    // when the window system cannot list them. Never throws.
    virtual std::vector<MonitorArea> monitor_list(const NativeWindow& window) = 0;
};

// The monitors worth offering from what the window system reported: RandR's monitors, or,
// when RandR shows fewer than two, the Xinerama heads when those are more (a server that
// joins screens by Xinerama has no RandR monitors of them). A monitor without width or
// height is never kept. Exactly one of a non-empty list is primary: the first flagged one,
// else the one holding the desktop's origin, else the first.
std::vector<MonitorArea> usable_monitors(const std::vector<MonitorArea>& randr,
                                         const std::vector<MonitorArea>& xinerama);

}  // namespace varokan::platform
