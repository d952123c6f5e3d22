// The user form on the real window, opened from the users screen: templates ("Mühasib"
// makes its role once), a new user's checks and what is stored, an edit stored whole or not
// at all (a refused save leaves the form on its user and a second save works), an
// administrator renaming themself (the session and the journal follow), and the parts the
// form hides from whom.
#include <gtest/gtest.h>

#include "app/screens/users/user_form.h"
#include "app/screens/users/users_host.h"
#include "store/screen_sections.h"
#include "tests/app/screens/users/users_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app::testing {
namespace {

using ui::Tk;

class UserFormTest : public UsersFixture {
  protected:
    Texts rights_of(const std::string& login) { return text_items(db().user_perms(login)); }
    int64_t roles_named(const std::string& role) {
        const Record roles = db().all_roles();
        return static_cast<int64_t>(std::count(roles.begin(), roles.end(), Record(role)));
    }
    void tick(UserForm& f, const std::string& key, bool on) {
        for (auto& [k, box] : f.perm_vars)
            if (k == key) on ? box->select() : box->deselect();
    }
};

TEST_F(UserFormTest, TemplatesFillBlankFieldsAndMuhasibMakesItsRoleOnce) {
    UserForm& f = form();
    EXPECT_EQ(Tk::get().call({"wm", "title", f.win->path()}), "Yeni istifadəçi");
    EXPECT_EQ(f.templates->values(),
              (Texts{"Admin", "Operator", "Kassa 1", "Mühasib", "Kassa 2", "Kassa 3"}));
    EXPECT_EQ(f.templates->selected(), -1);
    EXPECT_EQ(f.term_var->get(), USER_FORM_AUTO_TILL);
    pick_template(f, "Kassa 2");
    EXPECT_EQ(f.role_var->get(), "Kassir");
    EXPECT_EQ(f.term_var->get(), "Kassa 2");
    EXPECT_EQ(f.name_e->get(), "Kassa 2");
    EXPECT_EQ(f.user_e->get(), "kassa2");
    // Typed text stays; role and till are replaced every time.
    put(f.name_e, "Nigar Əliyeva");
    put(f.user_e, "  ");
    pick_template(f, "Mühasib");
    EXPECT_EQ(f.name_e->get(), "Nigar Əliyeva");
    EXPECT_EQ(f.user_e->get(), "muhasib  ");  // put in front of the blanks
    EXPECT_EQ(f.role_var->get(), "Mühasib");
    EXPECT_EQ(f.term_var->get(), USER_FORM_AUTO_TILL);
    EXPECT_EQ(roles_named("Mühasib"), 1);
    EXPECT_EQ(text_of(db().role_base("Mühasib")), "Operator");
    EXPECT_EQ(text_items(db().role_views("Mühasib")), MUHASIB_VIEWS());
    EXPECT_EQ(f.role_menu->values().back(), "Mühasib");
    pick_template(f, "Operator");
    pick_template(f, "Mühasib");
    EXPECT_EQ(journal("Rol dəyişdirildi"), 1);  // made once
    EXPECT_EQ(roles_named("Mühasib"), 1);
}

TEST_F(UserFormTest, ANewUserIsCheckedThenStoredWithTillAndRights) {
    UserForm& f = form();
    EXPECT_EQ(f.perm_vars.size(), 4u);
    pick_template(f, "Admin");
    const struct {
        const char* pw;
        const char* again;
        const char* error;
    } refused[] = {
        {"abcd", "abce", "Şifrələr uyğun gəlmir"},
        {"abc", "abc", "Şifrə ən azı 4 simvol olmalıdır"},
    };
    for (const auto& c : refused) {
        put(f.pw_e, c.pw);
        put(f.pw2_e, c.again);
        f.save_btn->invoke();
        EXPECT_EQ(text(f.err), c.error);
        EXPECT_TRUE(db().get_user("admin2").is_null());
    }
    put(f.pw_e, "gizli77");
    put(f.pw2_e, "gizli77");
    pick_template(f, "Kassa 3");  // name and login stay "Admin", "admin2"
    tick(f, "recv_edit", true);
    f.save_btn->invoke();
    loop::settle();
    const Record u = db().get_user("admin2");
    ASSERT_FALSE(u.is_null());
    EXPECT_EQ(u["role"], "Kassir");
    EXPECT_EQ(u["full_name"], "Admin");
    EXPECT_EQ(db().user_terminal("admin2"), "Kassa 3");
    EXPECT_EQ(rights_of("admin2"), Texts{"recv_edit"});
    EXPECT_EQ(dialogs->messages.back(),
              "info|İstifadəçi yaradıldı|Giriş adını və şifrəni işçiyə təhvil verin.\nŞifrəni "
              "yalnız Admin dəyişə bilər.");
    EXPECT_EQ(journal("İstifadəçi əlavə edildi"), 1);
    // The screen was built anew with the new row; a second user on the same template login is
    // refused and that form stays open with what was typed.
    EXPECT_EQ(shown().user_rows.size(), 2u);
    UserForm& again = form();
    pick_template(again, "Admin");
    put(again.pw_e, "gizli88");
    put(again.pw2_e, "gizli88");
    again.save_btn->invoke();
    EXPECT_EQ(text(again.err), "Bu istifadəçi adı artıq mövcuddur");
    EXPECT_NE(again.win, nullptr);
    EXPECT_EQ(again.user_e->get(), "admin2");
}

TEST_F(UserFormTest, AnEditIsStoredWholeOrNotAtAllAndARefusalKeepsTheFormOnItsUser) {
    ASSERT_TRUE(db().add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    db().set_user_terminal("kassa1", "Kassa 1");
    db().set_user_perms("kassa1", Record::array({"recv_edit"}));
    db().conn().run("DELETE FROM audit_log");
    UserForm& f = form(std::string("kassa1"));
    EXPECT_EQ(Tk::get().call({"wm", "title", f.win->path()}), "İstifadəçini redaktə et");
    EXPECT_EQ(f.templates, nullptr);
    EXPECT_EQ(f.pw_e, nullptr);
    EXPECT_EQ(f.term_var->get(), "Kassa 1");
    put(f.user_e, "leyla");
    put(f.name_e, "   ");
    f.term_var->set("Kassa 2");
    tick(f, "recv_edit", false);
    tick(f, "product_edit", true);
    f.save_btn->invoke();
    EXPECT_EQ(text(f.err), "Ad Soyad boş ola bilməz");
    // Nothing moved: the login, the till and the rights are as they were.
    EXPECT_FALSE(db().get_user("kassa1").is_null());
    EXPECT_TRUE(db().get_user("leyla").is_null());
    EXPECT_EQ(db().user_terminal("kassa1"), "Kassa 1");
    EXPECT_EQ(rights_of("kassa1"), Texts{"recv_edit"});
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM audit_log"), 0);
    // The same form, put right, saves everything under the new login.
    put(f.name_e, "Leyla Məmmədova");
    f.save_btn->invoke();
    loop::settle();
    EXPECT_TRUE(db().get_user("kassa1").is_null());
    EXPECT_EQ(db().get_user("leyla")["full_name"], "Leyla Məmmədova");
    EXPECT_EQ(db().user_terminal("leyla"), "Kassa 2");
    EXPECT_EQ(db().user_terminal("kassa1"), "");
    EXPECT_EQ(rights_of("leyla"), Texts{"product_edit"});
    EXPECT_EQ(journal("Giriş adı dəyişdirildi"), 1);
    EXPECT_EQ(journal("İstifadəçi dəyişdirildi"), 1);
    EXPECT_EQ(journal("Hüquqlar dəyişdi"), 1);
    EXPECT_EQ(shown().user_rows.back().username, "leyla");
}

TEST_F(UserFormTest, AnUnchangedSetOfRightsWritesNoRightsRowAndAutoRemovesTheTill) {
    ASSERT_TRUE(db().add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    db().set_user_terminal("kassa1", "Kassa 1");
    db().set_user_perms("kassa1", Record::array({"recv_edit"}));
    db().conn().run("DELETE FROM audit_log");
    UserForm& f = form(std::string("kassa1"));
    tick(f, "recv_edit", false);
    tick(f, "recv_edit", true);
    f.term_var->set(USER_FORM_AUTO_TILL);
    f.save_btn->invoke();
    loop::settle();
    EXPECT_EQ(journal("Hüquqlar dəyişdi"), 0);
    EXPECT_EQ(db().user_terminal("kassa1"), "");
    EXPECT_EQ(rights_of("kassa1"), Texts{"recv_edit"});
}

TEST_F(UserFormTest, AnAdministratorRenamingThemselfIsFollowedByTheSessionAndTheJournal) {
    UserForm& f = form(std::string("admin1"));
    EXPECT_TRUE(f.is_self);
    EXPECT_EQ(text_of(f.role_menu->cget("state")), "disabled");
    EXPECT_TRUE(f.perm_vars.empty());  // an Admin gets no extra rights
    put(f.user_e, "aysel");
    put(f.name_e, "Aysel Qasımova");
    f.save_btn->invoke();
    loop::settle();
    EXPECT_EQ(window->signed_in_user()["username"], "aysel");
    EXPECT_EQ(window->signed_in_user()["full_name"], "Aysel Qasımova");
    EXPECT_EQ(db().actor_username(), "aysel");
    EXPECT_EQ(db().conn().scalar(
                  "SELECT username FROM audit_log WHERE action = 'Giriş adı dəyişdirildi'"),
              "aysel");
    // Still the administrator under the new name: the screen shows the own row and its change.
    const UsersScreen::UserRow& me = shown().user_rows.front();
    EXPECT_EQ(me.username, "aysel");
    EXPECT_EQ(text(me.cells[0]), "Aysel Qasımova  (siz)");
    ASSERT_TRUE(db().add_user("kassa9", "pass99", "Kassir", "Kassa Doqquz").is_null());
    EXPECT_EQ(db().conn().scalar(
                  "SELECT username FROM audit_log WHERE action = 'İstifadəçi əlavə edildi'"),
              "aysel");
}

TEST_F(UserFormTest, WhatTheFormHidesFromWhom) {
    ASSERT_TRUE(db().save_role("Baş Admin", "Admin", Record::array({"pos"})).is_null());
    ASSERT_TRUE(db().add_user("boss", "pass11", "Baş Admin", "Baş").is_null());
    db().set_user_perms("boss", Record::array({"recv_edit"}));
    // An Admin-based user: no rights block, and saving leaves the stored rights alone.
    UserForm& f = form(std::string("boss"));
    EXPECT_TRUE(f.perm_vars.empty());
    EXPECT_NE(text_of(f.role_menu->cget("state")), "disabled");
    f.save_btn->invoke();
    loop::settle();
    EXPECT_EQ(rights_of("boss"), Texts{"recv_edit"});
    // A login not in the store opens the new-user form.
    UserForm& fresh = form(std::string("nobody"));
    EXPECT_FALSE(fresh.username.has_value());
    EXPECT_NE(fresh.pw_e, nullptr);
    EXPECT_EQ(fresh.name_e->get(), "");
    fresh.cancel_btn->invoke();
    loop::settle();
    // A viewer who is no administrator sees the login disabled and no rights.
    window->set_signed_in_user(
        Record{{"username", "boss"}, {"role", "Operator"}, {"full_name", "Baş"}});
    std::shared_ptr<UserForm> other =
        UserForm::_user_form(*window, users_host_of(*window), std::string("admin1"), {});
    loop::wait(200);
    EXPECT_EQ(text_of(other->user_e->cget("state")), "disabled");
    EXPECT_EQ(other->user_e->get(), "admin1");
    EXPECT_TRUE(other->perm_vars.empty());
    other->close();
}

}  // namespace
}  // namespace varokan::app::testing
