// The second half of a return without a receipt: how the money goes back (cash or card,
// and, when the cart shows no discount at all, which discount the earlier purchase had),
// which seller had sold the goods, and the return written as one completed sale with
// negative quantities and amounts in the user's open shift. The store puts the goods back
// into stock; the seller's bonus on them goes back as a negative seller bonus. Until the
// store has recorded the return nothing is written and the cart stays as it is, so the
// cashier can put it right and press F9 again.
#include <cmath>
#include <exception>

#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/receipts/receipt_fields.h"
#include "app/screens/pos/return_record.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/pricing.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr const char* RETURN_TITLE = "Qaytarma";

// Sets a flag for as long as the scope lasts, however it ends.
class ScopeFlag {
  public:
    explicit ScopeFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopeFlag() { flag_ = false; }
    ScopeFlag(const ScopeFlag&) = delete;
    ScopeFlag& operator=(const ScopeFlag&) = delete;

  private:
    bool& flag_;
};

// The refusal when the dialog's answer does not pay back exactly the return's amount:
// the drawer and the card would not match what the store books.
std::optional<std::string> paid_mismatch(const PaymentResult& paid, double amount) {
    const double back = money(paid.cash + paid.card);
    if (std::fabs(back - amount) <= 0.01 + 1e-9) return std::nullopt;
    return "Qaytarılan məbləğ (" + fmt_money(back) + ") qaytarılacaq məbləğə (" +
           fmt_money(amount) + ") uyğun deyil";
}

}  // namespace

void SaleTill::_return_cart_finish(const Record& shift, const std::optional<DiscountRule>& cart_rule,
                                   bool ask_disc) {
    if (_return_running || cart().empty()) return;
    ScopeFlag running(_return_running);
    // The goods as the dialog prices them: the recorded return is priced from the same.
    const Cart goods = cart().lines;
    PaymentRequest request;
    request.total = money(cart_totals(goods, cart_rule, 0.0).total);
    request.is_return = true;
    if (ask_disc)
        request.return_disc = [goods](const Record& rule) {
            return cart_totals(goods, discount_rule_of(rule), 0.0).total;
        };
    const std::optional<PaymentResult> paid = _pay_dialog(request);
    if (!paid) return;
    const std::optional<DiscountRule> rule = ask_disc ? discount_rule_of(paid->disc_rule) : cart_rule;
    const auto [sale_items, sale_totals] = build_sale_items(goods, rule, 0.0);
    const Records items = to_records(sale_items);
    const Record totals = to_record(sale_totals);
    const double amount = money(sale_totals.total);
    if (const std::optional<std::string> refusal = paid_mismatch(*paid, amount)) {
        ctx_.dialogs().warning(RETURN_TITLE, *refusal);
        return;
    }
    const std::optional<std::string> seller = _return_seller();
    if (!seller) return;
    const double bonus = seller->empty() ? 0.0 : _return_seller_bonus(amount, items);
    const Record lines(return_lines(items, goods));
    const Record extra = return_extra(totals, *paid, host_.terminal_name(), *seller, bonus);

    const Record& user = ctx_.signed_in_user();
    const Record& name = member(user, "full_name");
    const std::string id = _return_sale_id(Record{{"items", lines}, {"total", -amount}});
    Record sale;
    try {
        sale = store().add_sale(lines, -amount, payment_method_text(paid->method),
                                text_of(name).empty() ? member(user, "username") : name,
                                member(user, "username"), member(shift, "id"), extra, id);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(RETURN_TITLE, e.what());
        return;
    }
    _ret_pending_sig.clear();
    _ret_pending_id.clear();

    try {
        store().audit("Qaytarma (çeksiz)",
                      return_audit_text(goods.size(), amount, payment_method_text(paid->method),
                                        money(totals["discount"]), *seller, bonus));
    } catch (const std::exception&) {
        // The return is recorded: the till must still be emptied for the next customer.
    }
    cart().clear();
    cart_customer = nullptr;
    cart_bonus = 0.0;
    till_.cart_gift = nullptr;
    if (text_of(member(host_.shop_settings(), "cash_drawer")) == "1" &&
        paid->method == PaymentMethod::Cash)
        ctx_.desk()._open_drawer();
    _pos_reset_search();
    held_sales_._pos_store_tab();
    _refresh_cart();
    grid_._refresh_product_grid();
    ctx_.desk()._show_receipt(sale);
}

double SaleTill::_return_seller_bonus(double amount, const Records& items) {
    try {
        return money(
            store().calc_bonuses(amount, false, nullptr, Record(checkout_._bonus_lines(items))).second);
    } catch (const std::exception&) {
        return 0.0;
    }
}

std::string SaleTill::_return_sale_id(const Record& signature) {
    const std::string sig = signature.dump();
    if (sig != _ret_pending_sig || _ret_pending_id.empty()) {
        _ret_pending_sig = sig;
        _ret_pending_id = uid();
    }
    return _ret_pending_id;
}

}  // namespace varokan::app
