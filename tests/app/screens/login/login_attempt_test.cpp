// Logging in through the real panel, driven through the interpreter as a user would:
// wrong logins, the lock after too many wrong passwords, the password a new
// administrator must set first, and a full login into the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/main_window.h"
#include "app/screens/login/app_entry.h"
#include "app/screens/login/login_panel.h"
#include "app/screens/login/password_change.h"
#include "platform/screen_capture.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/login/login_typing.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::app {
namespace {

using ui::Tk;

const char* const WRONG = "İstifadəçi adı və ya şifrə yanlışdır!";

class LoginAttempt : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        dialogs = &testing::install_fake_dialogs(*window);  // every question answered yes
        window->geometry("1200x750+0+0");
        window->replace_store(window->open_local_store("market"));
        // A new database holds the first administrator only; the shop adds its staff.
        ASSERT_TRUE(db().add_user("kassir1", "4567", "Kassir", "Kassir Bir").is_null());
        ASSERT_TRUE(db().add_user("operator1", "7890", "Operator", "Operator Bir").is_null());
        window->show_login_panel();
        settle();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // The panel the window shows now; the test fails when there is none.
    LoginPanel& panel() {
        LoginPanel* shown = window->login_panel();
        if (!shown) throw std::logic_error("no login panel is shown");
        return *shown;
    }
    testing::FakeDialogs* dialogs = nullptr;
    void settle(int ms = 100) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) Tk::get().update();
    }
    std::string tk(const ui::Words& w) { return Tk::get().call(w); }
    // Fills the form as typed: the user field's text and the password.
    void type(const std::string& user, const std::string& password) {
        testing::type_login(panel(), user, password);
    }
    // Enter in the password field.
    void press_enter() { testing::press_login_enter(panel()); }
    // A click on the login button: press and release over it.
    void click_login() {
        ui::Widget* button = nullptr;
        std::function<void(ui::Widget&)> find = [&](ui::Widget& w) {
            for (const auto& c : w.children()) {
                if (c->attrs().contains("login_button")) button = c.get();
                find(*c);
            }
        };
        find(*window);
        ASSERT_NE(button, nullptr);
        tk({"update"});  // laid out, so that the pointer lands on it
        tk({"event", "generate", button->path(), "<Enter>", "-x", "20", "-y", "20"});
        tk({"event", "generate", button->path(), "<ButtonPress-1>", "-x", "20", "-y", "20"});
        tk({"event", "generate", button->path(), "<ButtonRelease-1>", "-x", "20", "-y", "20"});
    }
    std::string error_text() { return text_of(panel().login_error->cget("text")); }
};

TEST_F(LoginAttempt, WrongLoginsGiveOneMessageAndKeepTheUserField) {
    struct Case {
        std::string user, password;
    } cases[] = {{"kassir1", "999"}, {"Kassir Bir", "45678"}, {"heç kim", "4567"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + "/" + c.password);
        panel().login_error->configure(Record{{"text", ""}});
        type(c.user, c.password);
        click_login();
        EXPECT_EQ(error_text(), WRONG);
        EXPECT_EQ(panel().password_entry->get(), "");
        EXPECT_EQ(panel().username_entry->get(), c.user);
        EXPECT_TRUE(window->signed_in_user().is_null());
    }
    EXPECT_TRUE(testing::audit_details(db(), "Sistemə giriş").empty());
}

TEST_F(LoginAttempt, TooManyWrongPasswordsLockTheName) {
    for (int i = 0; i < 5; ++i) {
        type("kassir1", "000");
        press_enter();
        EXPECT_EQ(error_text(), WRONG);
    }
    // The store now refuses the name for a while, the right password too, with its message.
    type("kassir1", "4567");
    press_enter();
    EXPECT_EQ(error_text().rfind("Çox səhv cəhd: ", 0), 0u) << error_text();
    EXPECT_EQ(panel().password_entry->get(), "");
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(testing::audit_details(db(), "Giriş bloklandı").size(), 1u);
    // Another user is not affected.
    type("operator1", "7890");
    press_enter();
    EXPECT_EQ(text_of(window->signed_in_user().value("username", Record())), "operator1");
}

