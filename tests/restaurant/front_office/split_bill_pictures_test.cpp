// Pictures of the split-bill dialog for a person to look at, at 100 % and 125 % scaling in
// the light and the dark look: a bill of five lines (one with a note, one by weight) with a
// part chosen and a refusal in the error line. They check that the row keys and the
// dialog's buttons fit it.
#include <gtest/gtest.h>

#include <string>

#include "restaurant/front_office/split_dialog.h"
#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

class SplitPictures : public OrderScreenTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(SplitPictures, APartChosen) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    const std::string oid = bill_with(
        tables[0],
        {{{"name", "Plov"}, {"price", 8.5}, {"qty", 2.0}, {"sent", 1}},
         {{"name", "Tikə kabab"}, {"price", 12.0}, {"sent", 1}},
         {{"name", "Çay"}, {"price", 2.0}, {"qty", 3.0}, {"sent", 1}},
         {{"name", "Ayran"}, {"price", 1.5}, {"qty", 1.0}, {"note", "soyuq olsun"}, {"sent", 1}},
         {{"name", "Pendir"}, {"price", 14.0}, {"qty", 0.35}, {"sent", 1}}});
    sql("UPDATE rs_orders SET discount_pct = 10, service_pct = 10 WHERE id = ?", {oid});
    open(oid);
    press(*fo().layer(), "Böl");
    ASSERT_NE(fo().split_dialog(), nullptr);
    fo::SplitDialog& d = *fo().split_dialog();
    ASSERT_NE(d.window(), nullptr);
    d.rows.at(text_of(d.live().at(0)["id"])).plus->invoke();
    d.rows.at(text_of(d.live().at(2)["id"])).all->invoke();
    d.rows.at(text_of(d.live().at(4)["id"])).all->invoke();
    d.err->configure(Record{{"text", "Hamısı seçilib — bölmək lazım deyil, hesabı tam ödəyin"}});
    app::loop::wait(250);
    app::loop::screenshot("fo_split" + GetParam().tail(), d.window()->path());
    ui::Toplevel* win = d.window();
    for (const auto& [id, row] : d.rows)
        for (ui::Widget* key :
             {static_cast<ui::Widget*>(row.minus), static_cast<ui::Widget*>(row.plus),
              static_cast<ui::Widget*>(row.all)})
            EXPECT_LE(key->root_x() + key->width(), win->root_x() + win->width());
    for (ui::Widget* key : {static_cast<ui::Widget*>(d.pay_btn), find(*win, "Button", "Ləğv")}) {
        ASSERT_NE(key, nullptr);
        EXPECT_LE(key->root_y() + key->height(), win->root_y() + win->height());
        EXPECT_LE(key->root_x() + key->width(), win->root_x() + win->width());
    }
    win->destroy();
}

INSTANTIATE_TEST_SUITE_P(Looks, SplitPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
