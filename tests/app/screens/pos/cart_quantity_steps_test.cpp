// The quantity steps of a cart line and the cart-delete permission they ask before a line
// is lowered or removed.
#include "tests/app/screens/pos/cart_fixture.h"

namespace varokan::app::pos_test {
namespace {

using CartSteps = CartTest;

// Steps and removes cart lines through _update_cart_qty and _remove_from_cart, then reads back the
// line, the prompts, the message line and the audit rows. dialogs->values holds what the cashier
// will type, an empty optional being a cancelled prompt, and has to be filled before the call that
// asks. The code is asked of a cashier, not of an admin, and not before one is set, which is why
// the prompt tests begin with cashier_with_code. Tests without that call lower lines with no code
// in the way.
TEST_F(CartSteps, WhoMayLowerWithoutACode) {
    struct Case {
        const char* who;
        bool code_set;
        const char* cartdel_qty;  // null: not stored
        double from, step;
        bool asks;
    };
    // With cartdel_qty "0" a cashier goes from 3 to 2 freely, but from 1 to 0 the line would leave
    // the cart, and that still asks. The null row asks just as "1" does, and a step up asks
    // nothing.
    const Case cases[] = {
        {"admin", true, nullptr, 3, -1, false},   {"cashier", false, nullptr, 3, -1, false},
        {"cashier", true, nullptr, 3, -1, true},  {"cashier", true, "1", 3, -1, true},
        {"cashier", true, "0", 3, -1, false},     {"cashier", true, "0", 1, -1, true},
        {"cashier", true, nullptr, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + (c.code_set ? " code" : "") + " cartdel_qty " +
                     (c.cartdel_qty ? c.cartdel_qty : "-") + " from " + std::to_string(c.from));
        store().set_pos_code("cartdel", c.code_set ? "4321" : "");
        store().set_meta("cartdel_qty", c.cartdel_qty ? c.cartdel_qty : "");
        varokan::testing::set_user_field(*window, "role", c.who == std::string("admin") ? "Admin" : "Kassir");
        window->cart.lines.clear();
        ASSERT_TRUE(till()._add_to_cart(plov, c.from));
        dialogs->prompts.clear();
        // Assigned anew for each case, so an answer left over from a case that asked nothing
        // cannot pile up. The code is ready even where no prompt is expected; the prompt count
        // tells the cases apart.
        dialogs->values = {"4321"};
        till()._update_cart_qty(plov, c.step);
        EXPECT_EQ(dialogs->prompts.size(), c.asks ? 1u : 0u);
        const double now = c.from + c.step;
        if (now > 0)
            EXPECT_DOUBLE_EQ(qty(plov), now);
        else
            EXPECT_TRUE(window->cart.empty());
    }
    // The audit rows add up over the whole loop: three cases ask and get the right code, the other
    // four write no such row.
    EXPECT_EQ(audit_rows("Səbətdən silmə (kodla)").size(), 3u);
    EXPECT_TRUE(audit_rows("Səbətdən silmə kodu səhv").empty());
}

TEST_F(CartSteps, TheCodePromptAndItsAnswers) {
    cashier_with_code();
    ASSERT_TRUE(till()._add_to_cart(plov, 3));
    // The same words serve the prompt and, with the cashier's name added, the details of the audit
    // row.
    const std::string what = "Azalt: Çörək  3 → 2";
    const std::string prompt =
        "Səbətdən silmə|" + what + "\n\nAdmin kodunu yazın və ya Admin kartını oxudun:|";

    // Cancelled: nothing changes, nothing is written or shown, the focus comes back.
    window->scheduled.clear();
    // Emptied, like the schedule, so that what is found after the step comes from the cancelled
    // prompt alone.
    clear_flash();
    dialogs->values = {std::nullopt};
    till()._update_cart_qty(plov, -1);
    EXPECT_EQ(dialogs->prompts, std::vector<std::string>{prompt});
    EXPECT_DOUBLE_EQ(qty(plov), 3);
    EXPECT_EQ(flash(), "");
    EXPECT_EQ(window->times_scheduled("_refocus_pos"), 1);
    EXPECT_TRUE(audit_rows("Səbətdən silmə kodu səhv").empty());

    // A wrong code: one audit row, the red message, the line as it was.
    dialogs->values = {"1111"};
    till()._update_cart_qty(plov, -1);
    EXPECT_DOUBLE_EQ(qty(plov), 3);
    EXPECT_EQ(flash(), "✗ Kod səhvdir — silinmədi");
    const Records wrong = audit_rows("Səbətdən silmə kodu səhv");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0]["details"], what + " • kassir1");

