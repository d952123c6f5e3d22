// The restaurant window opens the same supplier payments window, in its own colours.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/suppliers/supplier_payments_window.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/label.h"

namespace varokan::restaurant {
namespace {

using RsSupplierPaymentsTest = RsWindowTest;

// Takes one payment from the store to the supplier payments window and checks its row, its footer
// total and the palette shared by the constants and the table's tags.
TEST_F(RsSupplierPaymentsTest, TheWindowListsPaymentsInTheRestaurantLook) {
    sign_in("Admin");
    const Record made = window->shop_store()->add_supplier("Ət Evi", "", "", "");
    const std::string sid = text_of(made[0]);
    // The returned id doubles as the row's key in the table, so the same value finds the payment
    // below.
    const std::string pid = text_of(window->shop_store()->add_supplier_payment(
        sid, 45.5, "Kart", "", "", "", nullptr, nullptr, false));
    app::_supplier_payments_window(*window, sid);
    app::loop::settle();
    auto w = app::SupplierPaymentsWindow::open_now();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tree->items(), Texts{pid});
    EXPECT_EQ(w->tree->values(pid)[1], "45.50 ₼");
    EXPECT_EQ(app::COLOR_RED, "#C4553F");
    // Asks the table itself for the tag's colour, which would show a tag configured before the
    // restaurant palette replaced the constant.
    EXPECT_EQ(w->tree->call("tag", {"configure", "big", "-foreground"}), app::COLOR_RED);
    EXPECT_EQ(text_of(w->footer->cget("text")), "1 ödəniş, cəmi 45.50 ₼");
    app::loop::screenshot("rs_supplier_payments_window", "");
    w->close();
    app::loop::settle();
}

}  // namespace
}  // namespace varokan::restaurant
