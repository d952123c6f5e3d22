// The restaurant's users and rights on its window: the waiter right made once, the rights'
// descriptions, the users list with its row actions, and the user form (a new waiter who
// then signs in, a rename stored with the rest or not at all, the refusals worded as rights).
#include "restaurant/screens/users/rs_users_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/edition.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/users/role_info.h"
#include "app/screens/users/user_form.h"
#include "restaurant/screens/roles/rs_roles_editor.h"
#include "restaurant/shell/rs_login_panel.h"
#include "store/data_store.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Drives the users screen by its buttons, keys and form, then checks what reached the store and
// what the rebuilt list shows. sign_in_as sets both halves of a session, the window's user record
// and the store's actor; the service login cases set the two by hand. Store changes answer with a
// null Record when they succeed and with an error otherwise, hence the many is_null checks. Saving
// or deactivating rebuilds the list, so later checks fetch the screen again through shown()
// instead of keeping the reference from users().
class RsUsers : public RsWindowTest {
  protected:
    StoreInterface& store() { return *window->shop_store(); }
    // The cast to a reference throws std::bad_cast if the window's store is not a local DataStore,
    // so a wrong setup fails at once.
    DataStore& db() { return dynamic_cast<DataStore&>(store()); }
    testing::FakeDialogs& fake() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }
    // Counts the audit entries of one action, which shows whether something was done once or
    // repeated even when the final state looks the same.
    int64_t journal(const std::string& action) {
        return db()
            .conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})
            .get<int64_t>();
    }
    // A stored user signed in, the store acting for them.
    void sign_in_as(const std::string& login, const std::string& role,
                    const std::string& name = "Aysel Quliyeva") {
        // The user is added before the actor changes below, so a second sign-in adds its user in
        // the name of the first: menecer is created while admin1 still acts.
        if (store().get_user(login).is_null())
            ASSERT_TRUE(store().add_user(login, "1234", role, name).is_null());
        // The window's record carries both the base and the right's own name: for Ofisiant, role
        // is Kassir and role_name is Ofisiant.
        const std::string base = text_of(store().role_base(role));
        window->set_signed_in_user(Record{
            {"username", login}, {"role", base}, {"role_name", role}, {"full_name", name}});
        store().set_actor(login, name);
        window->_build_layout();
        app::loop::settle();
    }
    // Navigating makes the screen anew from the store, so rights or users changed directly in the
    // store beforehand are picked up.
    RsUsersScreen& users() {
        window->_navigate("users");
        app::loop::settle();
        return dynamic_cast<RsUsersScreen&>(*window->current_screen());
    }
    // Reads the current screen without navigating, for checks after an action that has itself
    // rebuilt the list.
    RsUsersScreen& shown() { return dynamic_cast<RsUsersScreen&>(*window->current_screen()); }
    // Without a login the form is for a new user. It goes through users() first, so the screen's
    // opening steps, such as making the waiter right, run before the form reads the rights.
    app::UserForm& form(const std::optional<std::string>& login = std::nullopt) {
        RsUsersScreen& s = users();
        s._user_form(login);
        app::loop::wait(200);
        return *s.form;
    }
    static void put(ui::Entry* e, const std::string& value) {
        // Insert adds to what is there, so the old text has to go first: putting kassa.2 into a
        // field holding kassa would otherwise join the two.
        e->erase("0", "end");
        e->insert("0", value);
    }
    static std::string text(const ui::Widget* w) { return text_of(w->cget("text")); }
    std::string role_info(const std::string& role) {
        const app::Edition& e = window->edition();
        return app::_role_info(store(), e, e.ROLE_DESCRIPTIONS, role);
    }
    // A press on the segment `value`, as the pointer makes it.
    void pick(ui::SegmentedButton* seg, const std::string& value) {
        const auto& values = seg->values();
        // A value that is not offered gives an index equal to the size, which the assertion below
        // catches before the span is asked for.
        const int i = static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        // Six pixels in from the segment's left edge lands inside it whatever the width of its
        // text.
        const int x = seg->segment_span(i).first + 6;
        const std::string path = seg->path();
        tk({"event", "generate", path, "<Enter>", "-x", std::to_string(x), "-y", "10"});
        tk({"event", "generate", path, "<ButtonPress-1>", "-x", std::to_string(x), "-y", "10", "-button", "1"});
        tk({"event", "generate", path, "<ButtonRelease-1>", "-x", std::to_string(x), "-y", "10", "-button", "1"});
        app::loop::settle();
    }
    void select(RsUsersScreen& s, const std::string& login) {
        s.tree->select_only(login);
        app::loop::settle();
    }
};

