// The line and cart discounts of the till: what the openers hand the dialog, the apply
// steps that keep a rule or put the old one back, the role limit with the stored limits,
// and the rule texts the cart shows.
#include "app/screens/pos/cart_lines.h"
#include "tests/app/screens/pos/discounts_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Drives the till's discounts from the openers through the dialog to the rule stored on a line or
// on the cart. Rules are written here as records, turned into the cart's own form by
// discount_rule_of() and read back with to_record() or line_rule() for comparison. Tests with a
// limit sign in a role first, since the dialog shows that user's limit and an apply is measured
// against it. The last tests call the limit and rule functions directly, without a dialog.
Record rule(const char* type, double value) { return {{"type", type}, {"value", value}}; }

// On a subtotal of 100.00, 1.00 off the line leaves 99.00, and 10 % of that is 9.90. Together they
// make 10.90, whichever of the two rules was set first.
const char* const KASSIR_10_9 =
    "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 10.9% edir. Admindən kömək istəyin.";

class CartDiscounts : public DiscountTest {
  protected:
    // With nothing stored in disc_limits this role may give 10 %. Tests that do not call this run
    // as a user whose dialog says "limitsiz".
    void kassir() {
        window->set_signed_in_user(Record{{"username", "kassir1"},
                                         {"role", "Kassir"},
                                         {"role_name", "Kassir"},
                                         {"full_name", "Nigar Kassir"}});
    }
};

TEST_F(CartDiscounts, LineDialogOpensOnTheLinesValueAndAppliesToTheFirstLineOfTheProduct) {
    put_line(milk, 1);
    put_line(coffee, 0.5);
    put_line(coffee, 2);  // two lines of one product: the first one is meant
    till()._open_line_discount(coffee);
    ASSERT_NE(dd(), nullptr);
    EXPECT_EQ(text_of(dd()->heading), "Sətir endirimi — Qəhvə");
    EXPECT_EQ(text_of(dd()->info),
              "Məbləğ: 2.00 ₼   •   Limitiniz: limitsiz");  // 1.995 rounded half up
    EXPECT_EQ(text_of(dd()->left), "Ləğv et");
    // The mode is left alone, so the value is taken as a percent: half of 2.00 is the 1.00
    // expected below.
    key_in("50");
    press_in_entry("Return");
    EXPECT_EQ(dd(), nullptr);
    EXPECT_EQ(line_rule(1), rule("percent", 50));
    EXPECT_TRUE(line_rule(2).is_null());
    EXPECT_EQ(till()._cart_totals().line_discount, 1.0);
    EXPECT_EQ(text_of(page()->cart_discount_label), "−1.00 ₼");

    till()._open_line_discount(coffee);  // opens again on the rule it has now
    EXPECT_EQ(dd()->entry->get(), "50");
    EXPECT_EQ(text_of(dd()->left), "Endirimi sil");
    dd()->left->invoke();
    loop::settle();
    EXPECT_TRUE(line_rule(1).is_null());
    EXPECT_EQ(text_of(page()->cart_discount_label), "—");
}

// An empty cart is answered with a message on the page. For a product that is not in the cart,
// only the absence of a dialog is checked.
TEST_F(CartDiscounts, NothingOpensWithoutTheLineOrTheCart) {
    till()._open_cart_discount();
    EXPECT_EQ(dd(), nullptr);
    EXPECT_EQ(text_of(page()->scan_msg), "Səbət boşdur");
    EXPECT_EQ(page()->scan_msg->cget("text_color"), Record(COLOR_AMBER));
    put_line(milk, 1);
    till()._open_line_discount(tea);
    EXPECT_EQ(dd(), nullptr);
}

TEST_F(CartDiscounts, CartDialogTakesItsBaseAfterTheLineDiscounts) {
    // 10.00 off the line of 100.00 leaves a base of 90.00, so 10 % is 9.00 and the total 81.00.
    // The page label adds both discounts, 19.00, but the percent beside it is the cart rule's
    // alone.
    put_line(meat, 1).disc = discount_rule_of(rule("amount", 10));
    till()._open_cart_discount();
    ASSERT_NE(dd(), nullptr);
    EXPECT_EQ(text_of(dd()->heading), "Səbət endirimi");
    EXPECT_EQ(text_of(dd()->info), "Məbləğ: 90.00 ₼   •   Limitiniz: limitsiz");
    key_in("10");
    EXPECT_EQ(preview(), "Endirim: −9.00 ₼   →   81.00 ₼");
    press_in_entry("Return");
    EXPECT_EQ(to_record(window->cart.discount), rule("percent", 10));
    EXPECT_EQ(till()._cart_totals().total, 81.0);
    EXPECT_EQ(text_of(page()->cart_discount_label), "−19.00 ₼  (10%)");
}

