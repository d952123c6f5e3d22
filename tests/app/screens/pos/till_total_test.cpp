// The classic sale screen's total beside the sale button on the smallest screen a shop may
// have (1366 x 768): every amount, four digits and more included, is shown whole, every
// digit and the ₼ sign in sight, left of the button.
#include "store/money.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/label.h"

namespace varokan::app::pos_test {
namespace {

class TillTotalFit : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        set_layout("");
        open_pos();
    }
    // The cart holding one line of `price`, the screen laid out after it.
    void cart_of(double price) {
        const std::string pid = varokan::testing::add_product_with(
            db(), Record{{"name", "Televizor " + fmt_money(price)}, {"price", price}, {"category", "Texnika"}},
            Record{{"stock", 5}});
        db().reload_products();
        window->cart.lines.clear();
        till()._add_to_cart(pid);
        till()._refresh_cart();
        loop::wait(150);
    }
    ui::Label* total() { return dynamic_cast<ui::Label*>(page()->cart_total_label); }
    double font_size() { return ui::font_spec(total()->cget("font")).size; }
};

TEST_F(TillTotalFit, EveryDigitAndTheSignStayLeftOfTheSaleButton) {
    ASSERT_TRUE(till()._pos_cart_c);
    // The larger the amount, the smaller its size, never above the full 44 points; a small
    // amount after a large one is shown large again.
    double last_size = 44;
    for (const double price : {12.5, 1234.56, 9876.54, 98765.43, 123456.78, 1234567.89, 0.8}) {
        cart_of(price);
        const std::string what = fmt_money(price);
        ASSERT_NE(total(), nullptr);
        EXPECT_EQ(text_of(total()), what);
        // What the label asks for fits its half of the row and ends before the button.
        const ui::Widget* row = page()->_cart_total_frame;
        EXPECT_LE(total()->req_width(), row->width() / 2) << what;
        EXPECT_LE(total()->root_x() + total()->req_width(), page()->checkout_btn->root_x()) << what;
        EXPECT_GE(total()->width(), total()->req_width()) << what;
        if (price > 1) EXPECT_LE(font_size(), last_size) << what;
        last_size = font_size();
    }
    EXPECT_GT(last_size, 30) << "0.80 after the largest amount";
}

class TillTotalPictures : public TillTotalFit {};

TEST_F(TillTotalPictures, AFourDigitTotalBesideTheSaleButton) {
    cart_of(1234.56);
    EXPECT_EQ(text_of(total()), fmt_money(1234.56));
    picture("pos_total_1234_56");
    cart_of(123456.78);
    picture("pos_total_123456_78");
}

}  // namespace
}  // namespace varokan::app::pos_test
