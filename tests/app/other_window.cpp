// A window of another X client holding the keyboard and the pointer.
#include "tests/app/other_window.h"

#include <X11/Xlib.h>

namespace varokan::testing {

OtherProgramWindow::OtherProgramWindow() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    display_ = dpy;
    XSetWindowAttributes over{};
    over.override_redirect = True;
    window_ = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 50, 50, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect, &over);
    XMapRaised(dpy, window_);
    XSync(dpy, False);
    // The pointer goes in too: without a window manager a window under the pointer keeps
    // the keyboard for Tk.
    XWarpPointer(dpy, None, window_, 0, 0, 0, 0, 25, 25);
    XSetInputFocus(dpy, window_, RevertToParent, CurrentTime);
    XSync(dpy, False);
}

OtherProgramWindow::~OtherProgramWindow() {
    if (!display_) return;
    Display* dpy = static_cast<Display*>(display_);
    XDestroyWindow(dpy, window_);
    XCloseDisplay(dpy);
}

}  // namespace varokan::testing