TEST_F(CartDiscounts, ARuleOverTheLimitIsRefusedAndTheOldOneStays) {
    kassir();
    put_line(meat, 1);
    window->cart.discount = discount_rule_of(rule("percent", 10));
    till()._refresh_cart();
    // 10 % on the cart and 1.00 on the line make 10.9 % of the subtotal.
    till()._open_line_discount(meat);
    // The line dialog's base is the line's own amount; the 10 % already on the cart does not lower
    // it.
    EXPECT_EQ(text_of(dd()->info), "Məbləğ: 100.00 ₼   •   Limitiniz: 10%");
    dd()->mode->set("Məbləğ (₼)");
    key_in("1");
    press_in_entry("Return");
    // A refused rule leaves the dialog open with the error, so the user can type another value.
    ASSERT_NE(dd(), nullptr);
    EXPECT_EQ(error(), KASSIR_10_9);
    // The record may lack "disc" or hold it as null; both mean that the line has no discount.
    EXPECT_FALSE(to_record(window->cart.lines[0]).contains("disc") && !to_record(window->cart.lines[0])["disc"].is_null());
    EXPECT_EQ(to_record(window->cart.discount), rule("percent", 10));
    dd()->close();

    // The cart discount in its turn is refused for the line discount in force.
    window->cart.discount.reset();
    window->cart.lines[0].disc = discount_rule_of(rule("amount", 1));
    till()._open_cart_discount();
    key_in("10");
    press_in_entry("Return");
    ASSERT_NE(dd(), nullptr);
    EXPECT_EQ(error(), KASSIR_10_9);
    EXPECT_TRUE(!window->cart.discount);
    // 9 % of the remaining 99.00 is 8.91, and with the 1.00 on the line that makes 9.91 %, within
    // the limit. The same dialog is still open and takes the new value.
    key_in("9");
    press_in_entry("Return");
    EXPECT_EQ(dd(), nullptr);
    EXPECT_EQ(to_record(window->cart.discount), rule("percent", 9));
}

// Taking the line's 5 % away still leaves 8 % on the cart, over the lowered limit of 5 %. The
// apply step tests the whole sale as it would then stand, so even a smaller discount can be
// refused, and the old rule is put back.
TEST_F(CartDiscounts, RemovingIsMeasuredTooButTheRemoveButtonAlwaysCloses) {
    put_line(meat, 1).disc = discount_rule_of(rule("percent", 5));
    put_line(milk, 1);
    window->cart.discount = discount_rule_of(rule("percent", 8));
    kassir();
    store().set_meta("disc_limits", R"({"Kassir": 5})");  // lowered while the sale was open
    till()._open_line_discount(meat);
    // An empty value asks for the rule to be removed, as the button does, but after a refusal this
    // way the dialog stays open.
    type_value("");
    press_in_entry("Return");
    ASSERT_NE(dd(), nullptr);
    EXPECT_NE(error().find("5%-dir."), std::string::npos) << error();
    EXPECT_EQ(line_rule(0), rule("percent", 5));
    dd()->left->invoke();  // "Endirimi sil": refused as well, and the dialog closes
    loop::settle();
    EXPECT_EQ(dd(), nullptr);
    EXPECT_EQ(line_rule(0), rule("percent", 5));
}

TEST_F(CartDiscounts, TheLineLeftTheCartWhileTheDialogWasOpen) {
    put_line(milk, 1);
    put_line(tea, 1);
    till()._open_line_discount(tea);
    // Index 1 is the tea the dialog was opened for. Applying then finds no such line: the dialog
    // closes and the milk must not get the rule in its place.
    window->cart.lines.erase(window->cart.lines.begin() + 1);
    key_in("10");
    press_in_entry("Return");
    EXPECT_EQ(dd(), nullptr);
    EXPECT_EQ(window->cart.size(), 1u);
    EXPECT_TRUE(line_rule(0).is_null());
}

TEST_F(CartDiscounts, RoleLimitsFromTheStoredText) {
    struct Case {
        std::string stored, role;
        double limit;
    };
    // Admin stays at 100 whatever is stored. For the other roles a stored number is held between 0
    // and 100, and text that reads as a number counts too. An unusable value, a list or broken
    // JSON falls back to the role's default. A role without a default gets 0, even when a limit is
    // stored under its name, as "Baş kassir" shows.
    const Case cases[] = {
        {"", "Admin", 100},
        {"", "Operator", 20},
        {"", "Kassir", 10},
        {"", "Super", 0},
        {"", "Anbar", 0},
        {R"({"Admin": 5})", "Admin", 100},
        {R"({"Kassir": 150})", "Kassir", 100},
        {R"({"Kassir": -5})", "Kassir", 0},
        {R"({"Kassir": "abc"})", "Kassir", 10},
        {R"({"Kassir": "12.5"})", "Kassir", 12.5},
        {R"({"Baş kassir": 50, "Operator": 30})", "Operator", 30},
        {R"({"Baş kassir": 50})", "Baş kassir", 0},
        {R"([15, 25])", "Kassir", 10},
        {"{broken", "Operator", 20},
    };
    for (const Case& c : cases) {
        store().set_meta("disc_limits", c.stored);
        EXPECT_DOUBLE_EQ(till()._disc_limit(c.role), c.limit) << c.stored << " " << c.role;
    }
    // Without a role asked for, the signed-in user's; read afresh at every call.
    store().set_meta("disc_limits", R"({"Kassir": 7.5})");
    kassir();
    EXPECT_DOUBLE_EQ(till()._disc_limit(), 7.5);
    store().set_meta("disc_limits", "");
    EXPECT_DOUBLE_EQ(till()._disc_limit(), 10);
}

