// Pictures of the discount dialog over the sale screen, in light and dark and in each
// layout, for the eye.
#include "tests/app/screens/pos/discounts_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class DiscountsPictures : public DiscountTest {
  protected:
    // The appearance mode is set by a free function, not on the window, so the dark mode left by
    // the last pass would carry over into whatever runs next.
    void TearDown() override {
        DiscountTest::TearDown();
        ui::set_appearance_mode("light");
    }
};

TEST_F(DiscountsPictures, TheDialogInLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->_invalidate_views();
        open_pos();
        // Both passes share one window, so the lines of the light pass would otherwise still be in
        // the cart for the dark one.
        window->cart.lines.clear();
        put_line(meat, 1).disc = discount_rule_of(Record{{"type", "amount"}, {"value", 2.5}});
        put_line(milk, 2);
        till()._refresh_cart();
        const std::string m = mode;

        till()._open_line_discount(meat);
        // Return is not pressed here, so the picture shows the typed value before it is applied.
        key_in("12,5");
        discount_picture("discounts_line_" + m);
        dd()->close();

        varokan::testing::set_user_field(*window, "role", "Kassir");
        till()._open_cart_discount();
        dd()->presets[2]->invoke();
        press_in_entry("Return");  // refused: the two-line limit text
        discount_picture("discounts_cart_refused_" + m);
        dd()->close();
        // The role is put back because the next pass opens the line discount on this same window.
        varokan::testing::set_user_field(*window, "role", "Admin");
    }
}

TEST_F(DiscountsPictures, TheAppliedDiscountInEachLayout) {
    for (const char* lay : {"col", "dock", "big"}) {
        set_layout(lay);
        window->_invalidate_views();
        open_pos();
        window->cart.lines.clear();
        put_line(tea, 3);
        // Milk at 2.35 less 0.35 leaves 2.00 and three teas at 3.90 make 11.70, so the lines come
        // to 13.70 before the cart discount.
        put_line(milk, 1).disc = discount_rule_of(Record{{"type", "amount"}, {"value", 0.35}});
        till()._refresh_cart();
        till()._open_cart_discount();
        dd()->presets[0]->invoke();
        // Here Return applies the preset, and the picture is of the till rather than the dialog.
        press_in_entry("Return");
        loop::wait(200);
        picture(std::string("discounts_applied_") + lay);
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
