// The users screen on the real window as the shop's administrator: the role cards, the rows
// with their texts, states and buttons, activating and deactivating (the last Admin and a
// user with an open shift refused), the header's buttons, and a picture of the page and of
// the user form.
#include <gtest/gtest.h>

#include "app/edition.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "app/screens/roles/roles_editor.h"
#include "restaurant/restaurant_edition.h"
#include "store/clock.h"
#include "tests/app/screens/users/users_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::app::testing {
namespace {

using ui::Tk;

// Tests for the users screen on the fixture's window, where admin1 is signed in. The helpers
// reduce a row to its texts and colours, so that a test compares what is shown with what the store
// holds.
class UsersScreenTest : public UsersFixture {
  protected:
    // Seeds one user per case beside admin1: kassa1 with two extra rights, oper1 with none and a
    // pending password change, admin2 inactive. add_user answers null on success. A failed ASSERT
    // leaves only this helper and the calling test goes on.
    void put_users() {
        ASSERT_TRUE(db().add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
        ASSERT_TRUE(db().add_user("oper1", "pass22", "Operator", "Orxan Operator").is_null());
        ASSERT_TRUE(db().add_user("admin2", "pass33", "Admin", "İkinci Admin").is_null());
        db().set_user_perms("kassa1", Record::array({"recv_edit", "product_edit"}));
        // Written straight to the table, so no login has to happen first. The row later shows this
        // time as 07.03.2025 09:05, without the seconds.
        db().conn().run(
            "UPDATE users SET last_login = '2025-03-07T09:05:41', must_change = 1 "
            "WHERE username = 'oper1'");
        db().conn().run("UPDATE users SET active = 0 WHERE username = 'admin2'");
        // admin2 is both inactive and due a password change, which makes the state cell choose
        // between two texts.
        db().conn().run("UPDATE users SET must_change = 1 WHERE username = 'admin2'");
    }
    // The reference points into the screen's user_rows, so look the row up again after anything
    // that builds the screen anew.
    const UsersScreen::UserRow& row(UsersScreen& s, const std::string& login) {
        for (const auto& r : s.user_rows)
            if (r.username == login) return r;
        // ASSERT macros work only in functions returning void, so a missing login ends the test by
        // exception.
        throw std::runtime_error("no row " + login);
    }
    // Cell order is name, login, role, last login, state; tests index into it, so 4 is the state.
    static Texts cells(const UsersScreen::UserRow& r) {
        Texts out;
        for (ui::Label* l : r.cells) out.push_back(text(l));
        return out;
    }
    // Button positions depend on the row: the key is at index 2 for kassa1 but at 1 for admin2,
    // which has no lock.
    static Texts buttons(const UsersScreen::UserRow& r) {
        Texts out;
        for (ui::Button* b : r.buttons) out.push_back(text(b));
        return out;
    }
    static std::string color(const ui::Widget* w) { return text_of(w->cget("text_color")); }
    // Tk's grid info answers a dictionary with keys such as -column and -row. The value comes back
    // as text, hence comparisons with "3" or "10 0".
    std::string grid_of(const ui::Widget* w, const char* key) {
        return tk({"dict", "get", tk({"grid", "info", w->path()}), std::string("-") + key});
    }
    // The fake dialogs record title and body joined by a bar, so this has to match the whole
    // question, line breaks included.
    const char* const deactivate_question =
        "Deaktiv et|Leyla Kassir artıq sistemə daxil ola bilməyəcək.\nOnun satış tarixçəsi və "
        "növbələri silinmir.\n\nDavam edilsin?";
};

TEST_F(UsersScreenTest, RowsShowTheirUsersStatesAndTheButtonsEachMayHave) {
    put_users();
    UsersScreen& s = users();
    Texts order;
    for (const auto& r : s.user_rows) order.push_back(r.username);
    // Not the order of adding: oper1 comes before kassa1, though kassa1 was stored first.
    EXPECT_EQ(order, (Texts{"admin1", "oper1", "kassa1", "admin2"}));  // the inactive one last
    Look& look = window->look();
    const UsersScreen::UserRow& me = row(s, "admin1");
    // The fixture's set_actor call names Aysel Quliyeva, but the cell does not take its name from
    // there.
    EXPECT_EQ(cells(me)[0], "Administrator  (siz)");  // the stored name
    EXPECT_EQ(cells(me)[3], "—");
    EXPECT_EQ(buttons(me), (Texts{"✏️", "🔑  Şifrəmi dəyiş"}));
    const UsersScreen::UserRow& oper = row(s, "oper1");
    EXPECT_EQ(cells(oper), (Texts{"Orxan Operator", "oper1", "Operator", "07.03.2025 09:05",
                                  "🔑 Şifrəni dəyişməlidir"}));
    EXPECT_EQ(color(oper.cells[4]), COLOR_AMBER);
    EXPECT_EQ(buttons(oper), (Texts{"✏️", "🔐", "🔑", "⏸"}));
    // Without extra rights the lock is muted and bare; kassa1's two rights turn it blue and add
    // the count.
    EXPECT_EQ(color(oper.buttons[1]), look._muted());
    EXPECT_EQ(color(oper.buttons[3]), COLOR_RED);
    const UsersScreen::UserRow& cashier = row(s, "kassa1");
    EXPECT_EQ(cells(cashier)[4], "● Aktiv");
    EXPECT_EQ(buttons(cashier)[1], "🔐2");
    EXPECT_EQ(color(cashier.buttons[1]), COLOR_BLUE);
    const UsersScreen::UserRow& off = row(s, "admin2");
    EXPECT_EQ(cells(off)[4], "⏸ Deaktiv");  // not the password notice
    for (ui::Label* l : off.cells) EXPECT_EQ(color(l), look._muted());
    EXPECT_EQ(buttons(off), (Texts{"✏️", "🔑", "▶"}));  // an Admin row has no rights button
    EXPECT_EQ(color(off.buttons[2]), COLOR_EMERALD);
    EXPECT_EQ(text(s.new_btn), "+  Yeni istifadəçi");
    ASSERT_NE(s.roles_btn, nullptr);
    loop::wait(300);
    loop::screenshot("users_screen");
}

// Three cards fill columns 0 to 2. With five roles a row holds four, so index 3 stays in column 3
// and index 4 wraps to row 1, column 0.
TEST_F(UsersScreenTest, RoleCardsGoThreeOrFourToARowWithTheirDescriptions) {
    UsersScreen& s = users();
    ASSERT_EQ(s.role_cards.size(), 3u);
    EXPECT_EQ(text(s.role_cards[2].info), "POS, öz tarixçəsi, növbələr • endirim 10%-dək");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid_of(s.role_cards[i].card, "column"), std::to_string(i));
    ASSERT_TRUE(db().save_role("Satıcı", "Kassir", Record::array({"pos"})).is_null());
    ASSERT_TRUE(db().save_role("Mühasib", "Operator", Record(MUHASIB_VIEWS())).is_null());
    // save_role changes only the store; the cards follow when the same screen object builds itself
    // again.
    s.show_users();
    loop::settle();
    ASSERT_EQ(s.role_cards.size(), 5u);
    EXPECT_EQ(grid_of(s.role_cards[3].card, "column"), "3");
    EXPECT_EQ(grid_of(s.role_cards[4].card, "row"), "1");
    EXPECT_EQ(grid_of(s.role_cards[4].card, "column"), "0");
    // Tk reads the pair as space above and below, so the second row is set off from the first by
    // 10.
    EXPECT_EQ(grid_of(s.role_cards[4].card, "pady"), "10 0");
    // A custom role names its base first and then its sections.
    EXPECT_EQ(text(s.role_cards[3].info), "Kassir hüquqları • POS Kassa");
}

TEST_F(UsersScreenTest, DeactivatingAsksAndActivatingDoesNot) {
    put_users();
    UsersScreen& s = users();
    // Set before the press, because the question is asked while the press is handled.
    dialogs->answers = {false};
    // The last button of this row is the switch, whether it shows ⏸ or ▶.
    row(s, "kassa1").buttons.back()->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->questions.back(), deactivate_question);
    EXPECT_EQ(db().get_user("kassa1")["active"], 1);
    dialogs->answers = {true};
    row(shown(), "kassa1").buttons.back()->invoke();
    loop::settle();
    EXPECT_EQ(db().get_user("kassa1")["active"], 0);
    EXPECT_EQ(buttons(row(shown(), "kassa1")).back(), "▶");
    const size_t asked = dialogs->questions.size();
    row(shown(), "kassa1").buttons.back()->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->questions.size(), asked);
    EXPECT_EQ(db().get_user("kassa1")["active"], 1);
    // One row for switching off and one for switching on; the declined question wrote none.
    EXPECT_EQ(journal("İstifadəçi statusu"), 2);
}

