// Entering the program after a login: what is written, the greeting on the curtain, the
// appearance and first screen for the user, and a failing build that still lets go.
#include "app/screens/login/app_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/main_window.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/user_record.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using ui::Tk;

// Logins are run through AppEntry::_enter_app in a window with a local store, and their traces are
// read back: journal rows, stored settings, the curtain, the appearance and the current view.
// TestWindow notes some calls instead of carrying them out, and can make the layout build throw
// BuildFailed, a type of its own so that no other error passes for it. Enter makes a new window
// for each test and leaves it at the login panel, the state from which an entry starts. Tests with
// several logins go back to that panel between them.
struct BuildFailed : std::runtime_error {
    BuildFailed() : std::runtime_error("qurulmadı") {}
};

// The home page and the password change are only noted, so neither opens and a test can check how
// often each was asked for.
class TestWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    // Throws before any of the real layout is built, in the middle of _enter_app.
    void _build_layout() override {
        if (fail_build) throw BuildFailed();
        MainWindow::_build_layout();
    }
    void _show_home() override { screens.push_back("home-tiles"); }
    void _change_own_password(bool forced) override { forced_changes.push_back(forced); }
    std::vector<std::string> screens;
    std::vector<bool> forced_changes;
    bool fail_build = false;
};

// `text` when the canvas of `curtain` shows it, else "".
std::string shown_on(const splash::Splash& curtain, const std::string& text) {
    // The type is asked first because only text items have a -text option; Tk reports an error
    // when another kind of item is asked for it.
    for (const std::string& item :
         ui::split_list(Tk::get().call({curtain.canvas(), "find", "all"})))
        if (Tk::get().call({curtain.canvas(), "type", item}) == "text" &&
            Tk::get().call({curtain.canvas(), "itemcget", item, "-text"}) == text)
            return text;
    return "";
}

// The full name comes second here but last in user_record, so the arguments are passed on in
// another order.
Record user(const std::string& username, const std::string& full_name, const std::string& role,
            const std::string& role_name) {
    return varokan::testing::user_record(username, role, role_name, full_name);
}

class Enter : public ::testing::Test {
  protected:
    // The data directory is set before make_window opens the local store.
    void SetUp() override {
        testing::init_store_module(true);
        set_data_dir(dir.path().string());
        make_window();
    }
    // The window goes before Tk is shut down, since its widgets belong to that interpreter. The
    // appearance is set back because the login panel leaves it dark and it does not belong to the
    // window.
    void TearDown() override {
        window.reset();
        ui::set_appearance_mode("light");
        Tk::shutdown();
    }
    // The explicit reset matters on a repeated call: assigning alone would construct the new
    // window while the old one still existed.
    void make_window() {
        window.reset();
        window = std::make_unique<TestWindow>("market");
        testing::install_fake_dialogs(*window);  // every question answered yes
        window->geometry("1100x700+0+0");
        window->replace_store(window->open_local_store("market"));
        window->show_login_panel();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Keeps handling Tk events until the time is up. The curtain fades by timers, which would
    // stand still during a plain sleep.
    void wait(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) Tk::get().update();
    }
    // Declared before window, so it is destroyed after it.
    testing::TempDir dir;
    std::unique_ptr<TestWindow> window;
};

TEST_F(Enter, TheLoginIsJournaledRememberedAndGreeted) {
    // The cases share one store and depend on their order: the service login expects "kassa7",
    // left by the case before it. The journal takes the role name, as in "Mühasib" for the role
    // Operator, and falls back to the role when that is empty. The greeting uses the first word of
    // the full name, so "  Mühasib   Xanım " gives "Mühasib", or the username when the full name
    // is empty.
    struct Case {
        Record user;
        std::string audit, last_username, curtain;
    } cases[] = {
        {user("admin1", "Administrator Bir", "Admin", "Admin"), "Admin", "admin1",
         "Xoş gəldiniz, Administrator…"},
        {user("m1", "  Mühasib   Xanım ", "Operator", "Mühasib"), "Mühasib", "m1",
         "Xoş gəldiniz, Mühasib…"},
        {user("kassa7", "", "Kassir", ""), "Kassir", "kassa7", "Xoş gəldiniz, kassa7…"},
        // The service login leaves no name behind and is not greeted by name.
        {user("SV", "Servis", "Super", ""), "Super", "kassa7", "Açılır…"},
    };
    AppEntry& entry = window->app_entry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.dump());
        // The earlier curtain's window path is kept to prove below that this login opened one of
        // its own.
        const std::string before = entry._curtains.empty() ? "" : entry._curtains.back()->win();
        entry._enter_app(c.user);
        EXPECT_EQ(testing::audit_details(db(), "Sistemə giriş").back(), c.audit);
        // Each case has its own username, so a count of 1 also shows that the login was not
        // journaled twice.
        EXPECT_EQ(
            testing::count_rows(db(), "audit_log WHERE action = 'Sistemə giriş' AND username = ?",
                                {c.user["username"].get<std::string>()}),
            1);
        EXPECT_EQ(text_of(db().get_meta("last_username", "")), c.last_username);
        // A new curtain, still fading, with the greeting it opened with.
        ASSERT_FALSE(entry._curtains.empty());
        EXPECT_NE(entry._curtains.back()->win(), before);
        EXPECT_TRUE(entry._curtains.back()->alive());
        EXPECT_EQ(AppEntry::curtain_greeting(c.user), c.curtain);
        // The entry is over as soon as _enter_app returns, though its curtain is still fading and
        // is held in _curtains.
        EXPECT_FALSE(entry._entering);
        EXPECT_EQ(entry._curtain, nullptr);
        window->show_login_panel();
    }
    // A full name of blanks alone gives no name, even though a username is there; only the empty
    // one above falls back to it.
    EXPECT_EQ(AppEntry::greeting_name(Record{{"username", "x"}, {"full_name", "   "}}), "");
    // The curtain shows the text it is opened with.
    splash::Splash* curtain = entry._curtain_open("Xoş gəldiniz, Administrator…");
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(shown_on(*curtain, "Xoş gəldiniz, Administrator…"), "Xoş gəldiniz, Administrator…");
    curtain->close(false);
}

