// The one-colour line icons of the menus and the till: each icon kind has one fixed
// drawing on a 72 × 72 canvas with hard edges, scaled down to the asked size with a
// Lanczos filter so that the small picture gets smooth edges.
#pragma once

#include <string>
#include <vector>

#include "ui/images.h"

namespace varokan::app {

// The picture of `kind` (compared exactly) in `color` ("#rgb", "#rrggbb" or a colour
// name Tk knows), `size` × `size` pixels; a kind without a drawing of its own gives a
// ring in the middle. Throws std::invalid_argument for a colour that cannot be read.
ui::Pixels draw_nav_icon(const std::string& kind, const std::string& color, int size = 20);

// Every kind that has a drawing of its own, in table order.
const std::vector<std::string>& line_icon_kinds();

}  // namespace varokan::app