// Opening the screen is what creates the waiter right; the journal count tells a single creation
// from a repeated one.
TEST_F(RsUsers, AFreshRestaurantGetsTheWaiterRightOnceWithItsDescriptions) {
    sign_in("Admin");
    users();
    EXPECT_EQ(store().all_roles(), Record::array({"Admin", "Operator", "Kassir", "Ofisiant"}));
    EXPECT_EQ(text_of(store().role_base("Ofisiant")), "Kassir");
    EXPECT_EQ(store().role_views("Ofisiant"), Record::array({"frontoffice"}));
    EXPECT_EQ(journal("Rol dəyişdirildi"), 1);
    RsUsersScreen& s = users();
    EXPECT_EQ(journal("Rol dəyişdirildi"), 1);  // a second opening asks nothing more
    ASSERT_EQ(s.role_cards.size(), 4u);
    const Texts infos = {"Bütün bölmələr, istifadəçilər, parametrlər, sənədlərin düzəlişi",
                         "Məhsullar, kalkulyasiya, mal qəbulu, inventarizasiya, stok, firmalar",
                         "Front office (back office-dən giriş ilə) — ödəniş, növbə, Z",
                         "Yalnız Front office — giriş edən kimi zal açılır"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(text(s.role_cards[i].info), infos[i]);
        EXPECT_EQ(tk({"grid", "info", s.role_cards[i].card->path()}).find("-row 0") !=
                      std::string::npos,
                  true);
    }
    // Deleted meanwhile, it comes back at the next opening.
    ASSERT_TRUE(store().delete_role("Ofisiant").is_null());
    // The form is opened through the users screen, so this counts as that next opening.
    form();
    EXPECT_EQ(store().role_views("Ofisiant"), Record::array({"frontoffice"}));
}

TEST_F(RsUsers, RightsAreDescribedByTheirOwnSectionsUnlessTheTextIsFixed) {
    sign_in("Admin");
    users();
    // Passing the present name as the last argument changes an existing right, while nullptr makes
    // a new one. A null Record means it was stored.
    ASSERT_EQ(store().save_role("Kassir", "Kassir", Record::array({"frontoffice", "stock"}), "Kassir"), Record());
    ASSERT_TRUE(store().save_role("Ofisiant", "Kassir", Record::array({"frontoffice", "home"}), "Ofisiant").is_null());
    ASSERT_TRUE(store().save_role("Barmen", "Kassir", Record::array({"stock", "home", "frontoffice"}), nullptr).is_null());
    ASSERT_TRUE(store().save_role("Anbar", "Operator",
                                  Record::array({"home", "products", "recipes", "receiving",
                                                 "stockdocs", "stock", "rep_stock", "suppliers"}),
                                  nullptr)
                    .is_null());
    // Admin and Ofisiant keep their fixed texts, Ofisiant even with home added to its views.
    // Kassir's changed views replace its text by a list of sections. Barmen was stored as stock,
    // home, frontoffice but reads in the menu's order, after the name of its base. Anbar has eight
    // views: six are named and the other two become "və daha 2".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Admin", "Bütün bölmələr, istifadəçilər, parametrlər, sənədlərin düzəlişi"},
        {"Kassir", "Front office, Stok"},
        {"Ofisiant", "Yalnız Front office — giriş edən kimi zal açılır"},
        {"Barmen", "Kassir hüquqları • Xülasə, Front office, Stok"},
        {"Anbar",
         "Operator hüquqları • Xülasə, Məhsullar, Kalkulyasiya, Mal qəbulu, İnventarizasiya, "
         "Stok və daha 2"},
    };
    for (const auto& [role, info] : cases) EXPECT_EQ(role_info(role), info) << role;

    // The fifth right starts a second row at the left, 10 px below the first.
    RsUsersScreen& s = users();
    // The four rights of a fresh restaurant plus Barmen and Anbar.
    ASSERT_EQ(s.role_cards.size(), 6u);
    const std::string fifth = tk({"grid", "info", s.role_cards[4].card->path()});
    EXPECT_NE(fifth.find("-column 0 -row 1"), std::string::npos) << fifth;
}

