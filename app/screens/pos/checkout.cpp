// Checkout: the live cart brought to payment and recorded as one sale. The sequence refuses
// first (no open shift, a manual discount above the user's limit), then prices the cart
// once, counts the deposits of the reservations sold with it and the gift card applied to
// it, asks the payment dialog for what is left, and writes the sale with exactly the sums
// the dialog was given. Only one checkout runs at a time: the pay keys and buttons are
// still live while the dialog waits or the store answers, and a second press does nothing.
// The sale goes to the store under an id of its own, kept while the same sale is tried
// again, so a store that stored it but failed to answer answers the stored sale next time.
#include <cmath>
#include <stdexcept>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/screens/pos/checkout.h"
#include "app/screens/pos/till_host.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/pricing.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr double TOLERANCE = 0.004;

// Clears a flag when the scope ends, however it ends.
class RunningFlag {
  public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& flag_;
};

// What the sale record keeps beside its lines and total: the amounts of the discounts, the
// cart rule (with a coupon's code also on its own, for the store to use the coupon), the
// customer with the bonus paid, the seller and this till.
Record sale_extra(const Record& totals, const Record& rule, const Record& customer,
                  const std::optional<std::string>& seller, const std::string& terminal) {
    Record extra = {{"subtotal", money(totals["subtotal"])},
                    {"line_discount", money(totals["line_discount"])},
                    {"cart_discount", money(totals["cart_discount"])},
                    {"discount", money(totals["discount"])},
                    {"cart_discount_rule", rule},
                    {"terminal", terminal}};
    if (const Record& code = member(rule, "coupon"); !text_of(code).empty()) extra["coupon"] = code;
    if (customer.is_object() && !customer.empty()) {
        extra["customer_id"] = member(customer, "id");
        extra["customer_name"] = member(customer, "name");
        extra["bonus_used"] = money(totals["bonus_used"]);
    }
    extra["seller"] = seller && *seller != NO_SELLER_CHOSEN ? *seller : "";
    return extra;
}

// The payment parts of `paid` in the sale's extra.
void put_payment(Record& extra, const PaymentResult& paid) {
    extra["cash_part"] = money(paid.cash);
    extra["card_part"] = money(paid.card);
    if (paid.credit) {
        extra["credit_part"] = money(*paid.credit);
        extra["credit_force"] = paid.force ? 1 : 0;
    }
    if (paid.given) extra["given"] = money(*paid.given);
    if (paid.change) extra["change"] = money(*paid.change);
}

// The marks of the written lines that the stored sale does not keep, put back on its lines
// (the same lines, in the same order): whether VAT applies (`vat`) and the register's box
// quantity and price (`fiscal`), which the fiscal receipt needs.
void put_line_marks(Record& sale, const Record& written) {
    Record& lines = sale["items"];
    if (!lines.is_array() || !written.is_array() || lines.size() != written.size()) return;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["name"] != member(written[i], "name")) continue;
        for (const char* key : {"vat", "fiscal"})
            if (!member(written[i], key).is_null()) lines[i][key] = written[i][key];
    }
}

// The amount the payment covers: its cash, card and credit parts.
double paid_amount(const PaymentResult& paid) {
    return money(paid.cash + paid.card + paid.credit.value_or(0.0));
}

}  // namespace

