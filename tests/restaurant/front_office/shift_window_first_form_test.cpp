// The shift window in its first form (open with the counted opening cash, close with the
// counted cash, through the question dialog) and today's paid bills.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

using FoShiftWindow = FoTest;

// The dialog window open over the main window, or null.
ui::Toplevel* open_dialog(ZidezizaDev& w) {
    for (const auto& child : w.children())
        if (auto* top = dynamic_cast<ui::Toplevel*>(child.get()); top && top->exists()) return top;
    return nullptr;
}

TEST_F(FoShiftWindow, ACashierClosesTheOpenShiftWithTheCountedCash) {
    enter_as(CASHIER_PIN);
    open_shift(CASHIER_PIN, 20);
    answer_questions({"135.50"});
    fo()._fo_shift_dialog();
    ASSERT_EQ(asked.size(), 1u) << "the cashier at the terminal is asked no PIN";
    EXPECT_EQ(asked[0].title, "Kassa növbəsi");
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_EQ(scalar("SELECT counted_cash FROM shifts WHERE status != 'open'").get<double>(),
              135.5);
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(FoShiftWindow, ARefusedOrCancelledCountChangesNothing) {
    enter_as(MANAGER_PIN);
    answer_questions({"çox"});
    fo()._fo_shift_dialog();
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Kassa növbəsi|", 0), 0u)
        << dialogs().messages[0];

    dialogs().messages.clear();
    fo()._fo_view = "pin";
    answer_questions({std::nullopt});
    fo()._fo_shift_dialog();
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(fo()._fo_view, "pin") << "nothing done, no new floor";
}

TEST_F(FoShiftWindow, AWaiterWithoutACashiersPinOpensNothing) {
    enter_as(WAITER_PIN);
    answer_questions({WAITER2_PIN});
    fo()._fo_shift_dialog();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Kassa növbəsi|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});
}

TEST_F(FoShiftWindow, TodaysPaidBillsAreListedNewestFirst) {
    enter_as(CASHIER_PIN);
    fo()._fo_paid_dialog();
    app::loop::settle();
    ui::Toplevel* dlg = open_dialog(*window);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(app::contains(label_texts(*dlg), "Bu gün ödənmiş hesab yoxdur."));
    press(*dlg, "Bağla");
    EXPECT_EQ(open_dialog(*window), nullptr);

    const std::string today = iso_date(now());
    sql("INSERT INTO rs_orders (id, number, table_name, status, opened_at, closed_at, total) "
        "VALUES ('p1', 7, 'Masa 2', 'paid', ?, ?, 25), ('p2', 8, 'Masa [1] $x', 'paid', ?, ?, "
        "1234.5)",
        {today + "T12:00:00", today + "T00:10:00", today + "T12:00:00", today + "T00:20:00"});
    fo()._fo_paid_dialog();
    app::loop::settle();
    dlg = open_dialog(*window);
    ASSERT_NE(dlg, nullptr);
    const Texts labels = label_texts(*dlg);
    const Texts expected = {"Bu gün ödənmiş hesablar",
                            "№8  ·  Masa [1] $x  ·  00:20  ·  1,234.50 ₼",
                            "№7  ·  Masa 2  ·  00:10  ·  25.00 ₼"};
    EXPECT_EQ(labels, expected);
}

}  // namespace
}  // namespace varokan::restaurant