// Needs no window, because user_rows is static and turns plain records into rows; the second
// argument is the login whose row gets the "(siz)" mark.
TEST(RsUserRows, StateTagsLastLoginAndTheOwnRow) {
    const Record users = Record::array({
        {{"username", "admin1"}, {"full_name", "Aysel"}, {"role", "Admin"}, {"active", 1},
         {"must_change", 0}, {"last_login", "2025-03-05T09:07:00"}},
        {{"username", "yeni"}, {"full_name", "Nigar"}, {"role", "Ofisiant"}, {"active", 1},
         {"must_change", 1}, {"last_login", ""}},
        {{"username", "kohne"}, {"full_name", "Rəşad"}, {"role", "Kassir"}, {"active", 0},
         {"must_change", 1}},
    });
    const std::vector<app::TableRow> rows = RsUsersScreen::user_rows(users, "admin1");
    ASSERT_EQ(rows.size(), 3u);
    // The stored 2025-03-05T09:07:00 is shown day first and without seconds.
    EXPECT_EQ(rows[0].values,
              Record::array({"Aysel  (siz)", "admin1", "Admin", "05.03.2025 09:07", "Aktiv"}));
    EXPECT_TRUE(rows[0].tags.empty());
    // An empty last login shows as a dash, and so does the absent field of the next user.
    EXPECT_EQ(rows[1].values, Record::array({"Nigar", "yeni", "Ofisiant", "—", "Şifrəni dəyişməlidir"}));
    EXPECT_EQ(rows[1].tags, Texts{"amber"});
    // This user is both inactive and due to change the password; being inactive wins, in the state
    // text and in the tag alike.
    EXPECT_EQ(rows[2].values, Record::array({"Rəşad", "kohne", "Kassir", "—", "Deaktiv"}));
    EXPECT_EQ(rows[2].tags, Texts{"off"});
}

TEST_F(RsUsers, RowActionsNeedASelectionAndSpareTheOwnRow) {
    sign_in_as("admin1", "Admin");
    ASSERT_TRUE(store().add_user("kassa1", "1234", "Kassir", "Kassa Bir").is_null());
    RsUsersScreen& s = users();
    ASSERT_NE(s.roles_btn, nullptr);
    EXPECT_EQ(s.tree->items(), (Texts{"admin1", "kassa1"}));
    // No selection: nothing happens.
    s.edit_btn->invoke();
    s.password_btn->invoke();
    s.active_btn->invoke();
    EXPECT_EQ(s.form, nullptr);
    // The fake notes each question put to the user, so an empty list proves that the buttons
    // stopped before asking, not merely that the answer was no.
    EXPECT_TRUE(fake().questions.empty());
    // The own row: no reset, no deactivating; editing opens the form.
    select(s, "admin1");
    s.password_btn->invoke();
    s.active_btn->invoke();
    EXPECT_TRUE(fake().questions.empty());
    EXPECT_TRUE(truth_of(store().get_user("admin1")["active"]));
    s.edit_btn->invoke();
    app::loop::wait(200);
    ASSERT_NE(s.form, nullptr);
    EXPECT_EQ(s.form->username, std::optional<std::string>("admin1"));
    s.form->close();
    // Enter in the list edits the selected user too.
    select(s, "kassa1");
    // Tk delivers key events to the widget with the focus, so the list must have it before Return
    // is generated.
    tk({"focus", s.tree->path()});
    tk({"event", "generate", s.tree->path(), "<KeyPress-Return>", "-when", "now"});
    app::loop::wait(200);
    ASSERT_NE(s.form, nullptr);
    EXPECT_EQ(s.form->username, std::optional<std::string>("kassa1"));
    s.form->close();
    // Another user: asked, then deactivated, and the list rebuilt.
    select(s, "kassa1");
    // Queues the yes for the confirmation that the button asks before it touches the store.
    fake().answers = {true};
    s.active_btn->invoke();
    app::loop::settle();
    EXPECT_FALSE(truth_of(store().get_user("kassa1")["active"]));
    // The earlier reference s may belong to the list before the rebuild, so the row is read from
    // the current screen.
    EXPECT_EQ(shown().tree->values("kassa1").back(), "Deaktiv");
}

