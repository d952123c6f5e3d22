// A row of fixed-size choice tiles (the colour designs, the screen layouts): one row while
// the frame is wide enough for all of them, else as many rows as they need, so that no tile
// is cut off at the card's edge where it could not be picked.
//
// Window thread only.
#pragma once

#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

// Grids `tiles` (children of `row`, each `tile_width` logical pixels wide with `gap` on each
// side) in one row and re-grids them whenever the width of `row` changes how many fit.
void grid_tile_row(ui::Widget* row, const std::vector<ui::Widget*>& tiles, int tile_width, int gap);

}  // namespace varokan::app
