// A category rule saved in its dialog while the sale screen is up: the next line of that
// category gets the new discount without the sale screen being built again.
#include <gtest/gtest.h>

#include "app/screens/product_groups/category_rule_dialog.h"
#include "app/screens/products/product_windows.h"
#include "store/pricing.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"

namespace varokan::app::pos_test {
namespace {

using CategoryRuleTill = PosTest;

TEST_F(CategoryRuleTill, TheNextLineGetsTheNewDiscountAtOnce) {
    db().set_discount_eligible(Record::array({milk}), true);
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    scan("4760001000028");
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_EQ(fmt_money(line_net(to_record(window->cart.lines[0]))), fmt_money(2.35));

    product_windows().category_rule("Süd");
    loop::wait(CategoryRuleDialog::GRAB_MS + 30);
    CategoryRuleDialog* d = open_category_rule_dialog(*window);
    ASSERT_NE(d, nullptr);
    d->disc->insert("0", "20");
    d->save_button->invoke();
    loop::settle();
    ASSERT_EQ(open_category_rule_dialog(*window), nullptr);

    window->cart.lines.clear();
    scan("4760001000028");
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_EQ(fmt_money(line_net(to_record(window->cart.lines[0]))), fmt_money(1.88));
}

}  // namespace
}  // namespace varokan::app::pos_test
