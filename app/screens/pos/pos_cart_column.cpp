// The cart column of the sale screen: the held-sale tabs, the line count, the customer, the
// cart lines and the seller, then the totals under them.
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

void SaleTill::_pos_build_cart(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* cart = container->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 14}, {"border_width", 1},
               {"border_color", look._border()}});
    cart->grid(Record{{"row", grid.body_row}, {"column", grid.cart_col}, {"sticky", "nsew"}});
    cart->columnconfigure(0, Record{{"weight", 1}});
    cart->rowconfigure(2, Record{{"weight", 1}});
    p._pos_cart_frame = cart;
    p.pos_tabs_frame = cart->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    p.pos_tabs_frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 10}});
    p.cart_count_label = cart->make<ui::Label>(Record{{"text", "0"}, {"text_color", look._muted()}});
    p.cart_count_label->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", 10}});
    p.cart_scroll = cart->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    p.cart_scroll->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}, {"padx", 6}});
    _pos_build_totals(cart, grid);
}

}  // namespace varokan::app
