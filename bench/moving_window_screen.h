// A 1920 × 1080 screen of a private X server with one window that moves a few pixels at every
// call, so that each capture differs from the last as a screen in use does. For benchmarks.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace varokan::bench {

class MovingWindowScreen {
  public:
    explicit MovingWindowScreen(const std::string& display) {
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_)
            return;
        Window root = DefaultRootWindow(dpy_);
        Window back = XCreateSimpleWindow(dpy_, root, 0, 0, 1920, 1080, 0, 0, 0x20402E);
        mover_ = XCreateSimpleWindow(dpy_, root, 200, 300, 400, 300, 2, 0, 0xE0E0F0);
        XMapWindow(dpy_, back);
        XMapWindow(dpy_, mover_);
        XSync(dpy_, False);
    }
    ~MovingWindowScreen() {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    MovingWindowScreen(const MovingWindowScreen&) = delete;
    MovingWindowScreen& operator=(const MovingWindowScreen&) = delete;

    Display* display() const { return dpy_; }
    void move() {
        step_ = (step_ + 7) % 900;
        XMoveWindow(dpy_, mover_, 200 + step_, 300);
        XSync(dpy_, False);
    }

  private:
    Display* dpy_ = nullptr;
    Window mover_ = 0;
    int step_ = 0;
};

}  // namespace varokan::bench
