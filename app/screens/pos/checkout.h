// The till's checkout: the live sale brought to payment and recorded as one sale, the pay
// key and its caption, the payment methods the till offers as buttons and the one chosen
// last, and what the payment dialog is told of the sale's customer (credit and bonus lines).
// The sequence itself is described in checkout.cpp; the sums it works with are
// checkout_sums.h, the payment dialog is payment_dialog.h.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/pos/checkout_sums.h"
#include "app/screens/pos/held_sales.h"
#include "app/screens/pos/payment_dialog.h"
#include "store/payment_methods.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class AppContext;
class TillHost;
struct PosPage;

// The seller the sale names while no seller is chosen.
inline constexpr const char* NO_SELLER_CHOSEN = "Satıcı seçilməyib";

// What the checkout asks of the till.
class CheckoutHost {
  public:
    virtual ~CheckoutHost() = default;
    virtual StoreInterface& store() = 0;
    // The window's side of the till: the shift, the till name, the shop settings, timers.
    virtual TillHost& till_host() = 0;
    virtual PosPage* page() = 0;
    virtual LiveSale live_sale() = 0;
    // The gift card applied to the live sale; null when none is.
    virtual Record gift_card() = 0;
    // The active reservations by product id, read afresh.
    virtual Record reservations() = 0;
    // The refusal text when the sale's manual discount passes the user's role limit.
    virtual std::optional<std::string> discount_refusal() = 0;
    // The seller chosen on the till; none when the shop keeps no sellers.
    virtual std::optional<std::string> seller() const = 0;
    // The cart and its totals redrawn after the bonus payment changed.
    virtual void refresh_cart() = 0;
    // The payment dialog; none when it was cancelled.
    virtual std::optional<PaymentResult> pay(const PaymentRequest& request) = 0;
    // What the till does once `sale` is recorded: the live sale emptied, the customer
    // thanked on the display.
    virtual void after_sale(const Record& sale) = 0;
    // A message on the till's message line while the screen is live and no scan error shows.
    virtual void notice(const std::string& text, const std::string& color) = 0;
};

class Checkout {
  public:
    Checkout(AppContext& ctx, CheckoutHost& host) : ctx_(ctx), host_(host) {}

    void _checkout_with(const std::optional<std::string>& method);
    // Records the live sale as one sale of `shift` paid with `method` (cash when none).
    void _record_sale(const Record& shift, const std::optional<std::string>& method);
    // The live sale emptied (its lines, discount, customer, bonus and gift card).
    void empty_live_sale();

    std::string _pay_key() const;
    std::string _pay_key_label() const;
    struct PayMethod {
        std::string method, title, icon;
    };
    std::vector<PayMethod> _pos_pay_methods();
    // Marks `method` as the chosen one among the payment buttons.
    void _set_payment(const std::string& method);

    // ----- The sale's customer at payment (payment_customer.cpp) -----
    // Whether the till offers credit: on the store's word only.
    bool _pos_credit();
    // The credit context of the payment dialog for customer `cust`; none: no credit.
    std::optional<CreditContext> _credit_ctx(const Record& cust);
    // One bonus line per sale item (the items follow the cart's lines one to one).
    Records _bonus_lines(const Records& items);
    // The cart-level prompt that puts a bonus payment on the cart, or takes it off.
    void _toggle_bonus_payment();

    // The sums of the running checkout with the bonus payment `bonus`.
    CheckoutSums _checkout_sums(double bonus);
    Record _checkout_extra(const CheckoutSums& sums, const PaymentResult& paid);
    // The id the sale is written under: the same while the same goods, total and customer
    // are tried again (a store that failed to answer may have stored them, and is then
    // answered with that sale, whatever payment the repeat names), a new one otherwise.
    std::string _checkout_sale_id(const Record& sale_sig);

    std::string payment_var = cash_text();  // the stored word of the method chosen last
    bool _checkout_running = false;    // a checkout is under way (no second one starts)
    std::string _co_pending_sig, _co_pending_id;  // the sale last tried and its id

  private:
    // Reads what pays before the dialog: the deposits of the reservations on the cart's
    // lines and the balance of the gift card applied to the sale.
    void _checkout_begin();
    // The most bonus customer `c` may use on the running checkout, and the amount due with
    // bonus `b` (the payment dialog's bonus row asks them).
    double _b_max(const Record& c);
    double _b_recalc(double b);
    // The sequence's steps: its refusals, the payment (the dialog, or none needed when the
    // deposit and gift card pay it all), the sale written and what follows it.
    bool _checkout_refused(Record& shift);
    std::optional<PaymentResult> _checkout_payment(const CheckoutSums& sums,
                                                   const std::optional<std::string>& method);
    Record _checkout_write(const Record& shift, const CheckoutSums& sums, const PaymentResult& paid);
    void _checkout_notices(const CheckoutSums& sums, const Record& sale);
    // What follows a recorded sale: the cash drawer opens for a sale with a cash part
    // (while this computer's `cash_drawer` is "1"), then the receipt window shows the sale.
    void _after_sale_receipt(const Record& sale);

    AppContext& ctx_;
    CheckoutHost& host_;
    double _co_dep_all = 0.0;              // the running checkout's deposits
    double _co_gift_bal = 0.0;             // and the balance of its gift card
    Record _co_res_ids = Record::array();  // the reservations whose deposits count
};

}  // namespace varokan::app