TEST_F(LoginAttempt, AFullLoginThroughThePanel) {
    // The label chosen from the list stands for its login name; the password is trimmed.
    type("Kassir Bir", "  4567 ");
    EXPECT_EQ(panel().username_entry->values().size(), 3u);
    press_enter();
    ASSERT_TRUE(window->signed_in_user().is_object());
    EXPECT_EQ(window->signed_in_user().at("username"), "kassir1");
    EXPECT_FALSE(window->app_entry()._entering);
    EXPECT_EQ(window->login_frame, nullptr);
    EXPECT_EQ(window->login_panel(), nullptr);
    EXPECT_EQ(testing::audit_details(db(), "Sistemə giriş"), Texts{"Kassir"});
    EXPECT_EQ(text_of(db().get_meta("last_username", "")), "kassir1");
    EXPECT_EQ(window->current_view, "pos");  // a till user starts on the sale screen
    // Logging out brings the panel back with the same user preset.
    window->show_login_panel();
    EXPECT_EQ(panel().username_entry->get(), "Kassir Bir");
    // Blanks inside a password reach the store unchanged.
    ASSERT_TRUE(db().add_user("bosluq", "a b c d", "Operator", "Boşluq").is_null());
    type("bosluq", " a b c d ");
    click_login();
    EXPECT_EQ(text_of(window->signed_in_user().value("username", Record())), "bosluq");
}

TEST_F(LoginAttempt, NothingHappensWhileALoginIsBeingEntered) {
    window->app_entry()._entering = true;
    type("kassir1", "4567");
    press_enter();
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(error_text(), "");
    EXPECT_EQ(panel().password_entry->get(), "4567");
    EXPECT_TRUE(testing::audit_details(db(), "Sistemə giriş").empty());
}

// The password dialog opens modal on the login; `steps` run while it waits. A dialog that
// the steps leave open is closed, so that a failing test does not wait for ever.
void while_dialog_open(MainWindow& w, std::function<void(PasswordChange::PasswordDialog&)> steps) {
    Tk::get().after(300, [&w, steps] {
        PasswordChange::PasswordDialog d = w.password_change()._pw_dialog;
        ASSERT_NE(d.win, nullptr);
        steps(d);
        Tk::get().after(3000, [&w, win = d.win] {
            if (w.password_change()._pw_dialog.win == win) {
                ADD_FAILURE() << "the password dialog stayed open";
                win->destroy();
            }
        });
    });
}

void put(ui::Entry* e, const std::string& text) {
    e->erase("0", "end");
    e->insert("0", text);
}

TEST_F(LoginAttempt, TheFirstAdministratorSetsANewPasswordBeforeEntering) {
    // A new installation's administrator still has the starting password.
    ASSERT_TRUE(truth_of(db().get_user("admin1")["must_change"]));
    std::vector<std::string> seen;
    while_dialog_open(*window, [&](PasswordChange::PasswordDialog& d) {
        seen.push_back(Tk::get().call({"wm", "title", d.win->path()}));
        EXPECT_EQ(d.current, nullptr);  // the forced form does not ask the old one again
        put(d.fresh, "abcd");
        put(d.again, "abce");
        d.ok->invoke();
        seen.push_back(text_of(d.error->cget("text")));
        Tk::get().update();
        const std::filesystem::path out = varokan::testing::screenshot_folder();
        platform::capture_png(
            std::stoull(Tk::get().call({"winfo", "id", d.win->path()}), nullptr, 16),
            (out / "login_forced_password.png").string());
        put(d.fresh, "12");
        put(d.again, "12");
        d.ok->invoke();
        seen.push_back(text_of(d.error->cget("text")));
        d.cancel->invoke();
    });
    type("admin1", "123");
    press_enter();
    EXPECT_EQ(seen, (std::vector<std::string>{"Şifrə", "Yeni şifrələr uyğun gəlmir",
                                              "Şifrə ən azı 4 simvol olmalıdır"}));
    // Cancelled: back on the login panel, nobody signed in, nothing changed.
    EXPECT_TRUE(window->signed_in_user().is_null());
    ASSERT_NE(window->login_frame, nullptr);
    EXPECT_TRUE(truth_of(db().get_user("admin1")["must_change"]));
    EXPECT_TRUE(testing::audit_details(db(), "Sistemə giriş").empty());

    while_dialog_open(*window, [&](PasswordChange::PasswordDialog& d) {
        put(d.fresh, "yeni-parol");
        put(d.again, "yeni-parol");
        loop::give_focus(d.again->entry_path());
        tk({"event", "generate", d.again->entry_path(), "<KeyPress-Return>", "-when", "now"});
    });
    type("Administrator", "123");
    press_enter();
    ASSERT_TRUE(window->signed_in_user().is_object());
    EXPECT_EQ(window->signed_in_user().at("username"), "admin1");
    EXPECT_FALSE(truth_of(window->signed_in_user().at("must_change")));
    EXPECT_FALSE(truth_of(db().get_user("admin1")["must_change"]));
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"info|Hazırdır|Şifrəniz dəyişdirildi."});
    EXPECT_TRUE(db().authenticate("admin1", "yeni-parol").is_object());
    EXPECT_TRUE(db().authenticate("admin1", "123").is_null());
    EXPECT_EQ(testing::audit_details(db(), "Sistemə giriş"), Texts{"Admin"});
}

