// The X11 side of the toolkit's windows: flushing drawn requests to the server, the size
// of the screen and the list of monitors, all on the toolkit's own connection to the display.
#include <X11/Xlib.h>

#include <stdexcept>

#include "platform/monitors.h"
#include "platform/unix/unix_facilities.h"
#include "platform/window_paint.h"

namespace varokan::platform::unix_os {

namespace {

Display* display_of(const NativeWindow& window) {
    auto* dpy = static_cast<Display*>(window.display);
    if (!dpy) throw std::runtime_error("Ekrana qoşulma yoxdur");
    return dpy;
}

class X11Paint : public WindowPaint {
  public:
    // Tk has drawn into the window; waiting for the server to take every request puts
    // it on the screen before a long build that keeps the event loop away.
    void flush(const NativeWindow& window) override { XSync(display_of(window), False); }
};

class X11Monitors : public Monitors {
  public:
    ScreenSize screen_size(const NativeWindow& window) override {
        Display* dpy = display_of(window);
        const int screen = DefaultScreen(dpy);
        return {DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    }
    std::vector<MonitorArea> monitor_list(const NativeWindow& window) override {
        return x11_monitor_list(window);
    }
};

}  // namespace

WindowPaint& window_paint() {
    static X11Paint paint;
    return paint;
}

Monitors& monitors() {
    static X11Monitors m;
    return m;
}

}  // namespace varokan::platform::unix_os
