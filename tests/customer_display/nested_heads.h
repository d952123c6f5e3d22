// The nested two-head desktop the customer display's window tests run on: Xephyr inside
// the private Xvfb, two 800 × 600 screens side by side joined by Xinerama.
#pragma once

#include <string>

namespace varokan::testing {

// Whether the two-head desktop runs (DISPLAY names it); false when Xephyr is missing or
// could not start, and the window tests skip.
bool nested_heads();
// The private Xvfb the nested servers run in (":N").
const std::string& outer_display();

inline constexpr int HEAD_W = 800;
inline constexpr int HEAD_H = 600;

}  // namespace varokan::testing
