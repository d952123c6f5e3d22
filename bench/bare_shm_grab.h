// The floor of remote-help capture: one XShmGetImage of the root window into a shared
// memory image, its 32-bit pixels turned into RGB, nothing else. For benchmarks.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/screen_grab.h"

namespace varokan::bench {

class BareShmGrab {
  public:
    BareShmGrab(Display* dpy, int w, int h) : dpy_(dpy), w_(w), h_(h) {
        int scr = DefaultScreen(dpy);
        img_ = XShmCreateImage(dpy, DefaultVisual(dpy, scr), DefaultDepth(dpy, scr), ZPixmap, nullptr, &shm_, w, h);
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img_->bytes_per_line) * h, IPC_CREAT | 0600);
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        XShmAttach(dpy, &shm_);
        XSync(dpy, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~BareShmGrab() {
        XShmDetach(dpy_, &shm_);
        shmdt(shm_.shmaddr);
        img_->data = nullptr;
        XDestroyImage(img_);
    }
    BareShmGrab(const BareShmGrab&) = delete;
    BareShmGrab& operator=(const BareShmGrab&) = delete;

    // The root window's pixels into `rgb` (of the grab's size).
    void grab(platform::RgbImage& rgb) {
        XShmGetImage(dpy_, DefaultRootWindow(dpy_), img_, 0, 0, AllPlanes);
        const uint8_t* src = reinterpret_cast<const uint8_t*>(img_->data);
        uint8_t* o = rgb.rgb.data();
        for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i, src += 4, o += 3)
            o[0] = src[2], o[1] = src[1], o[2] = src[0];
    }

  private:
    Display* dpy_;
    int w_, h_;
    XShmSegmentInfo shm_{};
    XImage* img_;
};

}  // namespace varokan::bench
