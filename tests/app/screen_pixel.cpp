/*
 * Lets Tk finish its pending drawing, then reads one pixel of the window through a separate X
 * connection and formats its low three bytes as red, green and blue. A null image gives "#000000".
 */
#include "tests/app/screen_pixel.h"

#include <cstdio>

#include "ui/tcl.h"

// Last: Xlib defines macros (RootWindow...) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varokan::testing {

std::string screen_pixel(const std::string& path, int x, int y) {
    ui::Tk::get().update();
    Display* dpy = XOpenDisplay(nullptr);
    // Tk gives the window id as hexadecimal text, hence base 16.
    const unsigned long id = std::stoul(ui::Tk::get().call({"winfo", "id", path}), nullptr, 16);
    XImage* img = XGetImage(dpy, id, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = img ? XGetPixel(img, 0, 0) : 0;
    if (img) XDestroyImage(img);
    XCloseDisplay(dpy);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
    return buf;
}

}  // namespace varokan::testing
