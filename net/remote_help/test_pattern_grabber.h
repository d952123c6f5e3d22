// A grabber that draws instead of reading a screen: 800 × 600 of (20, 40, 30) with a
// 101 × 101 square of (22, 163, 74) that moves one pixel right per capture and jumps back
// every 300, so no two successive pictures are equal. For sessions without a display.
//
// Threads: the thread that uses it.
#pragma once

#include "platform/screen_grab.h"

namespace varokan::remote_help {

class TestPatternGrabber : public platform::ScreenGrabber {
  public:
    platform::RgbImage grab(bool cursor = true) override;
    void close() noexcept override {}
    long captures() const { return n_; }

  private:
    long n_ = 0;
};

}  // namespace varokan::remote_help
