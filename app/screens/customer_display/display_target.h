// Where the customer display goes: over the whole of a monitor other than the primary
// one, or, when there is none, in an ordinary framed window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/monitors.h"

namespace varokan::app::cdisp {

struct DisplayRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DisplayRect&) const = default;
};

// The monitor for the placement `where` among `monitors`: the non-primary ones are the
// candidates; "right" takes the one farthest right by its left edge, "left" the one
// farthest left (equal edges keep the list order), anything else the first. With no
// monitor listed at all, "right" and "left" guess a 1280 × 800 monitor beside the main
// screen (`screen_width` wide); otherwise none, and the display is a framed window. A
// monitor without width or height is never a target.
std::optional<DisplayRect> display_target(const std::string& where,
                                          const std::vector<platform::MonitorArea>& monitors,
                                          int screen_width);

// Tk's geometry for the rectangle: "1920x1080+-1920+0" for a monitor left of the origin.
std::string display_geometry(const DisplayRect& r);

// The framed window's geometry when no monitor is the target.
inline constexpr const char* FRAMED_GEOMETRY = "1024x600+60+60";

}  // namespace varokan::app::cdisp
