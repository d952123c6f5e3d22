// The system title bar of a top-level window following the light or dark appearance.
//
// Threads: window thread only, as the window whose title bar it sets.
#pragma once

#include <functional>
#include <string>

#include "platform/native_window.h"

namespace varokan::platform {

class TitleBar {
  public:
    virtual ~TitleBar() = default;
    // Keeps the title bar of `window` in step with `color_mode` ("dark" or "light"). Where
    // the window manager draws the title bar with no colour of ours, nothing is done.
    // Never fails.
    virtual void _windows_set_titlebar_color(const NativeWindow& window,
                                             const std::string& color_mode) = 0;
};

// 1 for a "dark" mode name in any letter case, else 0.
int titlebar_value(const std::string& color_mode);
// Asks `set_attribute` to set the dark title-bar attribute, first by its present number
// (20) and, when refused, by the number of earlier Windows 10 releases (19); answers the
// number that was accepted, 0 when both were refused.
int set_dark_titlebar_attribute(const std::function<bool(int attribute)>& set_attribute);

}  // namespace varokan::platform
