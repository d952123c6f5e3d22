// The monitors of an X desktop: RandR 1.5's monitor list with its primary flag, and the
// Xinerama heads for a server that joins its screens by Xinerama. Each extension is asked
// only after the server said it has it, so no request can fail with an X error (which
// would end the program through Xlib's default handler).
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/monitors.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform::unix_os {

namespace {

std::vector<MonitorArea> randr_monitors(Display* dpy) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(dpy, &event_base, &error_base)) return {};
    if (!XRRQueryVersion(dpy, &major, &minor) || major < 1 || (major == 1 && minor < 5)) return {};
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &count);
    std::vector<MonitorArea> out;
    for (int i = 0; info && i < count; ++i)
        out.push_back({info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
    if (info) XRRFreeMonitors(info);
    return out;
}

// Xinerama knows no primary head; the first one counts as primary.
std::vector<MonitorArea> xinerama_heads(Display* dpy) {
    int event_base = 0, error_base = 0;
    if (!XineramaQueryExtension(dpy, &event_base, &error_base) || !XineramaIsActive(dpy)) return {};
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(dpy, &count);
    std::vector<MonitorArea> out;
    for (int i = 0; heads && i < count; ++i)
        out.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height, i == 0});
    if (heads) XFree(heads);
    return out;
}

}  // namespace

std::vector<MonitorArea> x11_monitor_list(const NativeWindow& window) {
    auto* dpy = static_cast<Display*>(window.display);
    if (!dpy) return {};
    return usable_monitors(randr_monitors(dpy), xinerama_heads(dpy));
}

}  // namespace varokan::platform::unix_os
