// The shop's logo as the login panel and the settings show it: shrunk to its box, never
// enlarged, and nothing at all for a missing or unreadable setting.
#include <gd.h>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "store/digest.h"
#include "tests/app/window_fixture.h"
#include "tests/gd_pictures.h"

namespace varokan::app {
namespace {

// A black PNG.
std::string png_of(int w, int h) { return varokan::testing::one_colour_png(w, h, gdTrueColor(0, 0, 0)); }

using ShopLogo = testing::WindowFixture<MainWindow>;

TEST_F(ShopLogo, FitsItsBoxAndNeverFails) {
    open_own_store();
    EXPECT_TRUE(window->bars()._shop_logo().empty());  // no setting
    struct Case {
        std::string stored;
        int box, w, h;  // 0 × 0: no picture
    } cases[] = {
        {"", 160, 0, 0},
        {"%%% not base64 %%%", 160, 0, 0},
        {base64_encode("just some text"), 160, 0, 0},
        {base64_encode(png_of(1000, 500)), 160, 160, 80},
        {base64_encode(png_of(100, 50)), 160, 100, 50},
        {base64_encode(png_of(1, 3000)), 160, 1, 160},
        {base64_encode(png_of(400, 400)), 170, 170, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 20));
        window->shop_store()->set_meta("shop_logo", c.stored);
        const ui::ThemedImage logo = window->bars()._shop_logo(c.box);
        EXPECT_EQ(logo.width(), c.w);
        EXPECT_EQ(logo.height(), c.h);
    }
}

}  // namespace
}  // namespace varokan::app
