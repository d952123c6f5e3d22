// The one-colour line icons of the menus and the till: each icon kind has one fixed
// drawing on a 72 × 72 canvas with hard edges, scaled down to the asked size with a
// Lanczos filter so that the small picture gets smooth edges.
#pragma once

#include <map>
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

// The window's drawn line icons, cached per key for the window's life; an empty image when
// one cannot be made (callers then show text alone). The window holds one.
class LineIcons {
  public:
    ui::ThemedImage _nav_icon(const std::string& view, const std::string& color);
    ui::ThemedImage _ico(const std::string& kind, const std::string& color, int size = 20);
    ui::ThemedImage _arrow(const std::string& color = "#FFFFFF", int size = 16);
    std::map<std::string, ui::ThemedImage> _nav_icon_cache;
};

}  // namespace varokan::app
