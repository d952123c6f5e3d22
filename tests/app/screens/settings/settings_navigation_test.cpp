// The settings window as navigation shows it in the shell: it opens again on the page
// opened last after the user went elsewhere, and after a logout the fiscal page is locked
// again, so the next showing opens the business page without asking for a password.
#include <gtest/gtest.h>

#include <string>

#include "app/lifecycle/closing.h"
#include "app/main_window.h"
#include "app/screens/settings/settings_screen.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

class SettingsNavigation : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    SettingsNavigation() : ShellFixture("1360x860") {}
    void SetUp() override {
        ShellFixture::SetUp();
        static const ServiceSecret lock = make_fiscal_lock("Nka-7");
        set_fiscal_lock(lock);
        open_own_store();
        window->shop_store()->set_meta("fiscal_menu", "1");
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        window->_build_layout();
        loop::settle();
    }
    void TearDown() override {
        set_fiscal_lock({});
        ShellFixture::TearDown();
    }
    SettingsScreen& settings() {
        window->_navigate("settings");
        loop::settle();
        auto* screen = dynamic_cast<SettingsScreen*>(window->current_screen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(SettingsNavigation, TheWindowComesBackOnItsLastPageAndTheFiscalPageLocksAtLogout) {
    EXPECT_EQ(settings().current(), "biz");
    settings()._set_open("pform");
    window->_navigate("dashboard");
    loop::settle();
    SettingsScreen& back = settings();
    EXPECT_EQ(back.current(), "pform");
    EXPECT_NE(back.page(), nullptr);
    EXPECT_EQ(window->pages()._nav_ms.count("set:pform"), 1u);

    dialogs->values.push_back(std::string("Nka-7"));
    back._set_open("fiscal");
    ASSERT_EQ(back.current(), "fiscal");
    window->_navigate("dashboard");
    dialogs->prompts.clear();
    EXPECT_EQ(settings().current(), "fiscal");  // unlocked in this session: no question
    EXPECT_TRUE(dialogs->prompts.empty());

    window->closing()._logout();
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    window->_build_layout();
    loop::settle();
    SettingsScreen& next = settings();
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(next.current(), "biz");
    EXPECT_NE(next.page(), nullptr);
    dialogs->values.push_back(std::nullopt);
    next._set_open("fiscal");
    EXPECT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(next.current(), "biz");
}

}  // namespace
}  // namespace varokan::app
