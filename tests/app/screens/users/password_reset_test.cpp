// The password dialog, the own change of an administrator and an administrator's reset of
// another user's password, on the real window: what the dialog refuses, what the store
// holds afterwards, what the journal says (never the password), and the change the user
// then owes at login.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "app/main_window.h"
#include "app/screens/login/login_panel.h"
#include "app/screens/login/password_change.h"
#include "app/screens/users/password_reset.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/login/login_typing.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using ui::Tk;
using Dialog = PasswordChange::PasswordDialog;

// Compared as whole texts, so a change of wording in the dialog has to be made here too.
const char* const TOO_SHORT = "Şifrə ən azı 4 simvol olmalıdır";
const char* const NOT_SAME = "Yeni şifrələr uyğun gəlmir";

// Clears the field first: after a refusal the dialog keeps what was typed, and inserting alone
// would add to it.
void put(ui::Entry* e, const std::string& text) {
    e->erase("0", "end");
    e->insert("0", text);
}

std::string text(ui::Widget* w) { return text_of(w->cget("text")); }

// Sets up one administrator and two employees with known passwords in a real store. Tests drive
// the shared password dialog through its widgets, then prove the outcome by logging in, by the
// must_change mark and by the journal.
class PasswordDialogs : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Messages are recorded instead of shown, so a message box cannot hold up a test.
        dialogs = &testing::install_fake_dialogs(*window);
        window->geometry("1100x700+0+0");
        window->replace_store(window->open_local_store("market"));
        // Gives the administrator a known password, which the own-change test later types as the
        // current one.
        ASSERT_TRUE(db().change_password("admin1", "baza-1", false));
        ASSERT_TRUE(db().add_user("kassir1", "4567", "Kassir", "Kassir Bir").is_null());
        ASSERT_TRUE(db().add_user("operator1", "7890", "Operator", "Operator Bir").is_null());
        // Removes the rows of the setup, so that counts of journal rows start from nothing.
        db().conn().run("DELETE FROM audit_log");
        sign_in("admin1", "Admin", "Administrator");
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    PasswordChange& change() { return window->password_change(); }
    // The live parts of the one shared dialog. Tests copy them to reach the widgets and call this
    // again to see whether the dialog has closed, since a copy keeps its old pointer.
    Dialog& open() { return change()._pw_dialog; }

    // Sets the window's user and the store's actor together, so that the role in force and the
    // name used by the store belong to the same person.
    void sign_in(const std::string& login, const std::string& role, const std::string& name) {
        window->set_signed_in_user(
            Record{{"username", login}, {"role", role}, {"full_name", name}});
        db().set_actor(login, name);
    }
    // Opens the shared dialog recording what reaches the caller; `answer` is what the
    // caller's check says.
    void open_recording(std::string answer, bool need_current = false, bool sign_out = false) {
        // Stays an empty function unless a way out is wanted. The dialog tells the two apart: with
        // a callback its cancel button reads "Sistemdən çıx", without one "Ləğv et".
        std::function<void()> cancel;
        if (sign_out) cancel = [this] { calls.push_back("cancel"); };
        change()._password_dialog(
            "Başlıq", "", need_current,
            [this, answer](const std::string& fresh, const std::optional<std::string>& current) {
                // Records a call as "submit new|current", with "-" where the dialog asked for no
                // current password, so an absent one differs from an empty one.
                calls.push_back("submit " + fresh + "|" + (current ? *current : "-"));
                // A text is shown as the error and the dialog stays open; an empty answer accepts
                // the password and closes it.
                return answer;
            },
            [this] { calls.push_back("done"); }, cancel);
        loop::wait(200);
    }
    // Answers the choice dialog of the reset with its option `index` (-1: "İmtina") as soon
    // as it opens.
    void answer_choice(int index) {
        // Must be called before the reset: the reset returns only after the choice was answered,
        // so the click has to come from a timer that fires meanwhile. The index is captured by
        // value because this function has returned by then.
        Tk::get().after(200, [this, index] {
            DialogKit::ChoiceDialog& c = window->kits().dialog_kit()._choice_dlg;
            // Without the dialog there is nothing to click; the failure is recorded and the null
            // pointers below are not touched.
            if (!c.win) {
                ADD_FAILURE() << "no choice dialog";
                return;
            }
            choice_heading = Tk::get().call({"wm", "title", c.win->path()});
            if (index < 0)
                c.cancel->invoke();
            else
                c.options[index]->invoke();
        });
    }
    // Each call makes a temporary object that ends with the calling statement. In the typed way
    // the password dialog is still open then, so its callbacks must not depend on that object.
    PasswordReset reset() {
        return PasswordReset(*window, change(), [this] { ++users_shown; });
    }
    // A real login attempt, so the tests do not depend on how a password is stored.
    bool logs_in(const std::string& login, const std::string& password) {
        const Record u = db().authenticate(login, password);
        return u.is_object() && !u.empty();
    }
    Record must_change_of(const std::string& login) {
        return db().get_user(login)["must_change"];
    }

    testing::FakeDialogs* dialogs = nullptr;
    Texts calls;
    std::string choice_heading;
    int users_shown = 0;
};

