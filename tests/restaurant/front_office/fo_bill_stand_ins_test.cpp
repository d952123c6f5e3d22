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
