// How many tiles fit the product area, the product pictures switch, and scrolling a tile
// list with a finger.
#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/window_kits.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/tile_grid.h"
#include "app/till_port.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::app {

std::pair<int, int> TileGrid::_pos_grid_size() {
    PosPage* p = host_.live_page();
    int w = 1, h = 1;
    if (p && p->product_area && p->product_area->exists()) {
        // Tk reports screen pixels; the tiles are drawn in logical ones, so the area is
        // measured in those too, or a scaled window would get more tiles than fit.
        const double k = p->product_area->scaling() > 0 ? p->product_area->scaling() : 1.0;
        w = static_cast<int>(p->product_area->width() / k);
        h = static_cast<int>(p->product_area->height() / k);
    }
    const GridSize g = pos_grid_size(_tile(), w, h);
    return {g.cols, g.rows};
}

void TileGrid::_pos_resize() {
    if (!host_._pos_alive()) return;
    if (_pos_grid_size() != _pos_dims) _refresh_product_grid();
}

bool TileGrid::_pos_images() {
    if (state_.pos_img_on) return *state_.pos_img_on;
    state_.pos_img_on = store().get_meta("prod_images") == Record("1");
    return *state_.pos_img_on;
}

void TileGrid::_touch_press(const ui::Event& e) { ctx_.kits().touch()._touch_press(e); }

void TileGrid::_touch_move(const ui::Event& e) { ctx_.kits().touch()._touch_move(e); }

bool TileGrid::_touch_dragged() const { return ctx_.kits().touch()._touch_dragged; }

}  // namespace varokan::app
