// The till services of checkout that the sale screen calls: paying the cart, the chosen pay
// key and its label, whether credit sales are offered and the payment-method buttons.
#include "app/dialogs_service.h"
#include "app/screens/pos/sale_till.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"

namespace varokan::app {

void SaleTill::_checkout(bool nofiscal) { _checkout_with(std::nullopt, nofiscal); }

namespace {

constexpr const char* NO_SELLER = "Satıcı seçilməyib";

// What the sale record keeps beside its lines and total: the amounts of the discounts, the
// cart rule, the customer with the bonus paid, the seller and this till.
Record sale_extra(const Record& totals, const Record& rule, const Record& customer,
                  const std::optional<std::string>& seller, const std::string& terminal) {
    Record extra = {{"subtotal", money(totals["subtotal"])},
                    {"line_discount", money(totals["line_discount"])},
                    {"cart_discount", money(totals["cart_discount"])},
                    {"discount", money(totals["discount"])},
                    {"cart_discount_rule", rule},
                    {"terminal", terminal}};
    if (customer.is_object()) {
        extra["customer_id"] = member(customer, "id");
        extra["customer_name"] = member(customer, "name");
        extra["bonus_used"] = money(totals["bonus_used"]);
    }
    extra["seller"] = seller && *seller != NO_SELLER ? *seller : "";
    return extra;
}

}  // namespace

// A plain stand-in of checkout until its own module comes: it records the cart as one sale
// paid in full with `method` (cash when none) and starts the next sale. No payment dialog,
// no receipt, no fiscal sending (so `nofiscal` changes nothing here), no discount-limit
// check and no bonus earned: those belong to the checkout module.
void SaleTill::_checkout_with(const std::optional<std::string>& method, bool) {
    if (!cart().is_array() || cart().empty()) return;
    try {
        const Record shift = host_.my_shift();
        if (!shift.is_object()) {
            ctx_.dialogs().warning("Növbə bağlıdır", "Satış üçün əvvəlcə növbəni açın.");
            return;
        }
        _record_sale(shift, method);
    } catch (const std::exception& e) {
        // Nothing was recorded: the cart stays as it is, so the cashier can put it right.
        ctx_.dialogs().error("Satış", e.what());
        return;
    }
    _after_sale();
}

void SaleTill::_record_sale(const Record& shift, const std::optional<std::string>& method) {
    const auto [items, totals] = build_sale_items(cart(), cart_discount(), cart_bonus);
    const double total = money(totals["total"]);
    const std::string paid_with = method && total > 0.004 ? *method : "Nəğd";
    const Record& user = ctx_.signed_in_user();
    const Record& name = member(user, "full_name");
    store().add_sale(Record(items), total, paid_with,
                     text_of(name).empty() ? member(user, "username") : name,
                     member(user, "username"), member(shift, "id"),
                     sale_extra(totals, cart_discount(), cart_customer, pos_seller_var,
                                host_.terminal_name()));
}

void SaleTill::_after_sale() {
    cart() = Record::array();
    cart_discount() = nullptr;
    cart_customer = nullptr;
    cart_bonus = 0.0;
    _pos_clear_search();
    _pos_store_tab();
    if (_pos_tabs && _pos_tabs->size() > 1) _pos_drop_tab(_pos_tab_idx);
    _pos_seller_last = NO_SELLER;
    if (pos_seller_var) {
        pos_seller_var = NO_SELLER;
        _pos_seller_sync();
    }
    _refresh_cart();
    _refresh_product_grid();
    host_.schedule("_pos_sub_refresh", 200, [this] { _pos_sub_refresh(); });
}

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

// ----- Stand-ins until checkout is built -----

void SaleTill::_set_payment(const std::string&) {}

std::optional<CreditContext> SaleTill::_credit_ctx(const Record&) { return std::nullopt; }

Records SaleTill::_bonus_lines(const Records&) { return {}; }

void SaleTill::_toggle_bonus_payment() {}

}  // namespace varokan::app
