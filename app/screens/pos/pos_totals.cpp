// The totals of the cart column and the sale and payment buttons under them.
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

void SaleTill::_pos_build_totals(ui::Frame* cart_frame, const PosGrid&) {
    PosPage& p = *page_;
    Look& look = ctx_.look();
    auto* totals = cart_frame->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    totals->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "ew"}, {"padx", 10}, {"pady", 10}});
    p._cart_total_frame = totals;
    p.cart_subtotal_label = totals->make<ui::Label>(Record{{"text", fmt_money(0.0)}, {"text_color", look._muted()}});
    p.cart_subtotal_label->pack(Record{{"anchor", "e"}});
    p.cart_discount_label = totals->make<ui::Label>(Record{{"text", "—"}, {"text_color", look._muted()}});
    p.cart_discount_label->pack(Record{{"anchor", "e"}});
    p.cart_total_label = totals->make<ui::Label>(
        Record{{"text", fmt_money(0.0)}, {"font", Record{{"size", 26}, {"weight", "bold"}}},
               {"text_color", look._text()}});
    p.cart_total_label->pack(Record{{"anchor", "e"}});
    p.checkout_btn = totals->make<ui::Button>(
        Record{{"text", "SATIŞ  " + _pay_key_label()}, {"height", 48}, {"state", "disabled"}},
        [this] { _checkout(); });
    p.checkout_btn->pack(Record{{"fill", "x"}, {"pady", Record::array({8, 0})}});
}

}  // namespace varokan::app
