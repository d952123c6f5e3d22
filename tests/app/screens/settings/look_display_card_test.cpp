// The customer display's card on the settings window's look page: there in the editions of
// the retail sale screen, reading this computer's settings file; and a picture of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "app/screens/customer_display/display_card.h"
#include "app/screens/settings/look/look_page.h"
#include "app/screens/settings/settings_screen.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

// Starts the main window in the edition named by the test parameter and reaches the look page the
// way a user does, through the settings screen. SetUp opens the store and swaps in fake dialogs
// before the layout is rebuilt, and open_look then navigates and waits for the window to settle.
// One suite checks the card's texts and menu value in two editions; the derived one takes a
// picture.
class LookDisplayCard : public testing::ShellFixture<MainWindow>,
                        public ::testing::WithParamInterface<const char*> {
  protected:
    LookDisplayCard() : ShellFixture("1400x1000", GetParam()) {}
    void SetUp() override {
        ShellFixture::SetUp();
        open_own_store();
        testing::install_fake_dialogs(*window);
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        window->_build_layout();
        loop::settle();
    }
    LookPage* open_look() {
        window->_navigate("settings");
        loop::settle();
        auto* s = dynamic_cast<SettingsScreen*>(window->current_screen());
        // Null tells the caller that the settings screen did not come up; the tests assert on the
        // result before they use it.
        if (!s) return nullptr;
        s->_set_open("look");
        loop::settle();
        return dynamic_cast<LookPage*>(s->page());
    }
};

TEST_P(LookDisplayCard, TheRetailEditionsHaveTheCard) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // page opens.
    std::ofstream(dir.path() / "musteri_ekrani.json")
        << R"({"on": true, "where": "left", "secs": 15})";
    LookPage* p = open_look();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->display_card(), nullptr);
    EXPECT_EQ(p->display_card()->where_menu->get(), "Soldakı monitor");
    const std::vector<std::string> texts = testing::texts_under(window->content);
    // Counted rather than searched for, so a card built twice fails too.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "🖥  Müştəri ekranı"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Aç / yoxla"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LookDisplayCard, ::testing::Values("market", "aptek"));

// A class of its own gives the picture its own list of editions, here just one.
class LookDisplayCardPictures : public LookDisplayCard {};

TEST_P(LookDisplayCardPictures, TheCardAtTheFootOfThePage) {
    LookPage* p = open_look();
    ASSERT_NE(p, nullptr);
    p->body->scroll_to(1.0);
    loop::run_for(400);
    loop::screenshot("look_page_customer_display_card", ".");
}

INSTANTIATE_TEST_SUITE_P(Market, LookDisplayCardPictures, ::testing::Values("market"));

}  // namespace
}  // namespace varokan::app