    // The right code: the step is made and the journal says so.
    dialogs->values = {" 4321 "};
    // The blanks typed around the code do not spoil it.
    till()._update_cart_qty(plov, -1);
    EXPECT_DOUBLE_EQ(qty(plov), 2);
    const Records right = audit_rows("Səbətdən silmə (kodla)");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0]["details"], what + " • kassir1");
    // Each code is good for one change.
    dialogs->values = {std::nullopt};
    till()._update_cart_qty(plov, -1);
    EXPECT_DOUBLE_EQ(qty(plov), 2);
}

TEST_F(CartSteps, AStepBelowZeroTakesTheLineOut) {
    cashier_with_code();
    const std::string rice = good("Düyü", 2.4, 10, {{"weighed", 1}, {"unit", "kq"}});
    ASSERT_TRUE(till()._add_to_cart(rice, 0.4));
    ASSERT_TRUE(till()._add_to_cart(milk));
    dialogs->values = {"4321"};
    // 0.4 − 1 would be −0.6; the target is held at 0, in the prompt's "0.4 → 0" as well as in the
    // cart, where the line goes and the milk stays.
    till()._update_cart_qty(rice, -1);
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_NE(dialogs->prompts[0].find("Azalt: Düyü  0.4 → 0\n"), std::string::npos);
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_TRUE(line(rice).is_null());
}

TEST_F(CartSteps, TheStockTestOfAStep) {
    const std::string su = good("Su", 0.6, 2);
    ASSERT_TRUE(till()._add_to_cart(su, 2));
    till()._update_cart_qty(su, 1);
    EXPECT_EQ(flash(), "✗ Stokda bu qədər yoxdur");
    EXPECT_DOUBLE_EQ(qty(su), 2);

    // Stock sold elsewhere: the line stands above what is left, and a lower quantity
    // still above it is refused as well.
    window->cart.lines[0].quantity = 5;
    // The refusal of the step up left the same text here; without clearing it the next check would
    // pass even if the step down said nothing.
    clear_flash();
    till()._update_cart_qty(su, -1);
    EXPECT_EQ(flash(), "✗ Stokda bu qədər yoxdur");
    EXPECT_DOUBLE_EQ(qty(su), 5);

    // The setting is obeyed from the next step on, without a rebuild: 5 goes to 6 with a stock of
    // 2.
    store().set_meta("allow_negative_stock", "1");
    till()._update_cart_qty(su, 1);
    EXPECT_DOUBLE_EQ(qty(su), 6);
}

TEST_F(CartSteps, AStepOfAnotherProductOnlyTidiesTheCart) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    ASSERT_TRUE(till()._add_to_cart(milk));
    window->cart.lines[1].quantity = 0;
    // The id matches no line, so no quantity moves, but the call still drops the milk that was set
    // to 0 by hand.
    till()._update_cart_qty("no-such-product", 1);
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_DOUBLE_EQ(qty(plov), 1);
}

TEST_F(CartSteps, RemovingALineAsksWithItsNameAndQuantity) {
    cashier_with_code();
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    ASSERT_TRUE(till()._add_to_cart(milk));
    dialogs->values = {std::nullopt};
    till()._remove_from_cart(plov);
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests how the prompt begins.
    EXPECT_EQ(dialogs->prompts[0].rfind("Səbətdən silmə|Sil: Çörək × 2\n\n", 0), 0u);
    EXPECT_EQ(window->cart.size(), 2u);
    dialogs->values = {"4321"};
    till()._remove_from_cart(plov);
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_TRUE(line(plov).is_null());
    EXPECT_EQ(audit_rows("Səbətdən silmə (kodla)")[0]["details"], "Sil: Çörək × 2 • kassir1");
}

TEST_F(CartSteps, ABoxLineStepsByWholeBoxes) {
    const std::string su = good("Su", 1.0, 30, {{"box_qty", 6}});
    ASSERT_TRUE(till()._add_to_cart(su, "box"));
    // quantity counts pieces and mk_box counts boxes: with 6 in a box, one step up goes from 6 to
    // 12 pieces. Two steps down then go through 6 to 0, and the line leaves.
    till()._update_cart_qty(su, 1);
    EXPECT_EQ(line(su)["mk_box"], Record(2));
    EXPECT_DOUBLE_EQ(qty(su), 12);
    till()._update_cart_qty(su, -1);
    till()._update_cart_qty(su, -1);
    EXPECT_TRUE(line(su).is_null());
}

}  // namespace
}  // namespace varokan::app::pos_test