TEST_F(CartDiscounts, LimitTestOfTheSale) {
    kassir();
    put_line(meat, 1);
    struct Case {
        Record line_rule, cart_rule;
        // Empty when the sale is within the limit, otherwise the full text shown to the user.
        std::optional<std::string> error;
    };
    Record promo = rule("percent", 60);
    promo["promo"] = true;
    // The meat line makes the subtotal 100.00, so amounts read as percents. Exactly 10 % passes,
    // while 10.01 is refused although its message rounds to 10.0 %: the test must use the
    // unrounded share. In the last case 26 % of the 40.00 left after the promo is 10.40.
    const Case cases[] = {
        {nullptr, nullptr, std::nullopt},
        {rule("amount", 10), nullptr, std::nullopt},
        {rule("amount", 10.01), nullptr,
         "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 10.0% edir. Admindən kömək "
         "istəyin."},
        {promo, nullptr, std::nullopt},  // automatic discounts do not count
        {promo, rule("percent", 25),
         std::nullopt},  // 25 % of the 40.00 left is 10 % of the subtotal
        {promo, rule("percent", 26),
         "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 10.4% edir. Admindən kömək "
         "istəyin."},
    };
    for (const Case& c : cases) {
        // Both rules are set anew in each pass, and a null record clears the one left by the case
        // before.
        window->cart.lines[0].disc = discount_rule_of(c.line_rule);
        window->cart.discount = discount_rule_of(c.cart_rule);
        EXPECT_EQ(till()._discount_limit_error(), c.error)
            << c.line_rule.dump() << " " << c.cart_rule.dump();
    }
    window->cart.lines.clear();
    window->cart.discount = discount_rule_of(rule("percent", 50));
    EXPECT_EQ(till()._discount_limit_error(), std::nullopt);  // an empty cart gives nothing away
}

// Percents keep up to six significant digits and drop trailing zeros; amounts have two decimals
// and a comma between thousands. A rule marked both "promo" and "cat" is named as a category
// discount. The free function and the till's static one must agree.
TEST(CartRuleText, TextOfARule) {
    struct Case {
        Record rule;
        std::string text;
    };
    Record cat = rule("percent", 10);
    cat["promo"] = true;
    cat["cat"] = true;
    Record promo = rule("percent", 10);
    promo["promo"] = true;
    const Case cases[] = {
        {nullptr, ""},
        {Record::object(), ""},
        {rule("percent", 7.5), "7.5%"},
        {rule("percent", 10), "10%"},
        {rule("percent", 33.333333), "33.3333%"},
        {rule("amount", 3), "3.00 ₼"},
        {rule("amount", 1234.5), "1,234.50 ₼"},
        {rule("amont", 3), "3.00 ₼"},  // a misspelt type is an amount
        {cat, "10% kateqoriya"},
        {promo, "10% aksiya"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule_text(c.rule), c.text) << c.rule.dump();
        EXPECT_EQ(SaleTill::_rule_text(c.rule), c.text) << c.rule.dump();
    }
}

// A discount never exceeds its base, so 50.00 off 20.00 gives 20.00, and a zero or negative base
// gives nothing.
TEST(CartRuleText, DiscountOfARule) {
    EXPECT_EQ(SaleTill::_calc_discount(rule("percent", 100), 12.34), 12.34);
    EXPECT_EQ(SaleTill::_calc_discount(rule("amount", 50), 20), 20.0);
    EXPECT_EQ(SaleTill::_calc_discount(rule("percent", 10), 0), 0.0);
    EXPECT_EQ(SaleTill::_calc_discount(rule("amount", 5), -5), 0.0);
    EXPECT_EQ(SaleTill::_calc_discount(nullptr, 10), 0.0);
    // Half a unit at 3.99 is 1.995, rounded to 2.00, and 50 % of it is 1.00, the same sum as in
    // the first dialog test.
    const Record line = {
        {"product", {{"price", 3.99}}}, {"quantity", 0.5}, {"disc", rule("percent", 50)}};
    EXPECT_EQ(SaleTill::_line_discount(line), 1.0);
}

}  // namespace
}  // namespace varokan::app::pos_test
