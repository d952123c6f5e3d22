// Pictures of the payment dialog in light and dark: a cash sale with change, a sale with
// credit and bonus on credit over the limit, a mixed payment and a return with its
// discount row.
#include "tests/app/screens/pos/payment_dialog_fixture.h"

#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class PaymentDialogPictures : public PaymentDialogTest {
  protected:
    void TearDown() override {
        PaymentDialogTest::TearDown();
        ui::set_appearance_mode("light");
    }
};

TEST_F(PaymentDialogPictures, SalesAndReturnsLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        const std::string m = mode;
        open_dialog(sale(25.40));
        type("30");
        dialog_picture("payment_cash_" + m);

        PaymentRequest r = sale_on_credit(50, customer_credit(180, 200));
        BonusContext b;
        b.recalc = [](double bonus) { return 50 - bonus; };
        b.max_fn = [](const Record&) { return 0.0; };
        r.bonus = b;
        r.initial = "Nisyə";
        open_dialog(r);
        dialog_picture("payment_credit_over_limit_" + m);

        PaymentRequest none = sale_on_credit(80, CreditContext{});
        none.initial = "Nisyə";
        open_dialog(none);
        dialog_picture("payment_credit_no_customer_" + m);

        PaymentRequest mixed = sale(100);
        mixed.initial = "Qarışıq";
        open_dialog(mixed);
        type("40");
        dialog_picture("payment_mixed_" + m);

        open_dialog(refund_with_discount(100));
        click(d->dseg, "10%");
        dialog_picture("payment_return_discount_" + m);
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
