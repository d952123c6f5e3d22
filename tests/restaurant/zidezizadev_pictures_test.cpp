// Pictures of the restaurant window for a person to look at: the reports page with its
// sub-bar, sections, figures and buttons, the open user menu, the top bar before and after
// the light/dark switch, at 100 % and 125 % scaling in the light and the dark look, and the
// curtain and launch card. They check nothing beyond what is drawn fitting the window.
#include <gtest/gtest.h>

#include "app/look/restaurant_palette.h"
#include "app/screens/login/app_entry.h"
#include "splash/splash.h"
#include "tests/restaurant/looks.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::restaurant {
namespace {

class RsWindowPictures : public RsWindowTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(RsWindowPictures, ReportsPageAndUserMenu) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    // A screen that is scaled is a larger screen: the same logical size at each scaling
    // (the window's geometry is given in logical pixels).
    window->geometry("1200x750+0+0");
    window->settings["business_name"] = "Çinar";
    sign_in("Admin", "rep_sales");
    RsPage page = window->_page("Satış hesabatı", "Bu gün · 12 hesab");
    RsWidgets w = window->widgets();
    w._accent_btn(page.actions, "Excel", [] {})->pack(Record{{"side", "right"}});
    w._ghost_btn(page.actions, "Yenilə", [] {})->pack(Record{{"side", "right"}, {"padx", 8}});
    ui::Widget* figures = w._section(page.page, "Bu gün", "Ödənmiş hesablar üzrə.");
    w._stat(figures, "1 250.00 ₼", "Satış")
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 40})}});
    w._stat(figures, "12", "Hesab", SAGE)->pack(Record{{"side", "left"}});
    ui::Widget* form = w._section(page.page, "Axtarış");
    w._label(form, "Yeməyin adı")->pack(Record{{"anchor", "w"}});
    w._entry(form, "Plov", 320)->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});
    window->_toggle_menu();
    app::loop::wait(150);
    const std::string name = std::string("restoran_window_") + GetParam().mode + "_" +
                             std::to_string(static_cast<int>(GetParam().scaling * 100));
    app::loop::screenshot(name);
    EXPECT_LE(window->sidebar->root_x() + window->sidebar->width(),
              window->root_x() + window->width());
}

TEST_P(RsWindowPictures, FirstRunFormAndLoginPanel) {
    window->set_scaling(GetParam().scaling);
    window->_set_meta("ui_theme", GetParam().mode);
    window->show_setup();
    app::loop::wait(150);
    const std::string tail = GetParam().tail();
    app::loop::screenshot("restoran_setup" + tail);
    window->shop_store()->save_settings(Record{{"business_name", "Çinar"}, {"business_address", "Şəki"}});
    window->settings = window->shop_store()->get_settings();
    window->show_login_panel();
    app::loop::wait(300);
    app::loop::screenshot("restoran_login" + tail);
    EXPECT_NE(window->login_frame, nullptr);
}

// The top bar alone, on a window of 1280 logical pixels: brand, every tab of an
// administrator, the window buttons of full screen, the user chip and "Front office".
TEST_P(RsWindowPictures, TopBar) {
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1280x720+0+0");
    window->settings["business_name"] = "Çinar";
    window->full_screen = true;
    sign_in("Admin", "users");
    app::loop::wait(100);
    const std::string name = std::string("restoran_topbar_") + GetParam().mode + "_" +
                             std::to_string(static_cast<int>(GetParam().scaling * 100));
    app::loop::screenshot(name);
    ui::Widget* fo = find(*window->sidebar, "Button", "Front office");
    ASSERT_NE(fo, nullptr);
    EXPECT_LE(fo->root_x() + fo->width(), window->root_x() + window->width());
    // The last tab ends before the window buttons begin.
    ui::Widget* last = ui::find_widget(*window, window->_nav_tabs.back().button);
    ui::Widget* theme = find(*window->sidebar, "Button", "—");
    ASSERT_NE(theme, nullptr);
    EXPECT_LT(last->root_x() + last->width(), theme->root_x());
}

// The top bar after the light/dark switch from the other look: the picture of the look
// switched to, on a window of the till's 1200 logical pixels.
TEST_P(RsWindowPictures, TopBarAfterTheSwitch) {
    ui::set_appearance_mode(GetParam().mode == std::string("dark") ? "light" : "dark");
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    window->settings["business_name"] = "Çinar";
    sign_in("Admin", "rep_sales");
    app::loop::wait(100);
    window->_toggle_theme();
    app::loop::wait(150);
    ASSERT_EQ(ui::appearance_mode(), GetParam().mode);
    app::loop::screenshot("restoran_topbar_switched" + GetParam().tail());
}

// The curtain after the login and the launch card, which take the restaurant's colours
// whatever look the user chose.
TEST_F(RsWindowTest, CurtainAndLaunchCardPictures) {
    splash::Splash* curtain = window->app_entry()._curtain_open("Xoş gəldiniz, Aysel…");
    ASSERT_NE(curtain, nullptr);
    curtain->step(0.55);
    ui::Tk::get().call({"raise", curtain->win()});  // above the window, as the login raises it
    app::loop::wait(300);
    app::loop::screenshot("restoran_curtain", curtain->win());
    curtain->close(false);
    splash::Splash card("", "restoran", "", "Proqram açılır…", false,
                        app::restaurant::splash_palette("restoran"));
    card.step(0.55);
    for (int i = 0; i < 60; ++i) card._tick();
    app::loop::screenshot("restoran_launch_card", card.win());
    EXPECT_TRUE(card.alive());
}

INSTANTIATE_TEST_SUITE_P(Looks, RsWindowPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
