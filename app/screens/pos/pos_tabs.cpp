// Held sales in tabs: up to MAX_POS_TABS sales kept aside and taken up again; the live cart
// state belongs to the current tab and is stored into it before every change of tab.
#include <algorithm>

#include "app/screens/pos/sale_till.h"

namespace varokan::app {

HeldSale SaleTill::_new_pos_tab() { return HeldSale{}; }

void SaleTill::_pos_tabs_init() {
    if (!_pos_tabs || _pos_tabs->empty()) {
        _pos_tabs = std::vector<HeldSale>{_new_pos_tab()};
        _pos_tab_idx = 0;
    }
    _pos_tab_idx = std::clamp(_pos_tab_idx, 0, static_cast<int>(_pos_tabs->size()) - 1);
}

void SaleTill::_pos_store_tab() {
    _pos_tabs_init();
    HeldSale& t = (*_pos_tabs)[_pos_tab_idx];
    t.cart = cart();
    t.disc = cart_discount();
    t.cust = cart_customer;
    t.bonus = cart_bonus;
}

void SaleTill::_pos_load_tab(int i) {
    _pos_tabs_init();
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_tab_idx = i;
    const HeldSale& t = (*_pos_tabs)[i];
    cart() = t.cart;
    cart_discount() = t.disc;
    cart_customer = t.cust;
    cart_bonus = t.bonus;
}

void SaleTill::_pos_switch_tab(int) {}
void SaleTill::_pos_new_tab() {}
void SaleTill::_pos_close_tab(std::optional<int>) {}
void SaleTill::_pos_drop_tab(int) {}

void SaleTill::_render_pos_tabs() {}

}  // namespace varokan::app
