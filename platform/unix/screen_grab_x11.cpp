#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/unix/x11_pixels.h"
#include "platform/screen_grab.h"

namespace varokan::platform {

namespace {

class X11Grabber : public ScreenGrabber {
  public:
    explicit X11Grabber(const std::string& name) {
        dpy_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!dpy_)
            throw std::runtime_error("ekran tutulmadı (X ekranı açılmadı)");
        root_ = DefaultRootWindow(dpy_);
        int major, minor;
        Bool pixmaps;
        use_shm_ = XShmQueryVersion(dpy_, &major, &minor, &pixmaps);
        int ev, err;
        has_fixes_ = XFixesQueryExtension(dpy_, &ev, &err);
    }
    ~X11Grabber() override { close(); }

    RgbImage grab(bool cursor) override {
        if (!dpy_)
            throw std::runtime_error("ekran tutulmadı (bağlıdır)");
        XWindowAttributes wa;
        XGetWindowAttributes(dpy_, root_, &wa);
        if (wa.width != w_ || wa.height != h_ || !ready_)
            setup(wa.width, wa.height);
        XImage* image = img_;
        XImage* single = nullptr;
        if (use_shm_) {
            if (!XShmGetImage(dpy_, root_, img_, 0, 0, AllPlanes))
                throw std::runtime_error("ekran tutulmadı (XShmGetImage)");
        } else {
            single = XGetImage(dpy_, root_, 0, 0, w_, h_, AllPlanes, ZPixmap);
            if (!single)
                throw std::runtime_error("ekran tutulmadı (XGetImage)");
            image = single;
        }
        RgbImage out = convert(image);
        if (single)
            XDestroyImage(single);
        if (cursor && has_fixes_)
            draw_cursor(out);
        return out;
    }

    void close() noexcept override {
        free_image();
        if (dpy_) {
            XCloseDisplay(dpy_);
            dpy_ = nullptr;
        }
    }

  private:
    void setup(int w, int h) {
        free_image();
        w_ = w;
        h_ = h;
        if (!use_shm_) {
            ready_ = true;
            return;
        }
        Visual* visual = DefaultVisual(dpy_, DefaultScreen(dpy_));
        int depth = DefaultDepth(dpy_, DefaultScreen(dpy_));
        img_ = XShmCreateImage(dpy_, visual, depth, ZPixmap, nullptr, &shm_, w, h);
        if (!img_)
            throw std::runtime_error("ekran tutulmadı (XShmCreateImage)");
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img_->bytes_per_line) * h,
                            IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            XDestroyImage(img_);
            img_ = nullptr;
            throw std::runtime_error("ekran tutulmadı (shmget)");
        }
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        // Marked for removal at once: the segment goes when both sides detach, also when
        // this process dies.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        attached_ = true;
        ready_ = true;
    }

    void free_image() noexcept {
        if (attached_) {
            XShmDetach(dpy_, &shm_);
            XSync(dpy_, False);
            shmdt(shm_.shmaddr);
            attached_ = false;
            img_->data = nullptr;
            XDestroyImage(img_);
        }
        img_ = nullptr;
        ready_ = false;
        w_ = h_ = 0;
    }

    RgbImage convert(XImage* image) const {
        RgbImage out(w_, h_);
        int rs = x11_mask_shift(image->red_mask), gs = x11_mask_shift(image->green_mask),
            bs = x11_mask_shift(image->blue_mask);
        bool fast = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                    image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                    image->byte_order == LSBFirst;
        for (int y = 0; y < h_; ++y) {
            uint8_t* o = out.at(0, y);
            if (fast) {
                auto* row = reinterpret_cast<const uint8_t*>(image->data) +
                            static_cast<size_t>(y) * image->bytes_per_line;
                for (int x = 0; x < w_; ++x, row += 4, o += 3) {
                    o[0] = row[2];
                    o[1] = row[1];
                    o[2] = row[0];
                }
                continue;
            }
            for (int x = 0; x < w_; ++x, o += 3) {
                unsigned long p = XGetPixel(image, x, y);
                o[0] = static_cast<uint8_t>((p & image->red_mask) >> rs);
                o[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
                o[2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
            }
        }
        return out;
    }

    // The pointer's ARGB image (premultiplied) blended in with its hot spot on the pointer
    // position; parts outside the screen are clipped away.
    void draw_cursor(RgbImage& out) const {
        XFixesCursorImage* c = XFixesGetCursorImage(dpy_);
        if (!c)
            return;
        int left = c->x - c->xhot, top = c->y - c->yhot;
        for (int cy = 0; cy < c->height; ++cy) {
            int y = top + cy;
            if (y < 0 || y >= out.height)
                continue;
            for (int cx = 0; cx < c->width; ++cx) {
                int x = left + cx;
                if (x < 0 || x >= out.width)
                    continue;
                unsigned long argb = c->pixels[cy * c->width + cx];
                unsigned a = (argb >> 24) & 0xFF;
                if (!a)
                    continue;
                uint8_t* o = out.at(x, y);
                unsigned src[3] = {static_cast<unsigned>((argb >> 16) & 0xFF),
                                   static_cast<unsigned>((argb >> 8) & 0xFF),
                                   static_cast<unsigned>(argb & 0xFF)};
                for (int i = 0; i < 3; ++i)
                    o[i] = static_cast<uint8_t>(std::min(255u, src[i] + o[i] * (255 - a) / 255));
            }
        }
        XFree(c);
    }

    Display* dpy_ = nullptr;
    Window root_ = 0;
    bool use_shm_ = false;
    bool has_fixes_ = false;
    bool attached_ = false;
    bool ready_ = false;
    XShmSegmentInfo shm_{};
    XImage* img_ = nullptr;
    int w_ = 0, h_ = 0;
};

}  // namespace

std::unique_ptr<ScreenGrabber> make_x11_grabber(const std::string& display) {
    // Under Wayland an X server (Xwayland) shows only its own clients: a picture of it would
    // look like the screen and miss most of it.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session && std::string(session) == "wayland")
        throw std::runtime_error("Wayland sessiyasında uzaqdan kömək işləmir (yalnız X11)");
    return std::make_unique<X11Grabber>(display);
}

}  // namespace varokan::platform
