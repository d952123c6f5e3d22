// Pictures of what is on the screen: a window or the whole screen as a PNG file.
//
// Threads: any thread; each capture opens a display connection of its own.
#pragma once

#include <cstdint>
#include <string>

namespace varokan::platform {

// Writes a PNG of the X window `window_id` (0: the whole screen) of the display named by
// `display` ("" : the DISPLAY of the environment). Throws std::runtime_error on failure.
void capture_png(uint64_t window_id, const std::string& png_path, const std::string& display = "");

}  // namespace varokan::platform