TEST_F(RsUsers, TheLastActiveAdministratorCannotBeDeactivated) {
    sign_in_as("admin1", "Admin");
    // A second administrator has to exist before admin1 can be switched off, which then leaves
    // rahbar as the last active one.
    ASSERT_TRUE(store().add_user("rahbar", "1234", "Admin", "Rəhbər").is_null());
    ASSERT_TRUE(store().set_active("admin1", false).is_null());  // the other admin is off
    store().set_actor("", "");  // the service login acts: no row is its own
    window->set_signed_in_user(Record{{"username", "Super"}, {"role", "Super"}, {"full_name", ""}, {"service", true}});
    RsUsersScreen& s = users();
    select(s, "rahbar");
    // The question is answered yes on purpose: the refusal has to come after it, as a warning,
    // with the user still active in the store and in the list.
    fake().answers = {true};
    s.active_btn->invoke();
    app::loop::settle();
    EXPECT_EQ(warnings().back(), (std::pair<std::string, std::string>{
                                     "Mümkün deyil", "Sistemdə ən azı bir aktiv Admin qalmalıdır"}));
    EXPECT_TRUE(truth_of(store().get_user("rahbar")["active"]));
    EXPECT_EQ(shown().tree->values("rahbar").back(), "Aktiv");
}

TEST_F(RsUsers, WhoIsNoAdministratorSeesTheListButNoRightsButton) {
    sign_in_as("admin1", "Admin");
    sign_in_as("menecer", "Operator");
    // Replaces the views of the Operator right, so that the users screen can be opened by someone
    // who is not an administrator.
    window->allowed = Texts{"home", "users"};
    RsUsersScreen& s = users();
    EXPECT_EQ(s.roles_btn, nullptr);
    EXPECT_NE(s.edit_btn, nullptr);
    // An existing user's login is read-only for them.
    s._user_form(std::string("admin1"));
    app::loop::wait(200);
    EXPECT_EQ(text_of(s.form->user_e->cget("state")), "disabled");
    s.form->close();
}