TEST_F(UsersScreenTest, TheLastAdminAndAUserWithAnOpenShiftAreNotDeactivated) {
    put_users();
    ASSERT_TRUE(db().add_user("boss", "pass44", "Admin", "Baş Admin").is_null());
    // admin2 is already inactive from the seeding, so switching admin1 off leaves boss alone.
    ASSERT_TRUE(db().set_active("admin1", false).is_null());  // boss is the only active Admin
    db().open_shift("kassa1", "Leyla Kassir", 0);
    UsersScreen& s = users();
    const struct {
        const char* login;
        const char* refusal;
    } cases[] = {
        {"boss", "Sistemdə ən azı bir aktiv Admin qalmalıdır"},
        {"kassa1",
         "Bu istifadəçinin açıq növbəsi var.\nƏvvəlcə Növbələr bölməsindən həmin növbəni "
         "bağlayın."},
    };
    for (const auto& c : cases) {
        // Cleared on each turn, so the comparison below also proves that exactly one message
        // appeared.
        dialogs->messages.clear();
        s._toggle_user_active(c.login, false);
        loop::settle();
        EXPECT_EQ(dialogs->messages, Texts{std::string("warning|Mümkün deyil|") + c.refusal});
        EXPECT_EQ(db().get_user(c.login)["active"], 1) << c.login;
    }
    // A login gone since the build: nothing asked, nothing shown.
    const size_t asked = dialogs->questions.size();
    s._toggle_user_active("nobody", false);
    EXPECT_EQ(dialogs->questions.size(), asked);
    // The one message is kassa1's refusal from the last turn of the loop.
    EXPECT_TRUE(dialogs->messages.size() == 1);
}

