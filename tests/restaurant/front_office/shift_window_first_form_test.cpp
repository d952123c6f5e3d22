// The shift window in its first form: open with the counted opening cash, close with the
// counted cash, through the question dialog.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

using FoShiftWindow = FoTest;

TEST_F(FoShiftWindow, ACashierClosesTheOpenShiftWithTheCountedCash) {
    enter_as(CASHIER_PIN);
    open_shift(CASHIER_PIN, 20);
    // The answers are laid out before the call, because the dialog asks its questions while
    // `_fo_shift_dialog` runs.
    answer_questions({"135.50"});
    fo()._fo_shift_dialog();
    ASSERT_EQ(asked.size(), 1u) << "the cashier at the terminal is asked no PIN";
    EXPECT_EQ(asked[0].title, "Kassa növbəsi");
    // Null from `rs_fo_shift` means that no shift is open.
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_EQ(scalar("SELECT counted_cash FROM shifts WHERE status != 'open'").get<double>(),
              135.5);
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FoShiftWindow, ARefusedOrCancelledCountChangesNothing) {
    enter_as(MANAGER_PIN);
    // No shift is open here, so the amount asked for is the opening cash. A text that is no number
    // brings a warning and opens nothing.
    answer_questions({"çox"});
    fo()._fo_shift_dialog();
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Kassa növbəsi|", 0), 0u)
        << dialogs().messages[0];

    dialogs().messages.clear();
    // A completed opening or closing leads to "floor". Starting from "pin" makes it visible that a
    // cancelled question leaves the view alone.
    fo()._fo_view = "pin";
    answer_questions({std::nullopt});
    fo()._fo_shift_dialog();
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(fo()._fo_view, "pin") << "nothing done, no new floor";
}

TEST_F(FoShiftWindow, AWaiterWithoutACashiersPinOpensNothing) {
    enter_as(WAITER_PIN);
    // The one answer is the PIN of another waiter. It is refused, so the question for the amount
    // never comes and `asked` stays at one.
    answer_questions({WAITER2_PIN});
    fo()._fo_shift_dialog();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Kassa növbəsi|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});
}

}  // namespace
}  // namespace varokan::restaurant