// The middle of the Tk window `path` on the screen.
std::pair<int, int> middle_of(const std::string& path) {
    auto n = [&](const char* what) { return std::stoi(Tk::get().call({"winfo", what, path})); };
    return {n("rootx") + n("width") / 2, n("rooty") + n("height") / 2};
}

// The inner entry that has the keyboard after Tab (or Shift+Tab) in the focused one.
std::string tab_from(const std::string& inner, bool back) {
    loop::give_focus(inner);
    Tk::get().call({"event", "generate", inner, back ? "<Shift-KeyPress-Tab>" : "<KeyPress-Tab>",
                    "-when", "now"});
    Tk::get().update();
    return Tk::get().call({"focus"});
}

TEST_F(LoginAttempt, ThePasswordDialogStandsOverTheWindowAndTabWalksItsFields) {
    // The window is not in the middle of the screen: the dialog follows the window.
    window->geometry("900x600+30+20");
    settle(200);
    std::pair<int, int> dialog_middle, window_middle;
    Texts forced_walk;
    while_dialog_open(*window, [&](PasswordChange::PasswordDialog& d) {
        settle(100);
        dialog_middle = middle_of(d.win->path());
        window_middle = middle_of(".");
        const std::string fresh = d.fresh->entry_path(), again = d.again->entry_path();
        forced_walk = {
            Tk::get().call({"focus", "-lastfor", d.win->path()}) == fresh ? "fresh" : "?",
            tab_from(fresh, false) == again ? "again" : "?",
            tab_from(again, false) == fresh ? "fresh" : "?",  // round to the first
            tab_from(fresh, true) == again ? "again" : "?"};
        const std::filesystem::path out = varokan::testing::screenshot_folder();
        platform::capture_png(0, (out / "password_dialog_over_window.png").string());
        d.cancel->invoke();
    });
    type("admin1", "123");
    press_enter();
    EXPECT_EQ(forced_walk, (Texts{"fresh", "again", "fresh", "again"}));
    EXPECT_NEAR(dialog_middle.first, window_middle.first, 2);
    EXPECT_NEAR(dialog_middle.second, window_middle.second, 2);

    // The plain change asks the current password first; Tab goes round all three.
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    Texts walk;
    while_dialog_open(*window, [&](PasswordChange::PasswordDialog& d) {
        const std::string current = d.current->entry_path(), fresh = d.fresh->entry_path(),
                          again = d.again->entry_path();
        auto name = [&](const std::string& p) {
            return p == current ? "current" : p == fresh ? "fresh" : p == again ? "again" : "?";
        };
        walk = {name(tab_from(current, false)), name(tab_from(fresh, false)),
                name(tab_from(again, false)), name(tab_from(current, true)),
                name(tab_from(again, true))};
        d.cancel->invoke();
    });
    window->password_change()._change_own_password(false);
    settle(700);
    EXPECT_EQ(window->password_change()._pw_dialog.win, nullptr);  // cancelled
    EXPECT_EQ(walk, (Texts{"fresh", "again", "current", "again", "fresh"}));
}

TEST_F(LoginAttempt, TheNewPasswordMustDifferFromTheOneJustUsed) {
    ASSERT_TRUE(db().add_user("boss", "parol1", "Admin", "Baş Müdir").is_null());
    ASSERT_TRUE(truth_of(db().change_password("boss", "parol1", true)));
    std::string refused;
    while_dialog_open(*window, [&](PasswordChange::PasswordDialog& d) {
        put(d.fresh, "parol1");
        put(d.again, "parol1");
        d.ok->invoke();
        refused = text_of(d.error->cget("text"));
        put(d.fresh, "parol2");
        put(d.again, "parol2");
        d.ok->invoke();
    });
    type("boss", "parol1");
    press_enter();
    EXPECT_EQ(refused, "Yeni şifrə köhnəsi ilə eyni ola bilməz");
    EXPECT_EQ(text_of(window->signed_in_user().value("username", Record())), "boss");
    EXPECT_TRUE(db().authenticate("boss", "parol2").is_object());
}

}  // namespace
}  // namespace varokan::app
