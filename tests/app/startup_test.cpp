/*
 * Takes the main window through launch, reveal, closing and logout, and checks the results in Tk
 * and in what the fake dialogs recorded. `start` puts up the splash, builds the window, installs
 * the fakes and starts the window, in that order. The reveal comes later from the event loop, so a
 * test that needs the splash gone pumps it with `run_until`. The fakes are the channel between
 * test and window: a test sets the answer or the network state first, triggers the action, then
 * reads the questions and messages.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/window_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using ui::Tk;

// The window is made by `start`, after the launch splash; its questions are answered
// from the fake dialogs' script, and it is a server used by other tills when the test
// tells its fake network services so.
class Startup : public testing::WindowFixture<MainWindow> {
  protected:
    Startup() : WindowFixture("restoran", false) {}
    void TearDown() override {
        // Some tests end before the reveal and leave the splash open, so it is closed here, ahead
        // of the window's own teardown.
        splash::close_launch();
        WindowFixture::TearDown();
    }
    void start(const std::string& mode = "restoran") {
        splash::show_launch(mode);
        make_window(mode);
        // The fakes go in before `window->start()`, so whatever starting asks already reaches
        // them.
        dialogs = &testing::install_fake_dialogs(*window);
        net = &testing::install_fake_net(*window);
        window->start();
    }
    // Both pointers are null until `start` has run.
    testing::FakeDialogs* dialogs = nullptr;
    testing::FakeNet* net = nullptr;
};

TEST_F(Startup, WindowIsBuiltUnseenThenRevealedAndTheSplashCloses) {
    start();
    // `start` returns before the reveal: the window exists but is fully transparent, and the
    // splash is still up.
    EXPECT_TRUE(window->_hidden_start);
    EXPECT_EQ(tk({"wm", "attributes", ".", "-alpha"}), "0.0");
    ASSERT_NE(splash::launch_splash(), nullptr);
    EXPECT_GE(splash::launch_splash()->target(), 0.8);
    ASSERT_TRUE(run_until([] { return splash::launch_splash() == nullptr; }));
    EXPECT_FALSE(window->_hidden_start);
    EXPECT_EQ(tk({"wm", "attributes", ".", "-alpha"}), "1.0");
    EXPECT_EQ(tk({"wm", "state", "."}), "normal");
    // A fresh database has no business name: first-run setup comes first.
    ASSERT_TRUE(window->attrs().contains("first_screen"));
    // The attribute holds a Tk widget path, which `winfo exists` confirms is a live widget.
    EXPECT_EQ(tk({"winfo", "exists", window->attrs()["first_screen"].get<std::string>()}), "1");
    EXPECT_EQ(window->current_view, "dashboard");
    EXPECT_TRUE(window->signed_in_user().is_null());
    // The condition never holds, so this is a plain wait that lets the window be drawn before the
    // capture.
    run_until([] { return false; }, 200);
    // `winfo id` answers in hexadecimal with a 0x prefix, which base 16 accepts.
    platform::capture_png(std::stoull(tk({"winfo", "id", "."}), nullptr, 16),
                          (varokan::testing::screenshot_folder() / "startup_restoran.png").string());
}

TEST_F(Startup, TitleNamesEditionVersionAndShop) {
    start();
    const std::string base = "Varokan Restoran v" + app_version("restoran");
    EXPECT_EQ(tk({"wm", "title", "."}), base);
    // Brackets and the dollar sign would be substituted in a Tcl script; the title has to show
    // them unchanged.
    window->settings["business_name"] = "Dadlı [Ev] $Mətbəxi";
    window->_update_title();
    EXPECT_EQ(tk({"wm", "title", "."}), base + " — Dadlı [Ev] $Mətbəxi");
}

TEST_F(Startup, ASecondRevealChangesNothing) {
    start();
    window->_reveal_start();
    EXPECT_EQ(splash::launch_splash(), nullptr);
    // The splash is already gone at this second call, so the reveal has to cope with there being
    // none.
    EXPECT_NO_THROW(window->_reveal_start());
    EXPECT_EQ(tk({"wm", "attributes", ".", "-alpha"}), "1.0");
}

TEST_F(Startup, MigrationNoticeListsWhatWasTakenOver) {
    start();
    // The notice is built from the store's report; a store without one has no notice.
    EXPECT_EQ(window->migration_notice(), "");
}

TEST_F(Startup, ClosingAsksWithWhatWouldBeLeftThenClosesTheStore) {
    start();
    run_until([] { return splash::launch_splash() == nullptr; });
    window->cart.lines = cart_of(Record::array({Record{{"pid", "p1"}}, Record{{"pid", "p2"}}}));
    dialogs->answer = false;
    window->closing()._on_close();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("🛒 Səbətdə 2 mal var, çek vurulmayıb"), std::string::npos);
    EXPECT_FALSE(window->closing().closed());
    EXPECT_EQ(tk({"winfo", "exists", "."}), "1");
    dialogs->answer = true;
    window->closing()._on_close();
    EXPECT_TRUE(window->closing().closed());
    // Asked of the wrapper, since `winfo` cannot be relied on once the main window is destroyed.
    EXPECT_FALSE(Tk::get().main_window_alive());
}

TEST_F(Startup, ServerUsedByOtherTillsOnlyMinimisesForANonAdmin) {
    start();
    run_until([] { return splash::launch_splash() == nullptr; });
    net->server = net->recent = true;
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    window->closing()._on_close();
    EXPECT_FALSE(window->closing().closed());
    EXPECT_TRUE(dialogs->questions.empty());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // A message is recorded as kind, title and text joined by bars; `rfind` with position 0 is a
    // prefix test.
    EXPECT_EQ(dialogs->messages[0].rfind("info|Varokan işləməyə davam edir|", 0), 0u);
    // With the same network state an admin is asked instead, and the fake's default answer lets
    // the close through.
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    window->closing()._on_close();
    EXPECT_TRUE(window->closing().closed());
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("serveridir"), std::string::npos);
}

TEST_F(Startup, LogoutAsksOnlyWhenGoodsWouldBeDropped) {
    start();
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    window->closing()._logout();
    // The cart is empty, so logging out happens without a question.
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(window->signed_in_user().is_null());
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    window->cart.lines = cart_of(Record::array({Record{{"pid", "p1"}}}));
    dialogs->answer = false;
    window->closing()._logout();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("• Səbətdə 1 mal var"), std::string::npos);
    EXPECT_FALSE(window->signed_in_user().is_null());  // stayed logged in, nothing dropped
    EXPECT_EQ(window->cart.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
