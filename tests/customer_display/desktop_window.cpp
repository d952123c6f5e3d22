// The root window of the desktop DISPLAY names, kept apart from the window tests since
// Xlib's macros (RootWindow, None...) clash with the widget layer's names.
#include <X11/Xlib.h>

#include <cstdint>

namespace varokan::testing {

std::uint64_t desktop_window() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 0;
    const std::uint64_t root = DefaultRootWindow(dpy);
    XCloseDisplay(dpy);
    return root;
}

}  // namespace varokan::testing
