// The pay key and the payment-method buttons: the key the shop chose to start checkout
// (F5 always works besides it) and its caption, the methods the sale screen offers as
// buttons, and the marking of the method chosen among those buttons.
#include "app/fixed_tables/tables.h"
#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "app/screens/pos/checkout.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/till_host.h"
#include "ui/button.h"

namespace varokan::app {

std::string Checkout::_pay_key() const {
    const Record& settings = host_.till_host().shop_settings();
    const Record key = settings.is_object() ? settings.value("pos_pay_key", Record("")) : Record("");
    if (!key.is_string()) return "F5";
    const std::string k = key.get<std::string>();
    for (const auto& [known, label] : PAY_KEYS())
        if (k == known) return k;
    return "F5";
}

std::string Checkout::_pay_key_label() const {
    const std::string k = _pay_key();
    if (k == "Space") return "Boşluq";
    if (k == "KP_Add") return "Num +";
    return k;
}

std::vector<Checkout::PayMethod> Checkout::_pos_pay_methods() {
    std::vector<PayMethod> methods = {
        {"Nəğd", "Nağd", "payout"}, {"Kart", "Kart", "card"}, {"Kartdan karta", "KA", "card"}};
    if (host_.credit_on()) methods.push_back({"Nisyə", "Nisyə", "customers"});
    return methods;
}

void Checkout::_set_payment(const std::string& method) {
    payment_var = method;
    PosPage* p = host_.page();
    if (!p) return;
    Look& look = ctx_.look();
    for (const auto& [m, button] : p->pay_buttons) {
        const bool chosen = m == method;
        _cset(button, Record{{"fg_color", chosen ? COLOR_EMERALD : look._bg()},
                             {"text_color", chosen ? std::string("#ffffff") : look._muted()},
                             {"hover_color", chosen ? COLOR_EMERALD_HOVER : look._border()}});
    }
}

}  // namespace varokan::app
