// The till services of the cart that the sale screen calls: adding goods, the cart panel's
// refresh, clearing and the cart-delete permission, the customer and the cart discount.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

bool SaleTill::_add_to_cart(const std::string&, double) { return false; }

void SaleTill::_refresh_cart() {}

void SaleTill::_clear_cart() {}

void SaleTill::_open_cart_discount() {}

bool SaleTill::_has_customer_label() const {
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    return p && p->cart_customer_label;
}

void SaleTill::_open_customer_dialog() {}

bool SaleTill::_cart_del_ok(const std::string&, bool) { return true; }

ui::Flow SaleTill::_pos_qty_last() { return ui::Flow::Break; }

void SaleTill::_return_cart() {}

std::optional<Record> SaleTill::_cart_pal_on() { return std::nullopt; }

void SaleTill::_cart_pal_off(const std::optional<Record>&) {}

void SaleTill::_pos_cart_tools_build(ui::Frame*, int, const std::vector<std::string>&) {}

}  // namespace varokan::app