TEST_F(Enter, TheCurtainLiftsAfterTheFirstScreenStands) {
    window->app_entry()._enter_app(user("kassir1", "Kassir Bir", "Kassir", "Kassir"));
    ASSERT_FALSE(window->app_entry()._curtains.empty());
    // A shared pointer of its own lets the test question the curtain after AppEntry has let go of
    // it.
    std::shared_ptr<splash::Splash> curtain = window->app_entry()._curtains.back();
    EXPECT_TRUE(curtain->alive());  // still there: it fades out 250 ms later
    EXPECT_EQ(window->current_view, "pos");
    // Long enough for the 250 ms delay and the fade that follows.
    wait(1500);
    EXPECT_FALSE(curtain->alive());
    // Asks Tk as well, so that the window itself is gone and not only marked as closed.
    EXPECT_EQ(Tk::get().call({"winfo", "exists", curtain->win()}), "0");
}

TEST_F(Enter, AFailingBuildStillReleasesTheLoginAndTheCurtain) {
    window->fail_build = true;
    Record u = user("admin1", "Administrator", "Admin", "Admin");
    // With this mark a successful entry asks for a new password, so the empty list after the
    // failure means something. The same record is used for the second login, which must ask
    // exactly once.
    u["must_change"] = true;
    // The error reaches the caller; the entry only clears its own state on the way out.
    EXPECT_THROW(window->app_entry()._enter_app(u), BuildFailed);
    EXPECT_FALSE(window->app_entry()._entering);
    EXPECT_EQ(window->app_entry()._curtain, nullptr);
    std::shared_ptr<splash::Splash> curtain = window->app_entry()._curtains.back();
    wait(1500);
    EXPECT_FALSE(curtain->alive());
    EXPECT_TRUE(window->forced_changes.empty());  // a failed entry asks for no password
    // The next login is not blocked.
    window->fail_build = false;
    window->app_entry()._enter_app(u);
    wait(400);
    EXPECT_EQ(window->forced_changes, std::vector<bool>{true});
}

TEST_F(Enter, AppearanceAndFirstScreenFollowTheComputerAndTheUser) {
    // A stored "light" is followed, while a missing setting and the unknown value "mavi" both end
    // in dark. The first view differs by user: "blank" for the admin, "pos" for the other two.
    struct Case {
        std::string theme;
        Record user;
        std::string mode, first;
    } cases[] = {
        {"light", user("admin1", "A", "Admin", "Admin"), "light", "blank"},
        {"", user("kassir1", "K", "Kassir", "Kassir"), "dark", "pos"},
        {"mavi", user("operator1", "O", "Operator", "Operator"), "dark", "pos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.dump());
        // The row is deleted rather than emptied, so that the case covers a computer where no
        // theme was ever stored.
        if (c.theme.empty())
            db().conn().run("DELETE FROM meta WHERE key = 'ui_theme'");
        else
            db().set_meta("ui_theme", c.theme);
        window->app_entry()._enter_app(c.user);
        EXPECT_EQ(ui::appearance_mode(), c.mode);
        EXPECT_EQ(window->current_view, c.first);
        window->show_login_panel();
        EXPECT_EQ(ui::appearance_mode(), "dark");  // the panel's own look
    }
    // The tiles shell opens its home page for a user who may see the dashboard.
    std::ofstream(dir.file("network.json")) << R"({"admin_layout": "tiles"})";
    // The layout was already read during the logins above; without dropping the cached choice the
    // new network.json would go unnoticed.
    window->shell_choice()._lay_cache.reset();
    window->app_entry()._enter_app(user("admin1", "A", "Admin", "Admin"));
    EXPECT_EQ(window->_shell, "tiles");
    // Exactly one entry also shows that none of the three logins before opened the tiles page.
    EXPECT_EQ(window->screens, std::vector<std::string>{"home-tiles"});
}

}  // namespace
}  // namespace varokan::app
