// The payment dialog over this till: the window, its look and dialogs, the signed-in
// user's rights, the till's customer picker, the sale's customer, the store's customer
// records and the window's timers, as the dialog asks for them.
#include <exception>

#include "app/app_context.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

class TillPaymentHost final : public PaymentHost {
  public:
    explicit TillPaymentHost(SaleTill& till) : till_(till) {}
    ui::RootWindow& main_window() override { return till_.host().till_window(); }
    Look& look() override { return till_.ctx().look(); }
    Dialogs& dialogs() override { return till_.ctx().dialogs(); }
    bool is_admin() override { return till_.ctx()._is_admin(); }
    void pick_customer(const std::string& heading, std::function<void(const Record&)> on_pick,
                       std::function<void()> on_close) override {
        till_._open_customer_dialog(std::move(on_pick), heading, std::move(on_close));
    }
    Record sale_customer() override { return till_.cart_customer; }
    void set_sale_customer(const Record& customer) override {
        till_.cart_customer = customer;
        // The customer is the sale's now; a cart that cannot be redrawn at this moment
        // catches up with its next redraw.
        try {
            till_._refresh_cart();
        } catch (const std::exception&) {
        }
    }
    Record fetch_customer(const Record& id) override {
        try {
            Record c = till_.store().get_customer(id);
            return c.is_object() ? c : Record();
        } catch (const std::exception&) {
            return Record();
        }
    }
    void schedule(const std::string& job, int ms, std::function<void()> fn) override {
        till_.host().schedule(job, ms, std::move(fn));
    }
    void refocus_till() override { till_._refocus_pos(); }

  private:
    SaleTill& till_;
};

}  // namespace

std::optional<PaymentResult> SaleTill::_pay_dialog(const PaymentRequest& request) {
    // Kept with the till: a customer picked in the dialog may call back after it closed.
    if (!_pay_host) _pay_host = std::make_unique<TillPaymentHost>(*this);
    return run_payment_dialog(*_pay_host, request);
}

}  // namespace varokan::app