TEST_F(PasswordDialogs, TheDialogChecksLengthThenRepetitionBeforeTheCaller) {
    // "şəh" has three letters but takes five bytes in UTF-8, so a limit of four measured in bytes
    // would wrongly let it pass.
    const struct {
        std::string fresh, again, error;
    } cases[] = {
        {"abc", "xyz", TOO_SHORT},  // length first, whatever the repetition holds
        {"", "", TOO_SHORT},
        {"şəh", "şəh", TOO_SHORT},    // characters, not bytes
        {"a bc", "a bc ", NOT_SAME},  // blanks count and are kept
        {"abcd", "abcD", NOT_SAME},
        {"a bc", "a bc", "Səhv"},  // passed to the caller, which refuses
    };
    // The caller refuses too, which keeps the dialog open after the last case.
    open_recording("Səhv");
    Dialog d = open();
    ASSERT_NE(d.win, nullptr);
    EXPECT_EQ(Tk::get().call({"wm", "title", d.win->path()}), "Şifrə");
    // Fields that were not asked for are not created, and their pointers stay null; check them
    // before use.
    EXPECT_EQ(d.current, nullptr);
    EXPECT_EQ(d.subtitle, nullptr);
    EXPECT_EQ(text(d.cancel), "Ləğv et");
    EXPECT_EQ(text(d.ok), "✓  Yadda saxla");
    for (const auto& c : cases) {
        put(d.fresh, c.fresh);
        put(d.again, c.again);
        d.ok->invoke();
        EXPECT_EQ(text(d.error), c.error) << c.fresh << "|" << c.again;
        EXPECT_EQ(d.fresh->get(), c.fresh);  // what was typed stays
    }
    // Six cases, yet one call: the first five were stopped inside the dialog.
    EXPECT_EQ(calls, Texts{"submit a bc|-"});
    d.cancel->invoke();
    loop::settle();
    EXPECT_EQ(open().win, nullptr);
    EXPECT_EQ(calls, Texts{"submit a bc|-"});  // no on_cancel: nothing more
}

TEST_F(PasswordDialogs, EnterSavesFromTheRepetitionOnlyAndAnEmptyAnswerCloses) {
    open_recording("", true, true);
    Dialog d = open();
    // The label depends on the cancel callback passed above.
    EXPECT_EQ(text(d.cancel), "Sistemdən çıx");
    put(d.current, "köhnə");
    put(d.fresh, "yeni1");
    put(d.again, "yeni1");
    // Enter in the first two fields must not save, although all three are already filled in
    // correctly.
    for (ui::Entry* e : {d.current, d.fresh}) {
        // Key events go to the inner Tk entry, hence entry_path(), and it needs the focus to
        // receive them.
        ASSERT_TRUE(loop::give_focus(e->entry_path()));
        Tk::get().call({"event", "generate", e->entry_path(), "<KeyPress-Return>", "-when", "now"});
        loop::settle();
    }
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(loop::give_focus(d.again->entry_path()));
    Tk::get().call({"event", "generate", d.again->entry_path(), "<KeyPress-Return>", "-when", "now"});
    loop::settle();
    // The password is submitted first; "done" follows only because the answer was empty.
    EXPECT_EQ(calls, (Texts{"submit yeni1|köhnə", "done"}));
    EXPECT_EQ(open().win, nullptr);

    // With a way out, the close box acts as "Sistemdən çıx".
    calls.clear();
    open_recording("", false, true);
    // Asks Tk for the command bound to the close box and runs it, as a click on the box would.
    Tk::get().call({"eval", Tk::get().call({"wm", "protocol", open().win->path(), "WM_DELETE_WINDOW"})});
    loop::settle();
    EXPECT_EQ(calls, Texts{"cancel"});
    EXPECT_EQ(open().win, nullptr);
}