TEST_F(RsUsers, ANewUserIsOfferedTheWaiterRightAndTheFormChecksInTheStoresOrder) {
    sign_in_as("admin1", "Admin");
    app::UserForm& f = form();
    EXPECT_EQ(f.win->title(), "İstifadəçi");
    // The restaurant's form offers neither templates, nor a terminal menu, nor single permissions;
    // the right chosen is all there is to set.
    EXPECT_EQ(f.templates, nullptr);
    EXPECT_EQ(f.term_menu, nullptr);
    EXPECT_TRUE(f.perm_vars.empty());
    ASSERT_NE(f.role_seg, nullptr);
    EXPECT_EQ(f.role_seg->values(), (Texts{"Admin", "Operator", "Kassir", "Ofisiant"}));
    EXPECT_EQ(f.role_var->get(), "Ofisiant");
    EXPECT_EQ(text(f.role_line), "Yalnız Front office — giriş edən kimi zal açılır");
    pick(f.role_seg, "Kassir");
    EXPECT_EQ(f.role_var->get(), "Kassir");
    EXPECT_EQ(text(f.role_line), "Front office (back office-dən giriş ilə) — ödəniş, növbə, Z");
    pick(f.role_seg, "Ofisiant");

    put(f.name_e, "Nigar Əliyeva");
    // One form stays open through all the rows, each overwriting the last. Differing passwords are
    // reported first, then a password of three characters, then a login of two characters, one in
    // Cyrillic and one with the letter ə, and finally a login already taken.
    const struct {
        const char *login, *pw, *pw2, *error;
    } refusals[] = {
        {"nigar", "12345", "12346", "Şifrələr uyğun gəlmir"},
        {"nigar", "123", "123", "Şifrə ən azı 4 simvol olmalıdır"},
        {"ab", "1234", "1234", "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər"},
        {"нигар", "1234", "1234", "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər"},
        {"nigarə", "1234", "1234", "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər"},
        {"admin1", "1234", "1234", "Bu istifadəçi adı artıq mövcuddur"},
    };
    for (const auto& r : refusals) {
        put(f.user_e, r.login);
        put(f.pw_e, r.pw);
        put(f.pw2_e, r.pw2);
        f.save();
        EXPECT_EQ(text(f.err), r.error) << r.login;
        // No refused attempt may leave a user behind; admin1 is excepted because it existed
        // before.
        EXPECT_TRUE(store().get_user(r.login).is_null() || std::string(r.login) == "admin1");
    }
    // A right deleted on another computer meanwhile is refused in the restaurant's words.
    f.close();
    ASSERT_TRUE(store().save_role("Barmen", "Kassir", Record::array({"frontoffice"}), nullptr).is_null());
    // A new form is needed for Barmen to be among the segments, since the first was built before
    // that right existed.
    app::UserForm& g = form();
    put(g.name_e, "Nigar Əliyeva");
    pick(g.role_seg, "Barmen");
    // Deleted after it was picked, so the form still holds a name that the store no longer knows.
    ASSERT_TRUE(store().delete_role("Barmen").is_null());
    put(g.user_e, "nigar");
    put(g.pw_e, "1234");
    put(g.pw2_e, "1234");
    g.save();
    EXPECT_EQ(text(g.err), "Hüquq düzgün deyil");
    EXPECT_TRUE(store().get_user("nigar").is_null());
    pick(g.role_seg, "Ofisiant");
    EXPECT_EQ(g.role_var->get(), "Ofisiant");
    // Enter walks the fields and saves in the last one.
    tk({"event", "generate", g.name_e->entry_path(), "<KeyPress-Return>", "-when", "now"});
    app::loop::settle();
    // Asks which field last had the focus within the form's window, which holds even if the window
    // system gave the focus to another window.
    EXPECT_EQ(tk({"focus", "-lastfor", g.win->path()}), g.user_e->entry_path());
    // Keys go to the field with the focus.
    tk({"focus", g.pw2_e->entry_path()});
    tk({"event", "generate", g.pw2_e->entry_path(), "<KeyPress-Return>", "-when", "now"});
    app::loop::settle();
    // A successful save closes the form, so one still open here adds its own error text to the
    // failure.
    if (shown().form && shown().form->win) ADD_FAILURE() << text(shown().form->err);
    const Record made = store().get_user("nigar");
    ASSERT_FALSE(made.is_null());
    EXPECT_EQ(text_of(made["role"]), "Ofisiant");
    EXPECT_TRUE(truth_of(made["active"]));
    EXPECT_FALSE(truth_of(made["must_change"]));
    EXPECT_EQ(fake().messages.back(),
              "info|İstifadəçi yaradıldı|Giriş adını və şifrəni işçiyə təhvil verin.\nŞifrəni "
              "yalnız Admin dəyişə bilər.");
    EXPECT_EQ(shown().tree->values("nigar").back(), "Aktiv");
}

