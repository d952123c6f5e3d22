// A top-level window as the window system knows it, handed to the facilities that work
// on the system's own window rather than through the toolkit.
//
// Threads: window thread only, as the window it names.
#pragma once

#include <cstdint>
#include <functional>

namespace varokan::platform {

struct NativeWindow {
    // The toolkit's connection to the display (on X11 its Display*); null when unknown.
    void* display = nullptr;
    // The system's id of the window. Asking for it makes the window exist in the window
    // system, so a facility asks only when it needs it.
    std::function<std::uint64_t()> id;
};

}  // namespace varokan::platform
