// The payment dialog: the modal window in which the cashier says how a sale is paid (cash
// with change, card, card-to-card, mixed, credit to a customer, part from the customer's
// bonus), or how the money of a return goes back. It blocks its caller until it closes and
// answers the payment, or none when the cashier cancels.
//
// The dialog reaches the window only through `PaymentHost`; the bonus row is a part of its
// own (payment_bonus_row.h).
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/payment_methods.h"
#include "store/record.h"

namespace varokan::ui {
class RootWindow;
}

namespace varokan::app {

class Dialogs;
class Look;

// What the dialog knows about credit: the customer the credit goes to, the customer's debt
// before this sale and credit limit, and whether the store could not tell the debt (a LAN
// till without its server). No context: credit is not offered.
struct CreditContext {
    Record cust;                   // the customer record; null: none chosen yet
    double debt = 0.0;             // the debt before this sale
    std::optional<double> limit;   // none: no limit
    bool offline = false;          // the store gave no answer for the customer
};

// What the dialog knows about paying from bonus: the bonus already on the cart, the most a
// customer may use on this sale, and the amount due for a bonus amount.
struct BonusContext {
    double cur = 0.0;
    std::function<double(const Record& customer)> max_fn;
    std::function<double(double bonus)> recalc;
};

// The dialog's answer.
struct PaymentResult {
    PaymentMethod method = PaymentMethod::Cash;
    double cash = 0.0;
    double card = 0.0;
    std::optional<double> given;   // cash handed over, when typed
    std::optional<double> change;  // given − total, when given
    std::optional<double> credit;  // credit sales: the sum put on the customer's debt
    bool force = false;            // credit sales: an admin allowed passing the limit
    Record disc_rule;              // return mode: the discount the returned sale had; null: none
    std::optional<double> bonus;   // sales with a bonus context: the amount paid from bonus
};

// A payment by `method` of `cash` and `card`, nothing else set.
inline PaymentResult payment_result(PaymentMethod method, double cash, double card) {
    PaymentResult paid;
    paid.method = method;
    paid.cash = cash;
    paid.card = card;
    return paid;
}

// One opening of the dialog.
struct PaymentRequest {
    double total = 0.0;  // to pay; in return mode to give back
    bool is_return = false;
    std::optional<CreditContext> credit;
    std::optional<std::string> initial;  // the method chosen at opening
    // Return mode: the amount to give back under a discount rule (null: none); when set,
    // the dialog offers the discount choice.
    std::function<double(const Record& rule)> return_disc;
    std::optional<BonusContext> bonus;  // sale mode only
};

// What the dialog asks of the window.
class PaymentHost {
  public:
    virtual ~PaymentHost() = default;
    virtual ui::RootWindow& main_window() = 0;
    virtual Look& look() = 0;
    virtual Dialogs& dialogs() = 0;
    // The signed-in user is an Admin or the service login.
    virtual bool is_admin() = 0;
    // The customer picker under `heading`; `on_pick` runs 50 ms after a customer was
    // chosen, never when the picker closes without a choice. `on_close` runs whenever the
    // picker has closed (chosen or not), so the dialog can take its grab back.
    virtual void pick_customer(const std::string& heading, std::function<void(const Record&)> on_pick,
                               std::function<void()> on_close) = 0;
    // The customer of the sale on the till (null: none); setting it redraws the cart.
    virtual Record sale_customer() = 0;
    virtual void set_sale_customer(const Record& customer) = 0;
    // The customer read afresh from the store; null when not found or the store failed.
    virtual Record fetch_customer(const Record& id) = 0;
    // Runs `fn` `ms` from now as the window's timed job `job`.
    virtual void schedule(const std::string& job, int ms, std::function<void()> fn) = 0;
    // Gives the keyboard focus back to the till's search field (80 ms after closing).
    virtual void refocus_till() = 0;
};

// Opens the dialog, waits until it closes and gives its answer (none: cancelled).
std::optional<PaymentResult> run_payment_dialog(PaymentHost& host, const PaymentRequest& request);

}  // namespace varokan::app
