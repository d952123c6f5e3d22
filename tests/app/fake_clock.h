// A window clock that stands still at `now` seconds until the test moves it.
#pragma once

#include <memory>

#include "app/monotonic_clock.h"
#include "tests/app/install_fake.h"

namespace varokan::testing {

class FakeClock final : public app::MonotonicClock {
  public:
    double seconds() const override { return now; }
    double now = 1000;
};

// Puts a fake in place of the window's clock; the window owns it.
template <class Window>
FakeClock& install_fake_clock(Window& window) {
    return install_fake<FakeClock>(window, &Window::set_clock);
}

}  // namespace varokan::testing