// Five rights still fit the segmented button, as the form with Barmen shows; the sixth turns it
// into a drop-down, and exactly one of the two widgets exists.
TEST_F(RsUsers, SixRightsMakeADropDownAndAMissingWaiterRightGivesTheFirst) {
    sign_in_as("admin1", "Admin");
    users();
    ASSERT_TRUE(store().save_role("Barmen", "Kassir", Record::array({"frontoffice"}), nullptr).is_null());
    ASSERT_TRUE(store().save_role("Aşpaz", "Kassir", Record::array({"frontoffice"}), nullptr).is_null());
    app::UserForm& f = form();
    EXPECT_EQ(f.role_seg, nullptr);
    ASSERT_NE(f.role_menu, nullptr);
    EXPECT_EQ(f.role_menu->values().size(), 6u);
    EXPECT_EQ(f.role_var->get(), "Ofisiant");
    f.close();

    // The waiter right deleted and the store refusing to make it again (the session may not
    // change rights): the list's first right is preselected.
    ASSERT_TRUE(store().delete_role("Ofisiant").is_null());
    ASSERT_TRUE(store().add_user("menecer", "1234", "Operator", "Menecer").is_null());
    // Changes the store's actor alone: the window still shows admin1's session, but the store now
    // judges by menecer's Operator right and refuses to make Ofisiant again.
    store().set_actor("menecer", "Menecer");
    RsUsersScreen& s = users();
    s._user_form(std::nullopt);
    app::loop::wait(200);
    EXPECT_EQ(s.form->role_var->get(), "Admin");
    s.form->close();
}

TEST_F(RsUsers, ALoginGoneMeanwhileOpensTheFormOfANewUser) {
    sign_in_as("admin1", "Admin");
    // No user kohne is stored, so the form drops the login it was given and comes up with password
    // fields and the waiter right preselected.
    app::UserForm& f = form("kohne");
    EXPECT_FALSE(f.username.has_value());
    ASSERT_NE(f.pw_e, nullptr);
    EXPECT_EQ(f.role_var->get(), "Ofisiant");
    EXPECT_EQ(f.name_e->get(), "");
    EXPECT_EQ(f.pw2_e->placeholder(), "şifrəni təkrarlayın");
    EXPECT_EQ(text_of(f.pw_e->cget("show")), "•");
}

TEST_F(RsUsers, ARenameIsStoredWithTheRestOrNotAtAll) {
    sign_in_as("admin1", "Admin");
    ASSERT_TRUE(store().add_user("kassa", "1234", "Kassir", "Kassa").is_null());
    app::UserForm& f = form("kassa");
    EXPECT_EQ(text(f.err), "");
    // An existing user's form has no password field; the password has its own button in the list.
    EXPECT_EQ(f.pw_e, nullptr);
    // The spaces around the login are trimmed on saving, so the user is found as kassa.2.
    put(f.user_e, "  kassa.2 ");
    put(f.name_e, "Kassa İki");
    f.save();
    EXPECT_TRUE(store().get_user("kassa").is_null());
    const Record renamed = store().get_user("kassa.2");
    ASSERT_FALSE(renamed.is_null());
    EXPECT_EQ(text_of(renamed["full_name"]), "Kassa İki");

    // The only administrator renamed by the service login and given another right:
    // refused, and the login stays as it was with everything else; the form stays on that
    // login and saves once corrected.
    store().set_actor("", "");
    window->set_signed_in_user(Record{{"username", "Super"}, {"role", "Super"}, {"full_name", ""}, {"service", true}});
    app::UserForm& other = form("admin1");
    put(other.user_e, "rahbar");
    // Giving the only administrator the Kassir right breaks the rule of one active Admin, and the
    // rename sent with it must fall as well.
    other.role_seg->set("Kassir");
    other.save();
    EXPECT_EQ(text(other.err), "Sistemdə ən azı bir aktiv Admin qalmalıdır");
    EXPECT_FALSE(store().get_user("admin1").is_null());
    EXPECT_TRUE(store().get_user("rahbar").is_null());
    // The form has to keep the old login after the refusal, because the next save looks the user
    // up by it.
    EXPECT_EQ(other.username, std::optional<std::string>("admin1"));
    other.role_seg->set("Admin");
    other.save();
    EXPECT_TRUE(store().get_user("admin1").is_null());
    EXPECT_EQ(text_of(store().get_user("rahbar")["role"]), "Admin");
}

