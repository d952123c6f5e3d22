/*
 * Picks the display's rectangle from the monitor list and writes a rectangle as Tk geometry; both
 * are plain calculations that touch no window.
 */
#include "app/screens/customer_display/display_target.h"

#include <algorithm>

namespace varokan::app::cdisp {

std::optional<DisplayRect> display_target(const std::string& where,
                                          const std::vector<platform::MonitorArea>& monitors,
                                          int screen_width) {
    const bool side = where == "right" || where == "left";
    std::vector<platform::MonitorArea> candidates;
    for (const platform::MonitorArea& m : monitors)
        if (!m.primary && m.width > 0 && m.height > 0) candidates.push_back(m);
    if (side)
        std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
            return where == "right" ? a.x > b.x : a.x < b.x;
        });
    if (!candidates.empty()) {
        const platform::MonitorArea& m = candidates.front();
        return DisplayRect{m.x, m.y, m.width, m.height};
    }
    // With a 1920 wide screen and an empty list, "right" gives x 1920; a list holding just the
    // primary monitor gives none.
    if (side && monitors.empty())
        return DisplayRect{where == "right" ? screen_width : -1280, 0, 1280, 800};
    return std::nullopt;
}

// The plus stays before a negative x, since Tk reads a bare minus as a distance from the right
// edge.
std::string display_geometry(const DisplayRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

}  // namespace varokan::app::cdisp
