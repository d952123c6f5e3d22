// Pictures of the payment dialog for a person to look at, at 100 % and 125 % scaling in the
// light and the dark look: cash with its quick amounts and a shortfall, and a mixed
// payment with a refusal in the error line. They check that the dialog's keys fit it.
#include <gtest/gtest.h>

#include <string>

#include "tests/restaurant/front_office/payment_fixture.h"
#include "tests/restaurant/looks.h"

namespace varokan::restaurant {
namespace {

class PaymentPictures : public PaymentTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(PaymentPictures, CashAndMixed) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    const std::string oid = bill({{kabab, 2}, {cay, 3}});
    sql("UPDATE rs_orders SET discount_pct = 10, service_pct = 10 WHERE id = ?", {oid});
    fo::PaymentDialog& d = open_dialog(oid);
    type(d.given, "20");
    app::loop::wait(250);
    const std::string tail = GetParam().tail();
    app::loop::screenshot("fo_pay_cash" + tail, d.window()->path());
    ui::Toplevel* win = d.window();
    for (ui::Widget* key : {static_cast<ui::Widget*>(d.ok_btn), find(*win, "Button", "Ləğv"),
                            find(*win, "Button", "100")}) {
        ASSERT_NE(key, nullptr);
        EXPECT_LE(key->root_y() + key->height(), win->root_y() + win->height());
        EXPECT_LE(key->root_x() + key->width(), win->root_x() + win->width());
    }
    choose("Qarışıq");
    type(d.card_e, "10");
    d.err->configure(Record{{"text", "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır"}});
    app::loop::wait(150);
    app::loop::screenshot("fo_pay_mixed" + tail, d.window()->path());
    d.cancel();
}

INSTANTIATE_TEST_SUITE_P(Looks, PaymentPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
