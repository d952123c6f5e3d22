// Pictures of the order screen and its move dialog for a person to look at, at 100 % and
// 125 % scaling in the light and the dark look: a bill with sent, unsent and void lines, a
// note, a discount and a service charge. They check only that the screen fits the window.
#include <gtest/gtest.h>

#include <string>

#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

class OrderScreenPictures : public OrderScreenTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(OrderScreenPictures, BillAndMoveDialog) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");  // logical pixels: 1500×937 on the screen at 125 %
    window->_fo_enter();
    login(WAITER_PIN);
    bill_with(tables[2], {{{"name", "Kabab"}, {"price", 12.5}}});
    const std::string oid = bill_with(
        tables[0], {{{"name", "Toyuq plov"}, {"price", 8.5}, {"qty", 2}, {"sent", 1}},
                    {{"name", "Qutab (göyərti)"}, {"price", 1.5}, {"qty", 3}, {"note", "acılı"}},
                    {{"name", "Dolma"}, {"price", 7.0}, {"sent", 1}, {"void", 1}},
                    {{"name", "Çay dəsti"}, {"price", 6.0}}});
    sql("UPDATE rs_orders SET discount_pct = 10, service_pct = 5, guests = 4, "
        "note = 'pəncərə yanı' WHERE id = ?",
        {oid});
    open(oid);
    app::loop::wait(200);
    const std::string tail = GetParam().tail();
    app::loop::screenshot("fo_order" + tail);
    ui::Widget* pay = find(*fo().layer(), "Button", "Ödəniş");
    ASSERT_NE(pay, nullptr);
    EXPECT_LE(pay->root_y() + pay->height(), window->root_y() + window->height());
    EXPECT_LE(pay->root_x() + pay->width(), window->root_x() + window->width());
    screen()._fo_move();
    app::loop::wait(300);
    ASSERT_NE(screen().move_dialog(), nullptr);
    app::loop::screenshot("fo_order_move" + tail, screen().move_dialog()->path());
    screen().move_dialog()->destroy();
}

INSTANTIATE_TEST_SUITE_P(Looks, OrderScreenPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