TEST_F(UsersScreenTest, TheHeaderOpensTheFormAndTheRolesEditorAndBothBuildTheScreenAnew) {
    UsersScreen& s = users();
    s.new_btn->invoke();
    loop::wait(200);
    ASSERT_NE(s.form, nullptr);
    ASSERT_NE(s.form->win, nullptr);
    // The template fills name, login, role and till, which leaves only the two password fields to
    // type.
    pick_template(*s.form, "Kassa 1");
    put(s.form->pw_e, "pass11");
    put(s.form->pw2_e, "pass11");
    loop::screenshot("user_form_new", "");
    s.form->save_btn->invoke();
    loop::settle();
    // The rows are admin1 and the new kassa1, read through the same screen reference.
    EXPECT_EQ(s.user_rows.size(), 2u);
    EXPECT_EQ(db().user_terminal("kassa1"), "Kassa 1");
    s.roles_btn->invoke();
    loop::wait(200);
    ASSERT_NE(s.roles, nullptr);
    s.roles->close();
    loop::settle();
    // Still two: after the editor closes, the list is neither doubled nor emptied.
    EXPECT_EQ(s.user_rows.size(), 2u);
}

TEST_F(UsersScreenTest, ARowsKeyResetsThePasswordAndItsLockGrantsRightsBothBuildingTheRowAnew) {
    put_users();
    db().conn().run("DELETE FROM audit_log");
    UsersScreen& s = users();
    // The key: the automatic way, chosen as soon as the choice opens.
    Tk::get().after(200, [this] {
        // Queued before the press below; if no choice is open when it fires, it does nothing.
        DialogKit::ChoiceDialog& c = window->kits().dialog_kit()._choice_dlg;
        if (c.win) c.options[0]->invoke();
    });
    row(s, "kassa1").buttons[2]->invoke();
    loop::settle();
    EXPECT_EQ(db().get_user("kassa1")["must_change"], 1);
    EXPECT_EQ(journal("Şifrə sıfırlandı"), 1);
    ASSERT_FALSE(dialogs->messages.empty());
    // rfind from position 0 tests for a prefix, so the rest of the message is not compared.
    EXPECT_EQ(dialogs->messages.back().rfind("info|Yeni şifrə|Leyla Kassir", 0), 0u);
    EXPECT_EQ(text(row(shown(), "kassa1").cells[4]), "🔑 Şifrəni dəyişməlidir");
    // The lock: the rights dialog, one box more ticked, saved.
    row(shown(), "kassa1").buttons[1]->invoke();
    loop::wait(200);
    ASSERT_NE(shown().rights._dlg.win, nullptr);
    // The third box is one kassa1 does not hold yet, so the stored rights go from two to three.
    shown().rights._dlg.vars_[2].second->select();
    shown().rights._dlg.ok->invoke();
    loop::settle();
    EXPECT_EQ(db().user_perms("kassa1").size(), 3u);
    EXPECT_EQ(text(row(shown(), "kassa1").buttons[1]), "🔐3");
}

TEST_F(UsersScreenTest, TheRestaurantOpensTheSameScreenForItsUsersView) {
    const Edition rs = restaurant::restaurant_edition();
    const auto route = std::find_if(rs.VIEW_ROUTES.begin(), rs.VIEW_ROUTES.end(),
                                    [](const ScreenRoute& r) { return r.view == "users"; });
    ASSERT_NE(route, rs.VIEW_ROUTES.end());
    ASSERT_TRUE(route->make);
    // The route's maker runs on the retail window. The returned pointer is a temporary, so the
    // screen is checked for its type and not kept.
    EXPECT_NE(dynamic_cast<UsersScreen*>(route->make(*window).get()), nullptr);
}

}  // namespace
}  // namespace varokan::app::testing
