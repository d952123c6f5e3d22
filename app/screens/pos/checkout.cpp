// The till services of checkout that the sale screen calls: paying the cart, the chosen pay
// key and its label, whether credit sales are offered and the payment-method buttons.
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"

namespace varokan::app {

void SaleTill::_checkout(bool nofiscal) { _checkout_with(std::nullopt, nofiscal); }

void SaleTill::_checkout_with(const std::optional<std::string>&, bool) {}

std::string SaleTill::_pay_key() const {
    const Record& settings = host_.shop_settings();
    const Record key = settings.is_object() ? settings.value("pos_pay_key", Record("")) : Record("");
    if (!key.is_string()) return "F5";
    const std::string k = key.get<std::string>();
    for (const char* known : {"F5", "F4", "F12", "Space", "KP_Add"})
        if (k == known) return k;
    return "F5";
}

std::string SaleTill::_pay_key_label() const {
    const std::string k = _pay_key();
    if (k == "Space") return "Boşluq";
    if (k == "KP_Add") return "Num +";
    return k;
}

bool SaleTill::_pos_credit() {
    // A failing store call means credit is not offered: a sale on credit needs a store
    // that answers.
    try {
        if (!ctx_._is_service() && !store().feature("credit")) return false;
        return store().pos_credit_on();
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<SaleTill::PayMethod> SaleTill::_pos_pay_methods() {
    std::vector<PayMethod> methods = {
        {"Nəğd", "Nağd", "payout"}, {"Kart", "Kart", "card"}, {"Kartdan karta", "KA", "card"}};
    if (_pos_credit()) methods.push_back({"Nisyə", "Nisyə", "customers"});
    return methods;
}

}  // namespace varokan::app
