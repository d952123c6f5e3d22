// The divider between the tiles and the cart column: dragging it sets the cart's width,
// which this computer keeps in its network file (`pos_cart_w2`), as it keeps its tile
// size: the width suits the screen of the till it was chosen on.
#include <algorithm>
#include <cstdlib>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/screens/pos/cart_panel.h"
#include "app/screens/pos/pos_layouts.h"
#include "app/screens/pos/pos_page.h"
#include "net/network_config.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {

constexpr const char* CART_WIDTH_KEY = "pos_cart_w2";
constexpr int SASH_STEP = 4;  // px the cart must change by before it is laid out again

double scale_of(const ui::Widget* w) { return w->scaling() > 0 ? w->scaling() : 1.0; }

// The width the pointer asks for, in screen pixels: measured on the cart frame when it
// still lives, else on the page's container.
int wanted_width(const PosPage& p, int cart_col, bool cart_right, int x_root) {
    const ui::Frame* cart = p._pos_cart_frame;
    if (cart && cart->exists()) {
        const int left = cart->root_x();
        return cart_right ? left + cart->width() - x_root : x_root - left;
    }
    const int x = x_root - p.pos_container->root_x();
    return cart_col == 0 ? x : p.pos_container->width() - x;
}

}  // namespace

int CartPanel::_cart_width_saved() {
    const Record kept = net::load_config().value(CART_WIDTH_KEY, Record(nullptr));
    if (!kept.is_null()) return cart_width_of(kept);
    return cart_width_of(ctx_._get_meta(CART_WIDTH_KEY, CART_W_DEFAULT));
}

// A file that cannot be read as settings keeps its server and shops: nothing is written.
bool CartPanel::_cart_width_save(int width) { return net::set_config_value(CART_WIDTH_KEY, width); }

void CartPanel::_sash_drag(const ui::Event& e) {
    if (!host_.alive()) return;
    PosPage* p = host_.page();
    if (!p || !p->pos_container || !p->pos_container->exists()) return;
    // Tk measures in screen pixels; the width is kept in logical ones.
    const int reach = wanted_width(*p, _cart_col, _sash_cart_right, e.x_root);
    const int width =
        std::clamp(static_cast<int>(reach / scale_of(p->pos_container)), CART_W_MIN, CART_W_MAX);
    if (std::abs(width - _cart_width) < SASH_STEP) return;
    _cart_width = width;
    p->pos_container->columnconfigure(_cart_col, Record{{"minsize", _cart_width}});
    if (p->_pos_cart_frame && p->_pos_cart_frame->exists())
        p->_pos_cart_frame->configure(Record{{"width", _cart_width}});
    _refresh_cart();
}

void CartPanel::_sash_release(const ui::Event&) {
    if (!_cart_width_save(_cart_width))
        host_.flash("Səbətin eni bu kompüterdə yadda saxlanmadı", COLOR_RED);
}

}  // namespace varokan::app