// Every sale takes the same road to the fiscal register (`_fiscal_after_sale`), so no key
// records a paid sale past it.
void Checkout::_checkout_with(const std::optional<std::string>& method) {
    const LiveSale live = host_.live_sale();
    if (_checkout_running || live.cart.empty()) return;
    RunningFlag running(_checkout_running);
    Record shift;
    if (_checkout_refused(shift)) return;
    Record sale;
    CheckoutSums sums;
    try {
        // The deposits and the gift card are read once, before the dialog: its bonus row
        // prices the cart against these very amounts.
        _checkout_begin();
        sums = _checkout_sums(live.bonus);
        const std::optional<PaymentResult> paid = _checkout_payment(sums, method);
        if (!paid) return;
        if (paid->bonus && std::fabs(*paid->bonus - live.bonus) > TOLERANCE) {
            live.bonus = money(*paid->bonus);
            sums = _checkout_sums(live.bonus);
        }
        if (std::fabs(paid_amount(*paid) - sums.due) > 0.01 + 1e-9)
            throw std::runtime_error("Ödəniş məbləği (" + fmt_money(paid_amount(*paid)) +
                                     ") ödəniləcək məbləğə (" + fmt_money(sums.due) + ") uyğun deyil");
        sale = _checkout_write(shift, sums, *paid);
        _set_payment(payment_method_text(paid->method));
    } catch (const std::exception& e) {
        // Nothing was recorded: the cart stays as it is, so the cashier can put it right.
        ctx_.dialogs().error("Satış", e.what());
        return;
    }
    _checkout_notices(sums, sale);
    host_.after_sale(sale);
    _after_sale_receipt(sale);
}

bool Checkout::_checkout_refused(Record& shift) {
    try {
        shift = host_.till_host().my_shift();
    } catch (const std::exception& e) {
        ctx_.dialogs().error("Satış", e.what());
        return true;
    }
    if (!shift.is_object()) {
        ctx_.dialogs().warning("Növbə bağlıdır", "Satış üçün əvvəlcə növbəni açın.");
        return true;
    }
    if (const std::optional<std::string> refusal = host_.discount_refusal()) {
        ctx_.dialogs().warning("Endirim limiti", *refusal);
        return true;
    }
    return false;
}

void Checkout::_checkout_begin() {
    Record ids;
    _co_dep_all = deposit_sum(host_.live_sale().cart.lines, reservations_by_id(host_.reservations()), ids);
    _co_res_ids = ids;
    const Record gift = host_.gift_card();
    _co_gift_bal = gift.is_null() ? 0.0 : money(number_of(member(gift, "balance"), 0.0));
}

CheckoutSums Checkout::_checkout_sums(double bonus) {
    const LiveSale live = host_.live_sale();
    return checkout_sums(live.cart, bonus, _co_dep_all, _co_gift_bal, _co_res_ids);
}

double Checkout::_b_max(const Record& c) {
    const LiveSale live = host_.live_sale();
    return bonus_limit(live.cart, c, _co_dep_all, _co_gift_bal);
}

double Checkout::_b_recalc(double b) {
    const LiveSale live = host_.live_sale();
    return due_with_bonus(live.cart, b, _co_dep_all, _co_gift_bal);
}

std::optional<PaymentResult> Checkout::_checkout_payment(const CheckoutSums& sums,
                                                         const std::optional<std::string>& method) {
    if ((sums.dep_part > TOLERANCE || sums.gift_part > TOLERANCE) && sums.due <= TOLERANCE)
        return payment_result(PaymentMethod::Cash, 0.0, 0.0);
    PaymentRequest request;
    request.total = sums.due;
    const LiveSale live = host_.live_sale();
    request.credit = _credit_ctx(live.cust);
    request.initial = method;
    request.bonus = BonusContext{live.bonus, [this](const Record& c) { return _b_max(c); },
                                 [this](double b) { return _b_recalc(b); }};
    return host_.pay(request);
}

Record Checkout::_checkout_extra(const CheckoutSums& sums, const PaymentResult& paid) {
    const LiveSale live = host_.live_sale();
    Record extra =
        sale_extra(sums.totals, to_record(live.cart.discount), live.cust, host_.seller(), host_.till_host().terminal_name());
    put_payment(extra, paid);
    if (!sums.res_ids.empty()) {
        extra["reservations"] = sums.res_ids;
        extra["prepaid_part"] = sums.dep_part;
    }
    if (sums.gift_part > TOLERANCE) {
        extra["gift_part"] = sums.gift_part;
        extra["gift_code"] = member(host_.gift_card(), "code");
    }
    const bool has_customer = live.cust.is_object() && !live.cust.empty();
    const auto [earned, seller_bonus] =
        host_.store().calc_bonuses(sums.total, has_customer, sums.base, Record(_bonus_lines(sums.items)));
    if (has_customer) extra["bonus_earned"] = earned;
    extra["cashier_bonus"] = seller_bonus;
    return extra;
}