TEST_F(PasswordDialogs, AnAdministratorChangesTheirOwnPassword) {
    // The first row is wrong in two ways, a false current password and a new one equal to the old;
    // the message shows which test comes first.
    const struct {
        std::string current, fresh, error;
    } refused[] = {
        {"yanlış", "baza-1", "Cari şifrə yanlışdır"},  // the current one is tested first
        {"", "yeni-22", "Cari şifrə yanlışdır"},
        {"baza-1", "baza-1", "Yeni şifrə köhnəsi ilə eyni ola bilməz"},
    };
    change()._change_own_password(false);
    loop::wait(200);
    Dialog d = open();
    ASSERT_NE(d.win, nullptr);
    ASSERT_NE(d.current, nullptr);
    for (const auto& c : refused) {
        put(d.current, c.current);
        put(d.fresh, c.fresh);
        put(d.again, c.fresh);
        d.ok->invoke();
        EXPECT_EQ(text(d.error), c.error) << c.current << "|" << c.fresh;
    }
    // Three refusals later the old password still has to work.
    EXPECT_TRUE(logs_in("admin1", "baza-1"));
    put(d.current, "baza-1");
    put(d.fresh, "yeni-22");
    put(d.again, "yeni-22");
    d.ok->invoke();
    loop::settle();
    EXPECT_EQ(open().win, nullptr);
    EXPECT_EQ(dialogs->messages, Texts{"info|Hazırdır|Şifrəniz dəyişdirildi."});
    EXPECT_TRUE(logs_in("admin1", "yeni-22"));
    EXPECT_FALSE(logs_in("admin1", "baza-1"));
    EXPECT_EQ(testing::audit_details(db(), "Şifrə dəyişdirildi"), Texts{"admin1"});

    // Only an administrator changes their password at will.
    for (const auto& [login, role] : {std::pair{"kassir1", "Kassir"}, {"operator1", "Operator"}}) {
        // The actor changes along with the role, so nothing here is still done as the
        // administrator.
        sign_in(login, role, login);
        change()._change_own_password(false);
        loop::wait(200);
        EXPECT_EQ(open().win, nullptr) << login;
    }
}

TEST_F(PasswordDialogs, AResetEitherWayMakesTheUserChangeItAtLogin) {
    // The automatic way: six digits, shown once, journaled without them.
    db().conn().run("UPDATE users SET must_change = 0");
    // Scheduled ahead of the reset, which waits for the choice.
    answer_choice(0);
    reset()._reset_user_password("kassir1");
    EXPECT_EQ(choice_heading, "Şifrə — Kassir Bir");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    const std::string shown = dialogs->messages[0];
    const std::string mark = "Yeni şifrə:  ";
    const size_t at = shown.find(mark);
    ASSERT_NE(at, std::string::npos) << shown;
    // Takes the six characters right after the mark. A longer password would be cut here and fail
    // the login below, so that check also proves the length.
    const std::string generated = shown.substr(at + mark.size(), 6);
    EXPECT_EQ(generated.find_first_not_of("0123456789"), std::string::npos) << generated;
    EXPECT_EQ(shown.rfind("info|Yeni şifrə|Kassir Bir\nGiriş adı:  kassir1\n\nYeni şifrə:  ", 0),
              0u);
    EXPECT_FALSE(logs_in("kassir1", "4567"));
    EXPECT_TRUE(logs_in("kassir1", generated));
    // All marks were set to 0 above, so the 1 can only come from the reset, and the other way of
    // resetting is tested from the same state.
    EXPECT_EQ(number_of(must_change_of("kassir1")), 1);
    EXPECT_EQ(users_shown, 1);
    // The generated way writes two rows: the change, with a note that an administrator made it,
    // and the reset marked as automatic.
    EXPECT_EQ(testing::audit_details(db(), "Şifrə dəyişdirildi"),
              Texts{"kassir1 (Admin tərəfindən sıfırlandı)"});
    EXPECT_EQ(testing::audit_details(db(), "Şifrə sıfırlandı"),
              Texts{"Kassir Bir (kassir1) — avtomatik"});
    // Searches the details of every row, whatever its action, and binds the password as a
    // parameter.
    const Record journaled = db().conn().scalar(
        "SELECT COUNT(*) FROM audit_log WHERE instr(details, ?) > 0", Records{Record(generated)});
    EXPECT_EQ(number_of(journaled), 0);  // the password is in no row

    // The typed way: the dialog refuses a short one; the present password may be typed again.
    answer_choice(1);
    // The call returns with the password dialog still open, so the test fills it in afterwards.
    reset()._reset_user_password("operator1");
    loop::wait(200);
    Dialog d = open();
    ASSERT_NE(d.win, nullptr);
    EXPECT_EQ(d.current, nullptr);
    EXPECT_EQ(text(d.subtitle), "İşçinin yeni şifrəsini təyin edin.");
    EXPECT_EQ(text(d.cancel), "Ləğv et");
    put(d.fresh, "789");
    put(d.again, "789");
    d.ok->invoke();
    EXPECT_EQ(text(d.error), TOO_SHORT);
    // This is the password operator1 already has. The own change refuses a repeated one, but a
    // reset accepts it.
    put(d.fresh, "7890");
    put(d.again, "7890");
    d.ok->invoke();
    loop::settle();
    EXPECT_EQ(open().win, nullptr);
    EXPECT_EQ(dialogs->messages.back(),
              "info|Şifrə dəyişdirildi|Operator Bir üçün yeni şifrə təyin olundu.\nYeni şifrəni "
              "işçiyə təhvil verin.\nİşçi ilk girişdə öz şifrəsini təyin edəcək.");
    EXPECT_EQ(number_of(must_change_of("operator1")), 1);
    EXPECT_EQ(users_shown, 2);
    EXPECT_EQ(testing::audit_details(db(), "Şifrə sıfırlandı").size(), 1u);  // automatic only

    // A cancelled choice changes nothing.
    answer_choice(-1);
    // After "İmtina" no password dialog follows, the old password works and the caller is not told
    // to refresh.
    reset()._reset_user_password("operator1");
    // No answer is scheduled for this call, because an unknown login must return before any choice
    // is offered.
    reset()._reset_user_password("yoxdur");  // unknown: nothing, no dialog
    EXPECT_TRUE(logs_in("operator1", "7890"));
    EXPECT_EQ(users_shown, 2);
    // One row for each of the two completed resets; the cancelled and the unknown one added none.
    EXPECT_EQ(testing::audit_details(db(), "Şifrə dəyişdirildi").size(), 2u);
}