TEST_F(RsUsers, EditingOneselfKeepsTheRightAndFollowsTheNewNameAndLogin) {
    sign_in_as("admin1", "Admin");
    app::UserForm& f = form("admin1");
    EXPECT_EQ(f.win->title(), "İstifadəçi");
    ASSERT_NE(f.role_seg, nullptr);
    // One's own right is locked in the form, while name and login stay open to change.
    EXPECT_EQ(text_of(f.role_seg->cget("state")), "disabled");
    put(f.name_e, "  Aysel Məmmədova ");
    put(f.user_e, "aysel");
    f.save();
    EXPECT_EQ(field(window->signed_in_user(), "username"), "aysel");
    EXPECT_EQ(field(window->signed_in_user(), "full_name"), "Aysel Məmmədova");
    // The store's actor has to move along with the login; left at admin1, it would name a user
    // that no longer exists.
    EXPECT_EQ(db().actor_username(), "aysel");
    // Still signed in under the new login: the own row is marked and further changes work.
    RsUsersScreen& s = shown();
    EXPECT_EQ(s.tree->values("aysel").front(), "Aysel Məmmədova  (siz)");
    // Adding a user is accepted, which shows that the store still finds administrator rights under
    // the new login.
    EXPECT_TRUE(store().add_user("kassa", "1234", "Kassir", "Kassa").is_null());
}

TEST_F(RsUsers, AWaiterMadeInTheFormSignsIn) {
    sign_in_as("admin1", "Admin");
    app::UserForm& f = form();
    put(f.name_e, "Orxan Ofisiant");
    put(f.user_e, "orxan");
    put(f.pw_e, "4321");
    put(f.pw2_e, "4321");
    app::loop::screenshot("rs_user_form_new", f.win->path());
    f.save();
    ASSERT_FALSE(store().get_user("orxan").is_null());
    app::loop::wait(200);
    app::loop::screenshot("rs_users_screen", window->path());

    window->show_login_panel();
    app::loop::wait(400);  // past the panel's focus step
    RsLoginPanel* panel = window->rs_login_panel();
    ASSERT_NE(panel, nullptr);
    std::string shown_as;
    // The login box lists display labels rather than logins, so the label belonging to orxan is
    // looked up first and then set as the choice.
    for (const auto& [label, name] : panel->_login_users)
        if (name == "orxan") shown_as = label;
    ASSERT_FALSE(shown_as.empty());
    panel->username_entry->set(shown_as);
    tk({panel->password_entry->entry_path(), "insert", "0", "4321"});
    tk({"focus", panel->password_entry->entry_path()});
    tk({"event", "generate", panel->password_entry->entry_path(), "<KeyPress-Return>", "-when",
        "now"});
    // Signing in finishes in the event loop some time after the key press, so the wait is for the
    // session's user and not for a fixed time.
    run_until([&] { return field(window->signed_in_user(), "username") == "orxan"; });
    // The panel is gone once the sign-in succeeds; if it remains, its error and the chosen name
    // explain the failure.
    if (RsLoginPanel* still = window->rs_login_panel())
        ADD_FAILURE() << text(still->login_error) << "|" << still->username_entry->get();
    EXPECT_EQ(field(window->signed_in_user(), "username"), "orxan");
    // The session keeps the right's own name, not just its base Kassir.
    EXPECT_EQ(field(window->signed_in_user(), "role_name"), "Ofisiant");
    app::loop::wait(1000);
    app::loop::screenshot("rs_waiter_signed_in", window->path());
}

}  // namespace
}  // namespace varokan::restaurant
