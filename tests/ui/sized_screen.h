// Window tests on a screen of a given size: a private virtual screen of that size, started
// once for the rest of the test run, and DISPLAY pointed at it while a guard lives (the
// window's interpreter must be made and ended inside the guard's life).
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/virtual_display.h"

namespace varokan::testing {

// The DISPLAY name of a private screen of `size` ("WxHxDEPTH"); "" when none could be
// started. Tk keeps its connection to a screen it has used until the process ends, so the
// screen stays up as long (and ends with the process).
inline std::string sized_screen(const std::string& size) {
    static std::map<std::string, platform::VirtualDisplay*> screens;
    platform::VirtualDisplay*& screen = screens[size];
    if (!screen) {
        const char* was = std::getenv("DISPLAY");
        const std::optional<std::string> old = was ? std::optional<std::string>(was) : std::nullopt;
        auto* started = new platform::VirtualDisplay;
        const bool ok = started->start(size);
        if (old)
            ::setenv("DISPLAY", old->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        if (!ok) {
            delete started;
            return "";
        }
        screen = started;
    }
    return screen->display();
}

// DISPLAY set to `display` while the guard lives; the earlier value comes back afterwards.
class DisplayGuard {
  public:
    explicit DisplayGuard(const std::string& display) {
        if (const char* old = std::getenv("DISPLAY")) old_ = old;
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayGuard() {
        if (old_)
            ::setenv("DISPLAY", old_->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    std::optional<std::string> old_;
};

}  // namespace varokan::testing