Record Checkout::_checkout_write(const Record& shift, const CheckoutSums& sums, const PaymentResult& paid) {
    const Record extra = _checkout_extra(sums, paid);
    const Record items(sums.items);
    const std::string id = _checkout_sale_id(
        Record{{"items", items}, {"total", sums.total}, {"customer", member(extra, "customer_id")}});
    const Record& user = ctx_.signed_in_user();
    const Record& name = member(user, "full_name");
    Record sale = host_.store().add_sale(items, sums.total, payment_method_text(paid.method),
                                   text_of(name).empty() ? member(user, "username") : name,
                                   member(user, "username"), member(shift, "id"), extra, id);
    // The cash handed over and the change are not stored; the receipt shows them.
    if (sale.is_object()) {
        put_line_marks(sale, items);
        if (paid.given) sale["given"] = money(*paid.given);
        if (paid.change) sale["change"] = money(*paid.change);
    }
    _co_pending_sig.clear();
    _co_pending_id.clear();
    return sale;
}

std::string Checkout::_checkout_sale_id(const Record& sale_sig) {
    const std::string sig = sale_sig.dump();
    if (sig != _co_pending_sig || _co_pending_id.empty()) {
        _co_pending_sig = sig;
        _co_pending_id = uid();
    }
    return _co_pending_id;
}

void Checkout::_checkout_notices(const CheckoutSums& sums, const Record& sale) {
    if (sums.res_excess > TOLERANCE) {
        host_.till_host().schedule("_res_excess_notice", 300, [this, excess = sums.res_excess] {
            ctx_.dialogs().info("Bron", "Beh malın qiymətindən çoxdur.\n\nMüştəriyə " + fmt_money(excess) +
                                            " nağd qaytarın.");
        });
    }
    const double gift_part = money(number_of(member(sale, "gift_part"), sums.gift_part));
    if (gift_part <= TOLERANCE) return;
    double left = 0.0;
    try {
        // The card is still the sale's: the cart is cleared only after this.
        left = number_of(member(host_.store().gift_get(member(host_.gift_card(), "code")), "balance"), 0.0);
    } catch (const std::exception&) {
        left = 0.0;  // the card could not be read: shown as empty
    }
    host_.till_host().schedule("_gift_paid_flash", 400, [this, gift_part, left] {
        host_.notice("🎁 Hədiyyə kartından " + fmt_money(gift_part) + " ödənildi • kartda qalıb: " + fmt_money(left),
               COLOR_EMERALD);
    });
}

// Records the live cart paid in full with `method` (cash when none), with no payment dialog.
void Checkout::_record_sale(const Record& shift, const std::optional<std::string>& method) {
    _checkout_begin();
    const CheckoutSums sums = _checkout_sums(host_.live_sale().bonus);
    const PaymentMethod chosen = method && sums.due > TOLERANCE
                                     ? payment_method_of(*method).value_or(PaymentMethod::Cash)
                                     : PaymentMethod::Cash;
    PaymentResult paid = payment_result(chosen, 0.0, 0.0);
    (is_card(paid.method) ? paid.card : paid.cash) = sums.due;
    _checkout_write(shift, sums, paid);
}

void Checkout::_after_sale_receipt(const Record& sale) {
    if (!sale.is_object()) return;
    if (text_of(member(host_.till_host().shop_settings(), "cash_drawer")) == "1" &&
        money(number_of(member(sale, "cash_part"), 0.0)) > TOLERANCE)
        ctx_.desk()._open_drawer();
    // The register comes first when fiscal sending is on; the receipt window follows its answer.
    ctx_.desk()._fiscal_after_sale(sale);
}

void Checkout::empty_live_sale() {
    const LiveSale live = host_.live_sale();
    live.cart.clear();
    live.cust = nullptr;
    live.bonus = 0.0;
    live.gift = nullptr;
}

}  // namespace varokan::app
