// One pixel of a Tk window as it is on the screen, for tests that check what was painted.
#pragma once

#include <string>

namespace varokan::testing {

// The RGB text "#rrggbb" of the pixel at (x, y) of the window `path`, read after the
// window's pending drawing.
std::string screen_pixel(const std::string& path, int x, int y);

}  // namespace varokan::testing
