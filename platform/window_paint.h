// Handing what the toolkit has drawn to the window system at once, for a build that does
// not return to the event loop (which would do it otherwise).
//
// Threads: window thread only (it flushes the window's own display connection).
#pragma once

#include "platform/native_window.h"

namespace varokan::platform {

class WindowPaint {
  public:
    virtual ~WindowPaint() = default;
    // Makes the window system show what is drawn in `window` now. Throws
    // std::runtime_error when the window system refuses; the picture then shows when the
    // window system gets to it.
    virtual void flush(const NativeWindow& window) = 0;
};

}  // namespace varokan::platform