TEST_F(PasswordDialogs, ACashierWithAResetPasswordSetsANewOneAtLogin) {
    answer_choice(0);
    reset()._reset_user_password("kassir1");
    const std::string shown = dialogs->messages.at(0);
    const std::string mark = "Yeni şifrə:  ";
    const std::string generated = shown.substr(shown.find(mark) + mark.size(), 6);
    window->show_login_panel();
    loop::wait(100);

    std::string title;
    // Set before the login is typed, because the forced change takes place inside the Enter press
    // below. The handler refers to local variables, so it has to run before the test ends.
    Tk::get().after(300, [&] {
        Dialog d = open();
        // If no dialog came up, `title` stays empty and the comparison after the login reports it.
        if (!d.win) return;
        title = text(d.subtitle);
        EXPECT_EQ(d.current, nullptr);
        put(d.fresh, generated);  // the reset one is refused as the new one
        put(d.again, generated);
        d.ok->invoke();
        EXPECT_EQ(text(d.error), "Yeni şifrə köhnəsi ilə eyni ola bilməz");
        // The refusal left the dialog open, so the second attempt goes through the same widgets.
        put(d.fresh, "kassa-öz");
        put(d.again, "kassa-öz");
        d.ok->invoke();
    });
    testing::type_login(*window->login_panel(), "kassir1", generated);
    testing::press_login_enter(*window->login_panel());
    EXPECT_EQ(title, "Təhlükəsizlik üçün davam etməzdən əvvəl öz şifrənizi təyin etməlisiniz.");
    ASSERT_TRUE(window->signed_in_user().is_object());
    EXPECT_EQ(window->signed_in_user().at("username"), "kassir1");
    // Changing the password clears the mark, so the next login asks for nothing.
    EXPECT_EQ(number_of(must_change_of("kassir1")), 0);
    EXPECT_TRUE(logs_in("kassir1", "kassa-öz"));
}

TEST_F(PasswordDialogs, TheDialogInBothThemes) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The check refuses whatever is typed, which puts the error line into the picture along
        // with all the fields.
        change()._password_dialog("Şifrəni dəyiş", "Qısa izah sətri.", true,
                                  [](const std::string&, const std::optional<std::string>&) {
                                      return std::string("Cari şifrə yanlışdır");
                                  });
        loop::wait(300);
        Dialog d = open();
        put(d.current, "x");
        put(d.fresh, "abcd");
        put(d.again, "abcd");
        d.ok->invoke();
        loop::wait(200);
        loop::screenshot(std::string("password_dialog_") + mode, d.win->path());
        // The parts are shared, so this dialog has to be closed before the next theme opens its
        // own.
        d.cancel->invoke();
        loop::settle();
    }
    // The mode is not part of the fixture, so it is set back to light for the tests that follow.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app
