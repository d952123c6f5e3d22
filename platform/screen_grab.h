// Repeated captures of the whole screen as RGB pixels, for remote help: shared-memory
// images (XShm) where the server offers them, the pointer's own image (XFixes) drawn in.
//
// Threads: a grabber belongs to the thread that made it (one session's frame loop); it
// holds a display connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varokan::platform {

// An RGB picture, 3 bytes a pixel, rows top to bottom with no padding.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
    uint8_t* at(int x, int y) { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
    const uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

class ScreenGrabber {
  public:
    virtual ~ScreenGrabber() = default;
    // The primary screen at its current size, the pointer drawn in when `cursor`.
    // Throws std::runtime_error ("ekran tutulmadı ...") when the screen cannot be read.
    virtual RgbImage grab(bool cursor = true) = 0;
    virtual void close() noexcept = 0;
};

// The X11 grabber on `display` ("" : DISPLAY of the environment). Throws
// std::runtime_error when the display cannot be opened (no X server, a Wayland session
// without one).
std::unique_ptr<ScreenGrabber> make_x11_grabber(const std::string& display = "");

}  // namespace varokan::platform
