// The two private X servers of the viewer window tests: the helped computer's screen
// (":181" or the next free number up to ":185") and the helping side's (":186" to ":189"),
// where the test's Tk interpreter runs (DISPLAY points at it).
#pragma once

#include <string>

namespace varokan::remote_help::testing {

struct ViewerDisplays {
    std::string host, viewer;
};

// Started once for the test program and ended with it; empty names when Xvfb could not start.
const ViewerDisplays& viewer_displays();

// An Xvfb of `size` ("WxHxDEPTH") on the first free display number of [first, last], ended
// with this program; its pid and ":N" in `name`, or 0.
int viewer_start_xvfb(int first, int last, const std::string& size, std::string& name);
void viewer_end_xvfb(int pid);

// A screenshot of `display`'s whole screen written to `png`; false when it failed.
bool viewer_screenshot(const std::string& display, const std::string& png);

}  // namespace varokan::remote_help::testing
