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
#include "store/payment_methods.h"
#include "ui/button.h"

namespace varokan::app {

std::string Checkout::_pay_key() const {
    const Record& settings = host_.till_host().shop_settings();
    const Record key = settings.is_object() ? settings.value("pos_pay_key", Record("")) : Record("");
    return pay_key_of(key.is_string() ? key.get<std::string>() : "");
}

std::string Checkout::_pay_key_label() const {
    const std::string k = _pay_key();
    if (k == "Space") return "Boşluq";
    if (k == "KP_Add") return "Num +";
    return k;
}

std::vector<Checkout::PayMethod> Checkout::_pos_pay_methods() {
    // Each button pays by its method's stored word; the cash button is captioned in the
    // plain spelling "Nağd".
    auto button = [](PaymentMethod m, PaymentMethod caption, const char* icon) {
        return PayMethod{payment_method_text(m), payment_method_label(caption), icon};
    };
    std::vector<PayMethod> methods = {
        button(PaymentMethod::Cash, PaymentMethod::CashPlain, "payout"),
        button(PaymentMethod::Card, PaymentMethod::Card, "card"),
        button(PaymentMethod::CardToCard, PaymentMethod::CardToCard, "card")};
    if (_pos_credit())
        methods.push_back(button(PaymentMethod::Credit, PaymentMethod::Credit, "customers"));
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
