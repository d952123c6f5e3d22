// The discount choice of a return without a receipt, clicked as the cashier does: the
// amount to pay back follows each choice from the returned goods, the line under the
// switch tells the full price and the discount, another percentage is asked for, and
// the chosen rule goes back with the answer.
#include "tests/app/screens/pos/payment_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Drives the discount switch d->dseg of a return whose request carries a pricing function. A
// choice becomes a rule, a record of type percent with its value or null for none; the function is
// asked with that rule, which the fixture notes in rules_asked, and the price it gives becomes the
// total, the big amount and the sum answered. Another percentage first goes through a prompt
// answered from dialogs->values. Keys go to the window itself, as a return has no amount entry.
class ReturnDiscount : public PaymentDialogTest {
  protected:
    std::string dinfo() { return text_of(d->dinfo); }
};

TEST_F(ReturnDiscount, TheChoiceStandsBetweenTheAmountAndTheMethods) {
    open_dialog(refund_with_discount(100));
    EXPECT_EQ(text_of(d->dl), "Satışda endirim olubsa seçin:");
    ASSERT_NE(d->dseg, nullptr);
    EXPECT_EQ(d->dseg->values(),
              (std::vector<std::string>{"Endirimsiz", "5%", "10%", "15%", "20%", "Başqa %"}));
    EXPECT_EQ(d->dseg->get(), "Endirimsiz");
    EXPECT_EQ(dinfo(), "");
    EXPECT_EQ(d->dinfo->cget("text_color").get<std::string>(), COLOR_AMBER);
    // Wider and taller than the 440x470 of a plain return, to make room for six choices and the
    // two lines around them.
    EXPECT_EQ(size(), "480x560");
    const auto order = packed(d->card);
    const auto at = [&](ui::Widget* w) { return std::find(order.begin(), order.end(), w->outer()) - order.begin(); };
    // Each +1 demands direct neighbours, so together the checks fix the whole run: amount,
    // question, switch, explanation, methods.
    EXPECT_EQ(at(d->big) + 1, at(d->dl));
    EXPECT_EQ(at(d->dl) + 1, at(d->dseg));
    EXPECT_EQ(at(d->dseg) + 1, at(d->dinfo));
    EXPECT_EQ(at(d->dinfo) + 1, at(d->seg));
    EXPECT_TRUE(rules_asked.empty());  // nothing priced until the cashier chooses
}

TEST_F(ReturnDiscount, TenPercentPaysBackNinetyAndGoesWithTheAnswer) {
    open_dialog(refund_with_discount(100));
    click(d->dseg, "10%");
    EXPECT_EQ(text_of(d->big), "90.00 ₼");
    EXPECT_EQ(dinfo(), "tam qiymət 100.00 ₼  −  endirim 10% (10.00 ₼)");
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(payment_method_text(d->answer()->method), "Nəğd");
    EXPECT_DOUBLE_EQ(d->answer()->cash, 90.0);
    // The rule itself is answered beside the 90.00 already reduced, so the caller can tell how the
    // sum came about.
    EXPECT_EQ(d->answer()->disc_rule, (Record{{"type", "percent"}, {"value", 10.0}}));
    EXPECT_FALSE(d->answer()->given);
    EXPECT_FALSE(d->answer()->bonus);
}

TEST_F(ReturnDiscount, SuccessiveChoicesNeverCompound) {
    open_dialog(refund_with_discount(100));
    click(d->dseg, "5%");
    // Taken from the full price, 20% of 100 gives 80.00; taken from the 95.00 that 5% had left, it
    // would give 76.00.
    click(d->dseg, "20%");
    EXPECT_EQ(text_of(d->big), "80.00 ₼");
    EXPECT_DOUBLE_EQ(d->total(), 80.0);
    ASSERT_EQ(rules_asked.size(), 2u);
    EXPECT_EQ(rules_asked[1], (Record{{"type", "percent"}, {"value", 20.0}}));
    click(d->dseg, "15%");
    click(d->dseg, "Endirimsiz");
    EXPECT_EQ(dinfo(), "");
    // Going back to no discount is priced as well, with a null rule, instead of restoring a
    // remembered total.
    EXPECT_TRUE(rules_asked.back().is_null());
    EXPECT_EQ(text_of(d->big), "100.00 ₼");
    // Changing the method after the discount must leave the total alone: the card gets the full
    // 100.00.
    press("k", d->win->path());
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(payment_method_text(d->answer()->method), "Kart");
    EXPECT_DOUBLE_EQ(d->answer()->card, 100.0);
    EXPECT_TRUE(d->answer()->disc_rule.is_null());
}

TEST_F(ReturnDiscount, AnotherPercentageIsAskedForAndAnythingUnfitMeansNone) {
    struct Case {
        std::optional<std::string> typed;
        std::optional<double> pct;
        std::string big, line;
    };
    // 12.5% of 80 is 10, so 70.00 is paid back, and 100% is still allowed. The rows without a
    // percentage must return to the full 80.00, not stay at the 72.00 of the 10% chosen before.
    const Case cases[] = {
        {"12,5", 12.5, "70.00 ₼", "tam qiymət 80.00 ₼  −  endirim 12.5% (10.00 ₼)"},
        {"12.5%", 12.5, "70.00 ₼", "tam qiymət 80.00 ₼  −  endirim 12.5% (10.00 ₼)"},
        {"100", 100.0, "0.00 ₼", "tam qiymət 80.00 ₼  −  endirim 100% (80.00 ₼)"},
        {"150", std::nullopt, "80.00 ₼", ""},
        {"-5", std::nullopt, "80.00 ₼", ""},
        {"0", std::nullopt, "80.00 ₼", ""},
        {"beş", std::nullopt, "80.00 ₼", ""},
        {"", std::nullopt, "80.00 ₼", ""},
        {std::nullopt, std::nullopt, "80.00 ₼", ""},  // the prompt cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancelled)"));
        open_dialog(refund_with_discount(80));
        click(d->dseg, "10%");  // a choice before, which an unfit answer takes away
        // The recorded prompts outlive a dialog, so they are cleared for each case; the count
        // below then belongs to this click alone.
        dialogs->prompts.clear();
        dialogs->values = {c.typed};
        click(d->dseg, "Başqa %");
        ASSERT_EQ(dialogs->prompts.size(), 1u);
        EXPECT_EQ(dialogs->prompts[0], "Endirim|Satışdakı endirim faizi (məs. 12.5):|");
        EXPECT_EQ(text_of(d->big), c.big);
        EXPECT_EQ(dinfo(), c.line);
        // After an unfit answer the switch jumps back to Endirimsiz, so it does not show a
        // percentage that was not applied.
        EXPECT_EQ(d->dseg->get(), c.pct ? "Başqa %" : "Endirimsiz");
        if (c.pct)
            EXPECT_EQ(d->disc_rule(), (Record{{"type", "percent"}, {"value", *c.pct}}));
        else
            EXPECT_TRUE(d->disc_rule().is_null());
        EXPECT_EQ(ui::grab_current(), d->win->path());  // taken back after the prompt
    }
}

TEST_F(ReturnDiscount, AReturnWithoutPricingOffersNoChoice) {
    // refund builds a request without the pricing function, and it is that function which makes
    // the switch appear.
    open_dialog(refund(100));
    EXPECT_EQ(d->dseg, nullptr);
    EXPECT_EQ(d->dl, nullptr);
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    EXPECT_TRUE(d->answer()->disc_rule.is_null());
    EXPECT_DOUBLE_EQ(d->answer()->cash, 100.0);
}

}  // namespace
}  // namespace varokan::app::pos_test
