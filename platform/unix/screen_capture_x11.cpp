#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/screen_capture.h"
#include "platform/unix/x11_pixels.h"

namespace varokan::platform {

void capture_png(uint64_t window_id, const std::string& png_path, const std::string& display) {
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy) throw std::runtime_error("Ekrana qoşulmaq olmadı");
    std::unique_ptr<Display, int (*)(Display*)> hold(dpy, XCloseDisplay);
    Window win = window_id ? static_cast<Window>(window_id) : DefaultRootWindow(dpy);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs)) throw std::runtime_error("Pəncərə tapılmadı");
    // Only the part of the window that is on the screen can be read.
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)),
              sh = DisplayHeight(dpy, DefaultScreen(dpy));
    attrs.width = std::min(attrs.width, sw - std::max(rx, 0));
    attrs.height = std::min(attrs.height, sh - std::max(ry, 0));
    if (attrs.width <= 0 || attrs.height <= 0) throw std::runtime_error("Pəncərə ekranda deyil");
    XImage* img = XGetImage(dpy, win, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!img) throw std::runtime_error("Ekran şəkli alınmadı");
    const int rs = x11_mask_shift(img->red_mask), gs = x11_mask_shift(img->green_mask),
              bs = x11_mask_shift(img->blue_mask);
    gdImagePtr out = gdImageCreateTrueColor(attrs.width, attrs.height);
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            gdImageSetPixel(
                out, x, y,
                gdTrueColor(int((p & img->red_mask) >> rs), int((p & img->green_mask) >> gs),
                            int((p & img->blue_mask) >> bs)));
        }
    XDestroyImage(img);
    FILE* f = std::fopen(png_path.c_str(), "wb");
    if (!f) {
        gdImageDestroy(out);
        throw std::runtime_error("Fayl yazılmadı: " + png_path);
    }
    gdImagePng(out, f);
    std::fclose(f);
    gdImageDestroy(out);
}

RgbImage capture_area(int x, int y, int width, int height, const std::string& display) {
    if (width <= 0 || height <= 0) throw std::runtime_error("pəncərənin ölçüsü yoxdur");
    Display* dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy) throw std::runtime_error("Ekrana qoşulmaq olmadı");
    std::unique_ptr<Display, int (*)(Display*)> hold(dpy, XCloseDisplay);
    const Window root = DefaultRootWindow(dpy);
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    // Only the part on the desktop can be read; the rest stays black.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, sw), bottom = std::min(y + height, sh);
    RgbImage out(width, height);
    if (right <= left || bottom <= top) return out;
    XImage* img = XGetImage(dpy, root, left, top, right - left, bottom - top, AllPlanes, ZPixmap);
    if (!img) throw std::runtime_error("Ekran oxunmadı");
    const int rs = x11_mask_shift(img->red_mask), gs = x11_mask_shift(img->green_mask),
              bs = x11_mask_shift(img->blue_mask);
    for (int row = 0; row < bottom - top; ++row)
        for (int col = 0; col < right - left; ++col) {
            const unsigned long p = XGetPixel(img, col, row);
            uint8_t* o = out.at(left - x + col, top - y + row);
            o[0] = static_cast<uint8_t>((p & img->red_mask) >> rs);
            o[1] = static_cast<uint8_t>((p & img->green_mask) >> gs);
            o[2] = static_cast<uint8_t>((p & img->blue_mask) >> bs);
        }
    XDestroyImage(img);
    return out;
}

}  // namespace varokan::platform
