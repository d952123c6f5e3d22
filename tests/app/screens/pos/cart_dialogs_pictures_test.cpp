// Pictures of the cart's line dialogs and tools row, in light and dark, for the eye.
#include "tests/app/screens/pos/line_dialog_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Puts known goods in the cart, opens a line dialog or the tools row, and saves a picture for each
// appearance mode. The tests themselves compare nothing. Each pass sets the mode and invalidates
// the views before open_pos(), then refills the cart, so that nothing from the light pass is left
// in the dark one.
class CartDialogsPictures : public LineDialogTest {
  protected:
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        cheese = add_product_with(db(), Record{{"name", "Pendir Şəki"}, {"price", 12.4}, {"unit", "kq"},
                                              {"cost", 9.1}, {"wholesale_price", 11.0}},
                                  Record{{"stock", 7.5}});
        juice = add_product_with(db(), Record{{"name", "Şirə Alma 1 L"}, {"price", 2.75}, {"box_qty", 12},
                                             {"box_price", 30}},
                                 Record{{"stock", 60}});
    }
    void TearDown() override {
        LineDialogTest::TearDown();
        // The mode is set through a free function and not on the window, so it would carry over
        // into later tests if it stayed dark.
        ui::set_appearance_mode("light");
    }
    std::string cheese, juice;
};

TEST_F(CartDialogsPictures, EachDialogInLightAndDark) {
    store().set_meta("pos_price_edit", "1");
    store().set_meta("pos_show_cost", "1");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->_invalidate_views();
        open_pos();
        window->cart.lines.clear();
        put_line(cheese, 1.25);
        put_line(juice, 2);
        till()._ws_flags.reset();
        till()._refresh_cart();
        const std::string m = mode;

        till()._qty_dialog(0);
        type("1,5x");
        press("Return");  // the red hint
        dialog_picture("cartdialogs_qty_" + m);
        till()._line_dialog_close();

        till()._price_dialog(0);
        dialog_picture("cartdialogs_price_" + m);
        till()._line_dialog_close();

        till()._box_unit_dialog(1);
        type("2");
        press("F2");
        dialog_picture("cartdialogs_box_" + m);
        till()._line_dialog_close();
    }
}

TEST_F(CartDialogsPictures, TheToolsRowAndTheCustomerLabel) {
    store().set_meta("pos_cart_tools", "1");
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    store().reserve_create(milk, 1, "Aynur", "", 0.0, "Nəğd", "2099-12-31");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // Must be one of the names saved by save_sellers() above.
        till()._pos_seller_last = "Leyla Həsənova";
        window->_invalidate_views();
        set_layout("");
        open_pos();
        window->cart.lines.clear();
        put_line(milk, 2);
        till().cart_customer = Record{{"id", "x"}, {"name", "Nar Topdan MMC"}, {"bonus", 12.5}, {"wholesale", 1}};
        till()._refresh_cart();
        loop::wait(150);
        picture(std::string("cartdialogs_tools_row_") + mode);
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
