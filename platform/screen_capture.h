// Pictures of what is on the screen: a window or the whole screen as a PNG file, or a
// rectangle of the desktop as RGB pixels.
//
// Threads: any thread; each capture opens a display connection of its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen_grab.h"

namespace varokan::platform {

// Writes a PNG of the X window `window_id` (0: the whole screen) of the display named by
// `display` ("" : the DISPLAY of the environment). Throws std::runtime_error on failure.
void capture_png(uint64_t window_id, const std::string& png_path, const std::string& display = "");

// The desktop rectangle from (`x`, `y`), `width` × `height` screen pixels, across every
// monitor of the display (X11's root window spans them all); the parts outside the desktop
// are black. Throws std::runtime_error on failure (no display, a size of 0).
RgbImage capture_area(int x, int y, int width, int height, const std::string& display = "");

}  // namespace varokan::platform
