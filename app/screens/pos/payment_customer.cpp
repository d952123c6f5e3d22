// What checkout tells the payment dialog about the sale's customer: whether credit is
// offered at the till, the credit context of the chosen customer, the lines the store's
// bonus computation reads, and the cart-level prompt that puts a bonus payment on the cart.
#include <algorithm>
#include <cmath>

#include "app/dialogs/dialogs_service.h"
#include "app/screens/pos/cart_input.h"
#include "app/screens/pos/cart_lines.h"
#include "app/app_context.h"
#include "app/screens/pos/checkout.h"
#include "net/client_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool customer_chosen(const Record& c) { return c.is_object() && !c.empty(); }

CreditContext credit_of(const Record& c) {
    CreditContext ctx;
    ctx.cust = c;
    ctx.debt = number_of(member(c, "debt"), 0.0);
    if (const Record& limit = member(c, "credit_limit"); !limit.is_null() && !text_of(limit).empty())
        ctx.limit = number_of(limit, 0.0);
    return ctx;
}

}  // namespace

bool Checkout::_pos_credit() {
    // Credit is offered on the store's word only: a store that cannot answer offers none.
    try {
        if (!ctx_._is_service() && !host_.store().feature("credit")) return false;
        return host_.store().pos_credit_on();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<CreditContext> Checkout::_credit_ctx(const Record& cust) {
    if (!_pos_credit()) return std::nullopt;
    CreditContext offline;
    offline.cust = cust;
    offline.offline = true;
    const net::ClientLink* link = net::client_link(&host_.store());
    if (link && link->offline()) return offline;
    if (!customer_chosen(cust)) return CreditContext{};
    // The debt and the limit are read afresh; without them the credit cannot be measured
    // against the limit, so a failed or empty lookup offers no credit.
    Record fresh;
    try {
        fresh = host_.store().get_customer(member(cust, "id"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!customer_chosen(fresh)) return std::nullopt;
    return credit_of(fresh);
}

Records Checkout::_bonus_lines(const Records& items) {
    Records lines;
    const Cart& lines_of_cart = host_.live_sale().cart.lines;
    for (size_t i = 0; i < items.size() && i < lines_of_cart.size(); ++i) {
        const Record& p = lines_of_cart[i].product.record;
        const Record& flag = member(p, "bonus_eligible");
        lines.push_back(Record{{"pid", line_pid(lines_of_cart[i])},
                               {"net", number_of(member(items[i], "net"), 0.0)},
                               {"qty", number_of(member(items[i], "quantity"), 0.0)},
                               {"cat", text_of(member(p, "category"))},
                               {"elig", flag.is_null() || truth_of(flag) ? 1 : 0}});
    }
    return lines;
}

void Checkout::_toggle_bonus_payment() {
    const LiveSale live = host_.live_sale();
    if (!customer_chosen(live.cust) || live.cart.empty()) return;
    if (live.bonus > 0) {
        live.bonus = 0.0;
        host_.refresh_cart();
        return;
    }
    Record c = host_.store().get_customer(member(live.cust, "id"));
    if (!customer_chosen(c)) c = live.cust;
    const double balance = number_of(member(c, "bonus"), 0.0);
    const double max_amt = money(std::min(balance, cart_totals(live.cart.lines, live.cart.discount).after_cart));
    if (max_amt <= 0) return;
    const std::optional<std::string> answer = ctx_.dialogs().ask_value(
        "Bonusla ödəniş", "Balans: " + fmt_money(balance) + "\nƏn çox " + fmt_money(max_amt) +
                              " istifadə etmək olar.\n\nMəbləğ (boş buraxsanız — maksimum):");
    if (!answer) return;
    double amount = max_amt;
    if (!trim(*answer).empty()) {
        const std::optional<double> typed = read_typed_decimal(*answer);
        if (!typed) {
            ctx_.dialogs().warning("Bonus", "Məbləği rəqəmlə yazın.");
            return;
        }
        amount = money(*typed);
    }
    if (amount <= 0) return;
    live.bonus = std::min(amount, max_amt);
    host_.refresh_cart();
}

}  // namespace varokan::app
