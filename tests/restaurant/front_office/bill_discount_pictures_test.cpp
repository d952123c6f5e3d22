// Pictures of the discount question over the order screen for a person to look at, at
// 100 % and 125 % scaling in the light and the dark look, and then of the totals with the
// discount. They check only that the question's buttons fit inside it.
#include <gtest/gtest.h>

#include <string>

#include "tests/restaurant/front_office/order_work_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/button.h"

namespace varokan::restaurant {
namespace {

class BillDiscountPictures : public OrderWorkTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(BillDiscountPictures, QuestionAndTotals) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    window->_fo_enter();
    login(CASHIER_PIN);
    const std::string oid = open_order();
    line(plov, 2);
    line(kabab, 1);
    sql("UPDATE rs_orders SET discount_pct = 12.5 WHERE id = ?", {oid});
    redraw();
    const std::string tail = GetParam().tail();
    on_question = [&] {
        app::loop::wait(300);
        const ZidezizaDev::RsAskDialog d = window->_rs_ask_dlg;
        app::loop::screenshot("fo_discount_ask" + tail, d.win->path());
        for (const std::string text : {"0", "20", "Təsdiqlə", "Ləğv"}) {
            ui::Widget* b = find(*d.win, "Button", text);
            ASSERT_NE(b, nullptr) << text;
            EXPECT_LE(b->root_x() + b->width(), d.win->root_x() + d.win->width()) << text;
            EXPECT_LE(b->root_y() + b->height(), d.win->root_y() + d.win->height()) << text;
        }
    };
    answer({"15"});
    fo()._fo_discount();
    app::loop::settle();
    EXPECT_EQ(asked(), Texts{"Endirim|Bütün hesaba endirim, %|12.5"});
    app::loop::wait(200);
    app::loop::screenshot("fo_discount_totals" + tail);
}

INSTANTIATE_TEST_SUITE_P(Looks, BillDiscountPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
