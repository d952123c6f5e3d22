// The size of the screen a window is shown on, for placing windows where they can be seen.
//
// Threads: window thread only (it asks the window system through the window's own display
// connection).
#pragma once

#include "platform/native_window.h"

namespace varokan::platform {

struct ScreenSize {
    int width = 0, height = 0;  // in screen pixels
};

class Monitors {
  public:
    virtual ~Monitors() = default;
    // The screen of `window`. Throws std::runtime_error when the window system cannot say.
    virtual ScreenSize screen_size(const NativeWindow& window) = 0;
};

}  // namespace varokan::platform
