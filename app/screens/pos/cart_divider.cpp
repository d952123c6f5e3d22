// The divider between the tiles and the cart column: dragging it sets the cart's width,
// which is kept for the shop.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {

constexpr int SASH_STEP = 4;  // px the cart must change by before it is laid out again

double scale_of(const ui::Widget* w) { return w->scaling() > 0 ? w->scaling() : 1.0; }

}  // namespace

void SaleTill::_sash_drag(const ui::Event& e) {
    if (!_pos_alive()) return;
    PosPage* p = live_page();
    if (!p || !p->_pos_cart_frame || !p->pos_container) return;
    ui::Frame* cart = p->_pos_cart_frame;
    const int left = cart->root_x();
    const int right = left + cart->width();
    const int reach = _sash_cart_right ? right - e.x_root : e.x_root - left;
    const int width = std::clamp(static_cast<int>(reach / scale_of(cart)), CART_W_MIN, CART_W_MAX);
    if (std::abs(width - _cart_width) < SASH_STEP) return;
    _cart_width = width;
    p->pos_container->columnconfigure(_cart_col, Record{{"minsize", _cart_width}});
    if (p->_pos_cart_frame) p->_pos_cart_frame->configure(Record{{"width", _cart_width}});
    _refresh_cart();
}

void SaleTill::_sash_release(const ui::Event&) {
    try {
        store().set_meta("pos_cart_w2", Record(std::to_string(_cart_width)));
    } catch (const std::exception&) {
        _flash("Səbətin eni yadda saxlanmadı", COLOR_RED);
    }
}

}  // namespace varokan::app
