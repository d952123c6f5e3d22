// The roles editor on the retail window under Xvfb, opened from a test host: its first panel,
// making, renaming and deleting custom roles, changing and resetting a base role's sections,
// and the refusals of the store shown in the panel; every step checked in `users` and in
// `roles_config` of `meta`.
#include "app/screens/roles/roles_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/roles.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/pointer.h"
#include "tests/app/user_record.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

namespace loop = app::loop;

// The fixture keeps at most one editor, in `editor`: open() replaces it and TearDown closes what
// is left. The helpers act through the real widgets and then read two sides, the panel for what
// the user sees and the database for what was stored, so a test can tell a refusal shown from a
// refusal that also wrote nothing.
class RolesWindow : public testing::WindowFixture<MainWindow> {
  protected:
    // The local store is put in place before sign_in(), because sign_in() also names the actor in
    // whatever store the window holds at that moment. An actor set earlier would belong to the
    // store just replaced.
    void SetUp() override {
        WindowFixture::SetUp();
        testing::install_fake_dialogs(*window);
        window->replace_store(window->open_local_store("market"));
        sign_in(testing::user_record("admin1", "Admin", "Admin"));
        window->geometry("1280x860+0+0");
        loop::settle();
    }
    // The editor goes first, while the main window it was opened on still exists. The error count
    // is read after that, so an error raised in a callback during closing fails the test as well.
    void TearDown() override {
        if (editor) editor->close();
        editor.reset();
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        WindowFixture::TearDown();
    }
    // The window and the store each keep their own idea of who is working, so both are told.
    // Changing one alone would leave the screen under one user and the store's actor under
    // another.
    void sign_in(const Record& user) {
        window->set_signed_in_user(user);
        db().set_actor(text_of(user["username"]), text_of(user["full_name"]));
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Gives nullptr when the editor refuses to open for the signed-in user. The callback adds to
    // `closes`, which lets a test count how often the editor reported its end.
    RolesEditor* open() {
        editor = RolesEditor::open(*window, [this] { ++closes; });
        loop::settle();
        return editor.get();
    }
    // Writes the row straight into `users` with a fixed salt and hash, so the user serves to hold
    // a role and not to log in. The username doubles as the full name, and `active` 0 makes a user
    // who is switched off but still holds the role.
    void user(const std::string& username, const std::string& role, int active = 1) {
        db().conn().transaction([&] {
            db().conn().run(
                "INSERT INTO users(username, salt, password_hash, role, full_name, active) "
                "VALUES (?, 'aa', 'bb', ?, ?, ?)",
                {username, role, username, active});
        });
    }
    std::string role_of(const std::string& username) {
        return text_of(db().conn().scalar("SELECT role FROM users WHERE username = ?", {username}));
    }
    // `roles_config` as stored, "" when never written.
    std::string stored_roles() { return text_of(db().get_meta("roles_config", "")); }

    // Asked of the editor again at each use, so that after a click the helpers read the panel as
    // it is now.
    const RolesEditor::Panel& panel() { return editor->panel(); }
    // An unknown view records a test failure and gives nullptr.
    ui::CheckBox* box(const std::string& view) {
        for (const auto& [v, b] : panel().sections)
            if (v == view) return b;
        ADD_FAILURE() << "no section " << view;
        return nullptr;
    }
    // The views come in the order of the panel's boxes, not in the order of ticking, so comparing
    // the result also checks the order of the sections.
    Texts ticked() {
        Texts out;
        for (const auto& [v, b] : panel().sections)
            if (b->get()) out.push_back(v);
        return out;
    }
    // Sets each box one way or the other, so no tick from an earlier step survives. An empty list
    // clears the whole panel, which is how the refusal of a role without sections is reached.
    void tick_only(const Texts& views) {
        for (const auto& [v, b] : panel().sections) {
            if (std::find(views.begin(), views.end(), v) != views.end())
                b->select();
            else
                b->deselect();
        }
    }
    void type_name(const std::string& text) {
        panel().name->erase("0", "end");
        panel().name->insert("0", text);
    }
    void click(ui::Widget* w) { loop::click_widget(w); }
    // Returns straight after the click, so the loop does not go on over a list that the click may
    // have rebuilt.
    void pick_role(const std::string& role) {
        for (const RolesEditor::ListEntry& e : editor->list())
            if (e.role == role) return click(e.button);
        ADD_FAILURE() << "no role " << role;
    }
    // Reads the button texts, where a custom role carries a star after its name. highlighted()
    // gives the bare role names instead, so the two are compared with different strings for the
    // same role.
    Texts listed() {
        Texts out;
        for (const RolesEditor::ListEntry& e : editor->list())
            out.push_back(text_of(e.button->cget("text")));
        return out;
    }
    // The roles whose list button is filled as the shown one.
    Texts highlighted() {
        Texts out;
        for (const RolesEditor::ListEntry& e : editor->list())
            if (text_of(e.button->cget("fg_color")) == COLOR_EMERALD) out.push_back(e.role);
        return out;
    }
    std::string message() { return text_of(panel().message->cget("text")); }
    std::string message_color() { return text_of(panel().message->cget("text_color")); }
    std::string middle(const std::string& key) {
        return text_of(editor->middle_button()->cget(key));
    }

    // How many top-level windows of the main window have the title `title`.
    int titled(const std::string& title) {
        // Tk lists the direct children of the window, plain widgets among them. A child counts as
        // a window of its own when it is its own toplevel, and then its title is compared.
        int n = 0;
        std::istringstream children(tk({"winfo", "children", window->path()}));
        for (std::string w; children >> w;)
            if (tk({"winfo", "toplevel", w}) == w && tk({"wm", "title", w}) == title) ++n;
        return n;
    }

    std::shared_ptr<RolesEditor> editor;
    int closes = 0;
};

TEST_F(RolesWindow, OnlyAnAdministratorGetsTheWindow) {
    // The custom role stands on Admin. In the cases below its holder gets the window although the
    // role's name is not Admin, while holders of Operator and Kassir do not: the base role
    // decides.
    ASSERT_TRUE(db().save_role("Baş kassir", "Admin", Record::array({"pos"})).is_null());
    struct Case {
        Record user;
        bool opens;
    };
    const std::vector<Case> cases = {
        {testing::user_record("kassir1", "Kassir", "Kassir"), false},
        {testing::user_record("operator1", "Operator", "Operator"), false},
        {testing::user_record("bas", "Admin", "Baş kassir"), true},
        {testing::user_record("SV", "Super", "Super"), true},
    };
    for (const Case& c : cases) {
        sign_in(c.user);
        // The pointer and the count of titled windows are both checked, so a window left on the
        // screen behind a null result would be noticed. The editor is closed at the end of each
        // round, which lets the next case start from zero windows.
        EXPECT_EQ(open() != nullptr, c.opens) << c.user.dump();
        EXPECT_EQ(titled("Rollar"), c.opens ? 1 : 0) << c.user.dump();
        if (editor) editor->close();
        editor.reset();
        loop::settle();
        EXPECT_EQ(titled("Rollar"), 0) << c.user.dump();
    }
}

TEST_F(RolesWindow, OpensOnTheCashierWithItsStandardSections) {
    open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->window()->title(), "Rollar");
    EXPECT_EQ(panel().role, std::optional<std::string>("Kassir"));
    EXPECT_EQ(highlighted(), Texts{"Kassir"});
    EXPECT_EQ(listed(), (Texts{"Admin", "Operator", "Kassir"}));
    EXPECT_EQ(panel().name->get(), "Kassir");
    // The name and the base of a built-in role cannot be edited, so both fields are disabled. The
    // middle button offers a reset here; for a custom role it offers deletion.
    EXPECT_EQ(text_of(panel().name->cget("state")), "disabled");
    EXPECT_EQ(panel().base_choice->get(), "Kassir");
    EXPECT_EQ(text_of(panel().base_choice->cget("state")), "disabled");
    EXPECT_EQ(middle("text"), ROLES_RESET);
    EXPECT_EQ(middle("text_color"), COLOR_AMBER);
    EXPECT_EQ(ticked(), (Texts{"pos", "history", "shifts"}));
    // All twenty sections of the Admin row are offered, each under its menu title.
    ASSERT_EQ(panel().sections.size(), 20u);
    EXPECT_EQ(text_of(box("gift_cards")->cget("text")), "Hədiyyə kartları");
    EXPECT_EQ(text_of(box("whmove")->cget("text")), "Anbar → Mağaza");
    EXPECT_EQ(text_of(box("pos")->cget("text")), "POS Kassa");
}

TEST_F(RolesWindow, CreatesANewRoleUnderItsTrimmedName) {
    open();
    click(editor->new_button());
    // A role not yet created has no entry in the list, so nothing is highlighted, and with nothing
    // to reset or delete the middle button is a disabled dash.
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(text_of(editor->save_button()->cget("text")), ROLES_CREATE);
    EXPECT_EQ(middle("text"), "—");
    EXPECT_EQ(middle("state"), "disabled");
    EXPECT_EQ(ticked(), (Texts{"pos", "history", "shifts"}));
    // Another base role leaves the ticks as they are.
    panel().base_choice->set("Operator");
    EXPECT_EQ(ticked(), (Texts{"pos", "history", "shifts"}));

    type_name("  Anbarçı  ");
    tick_only({});
    // Refused for want of a section. The stored text is still "", which means `roles_config` was
    // never written, not that it was written empty.
    click(editor->save_button());
    EXPECT_EQ(message(), ROLES_NO_SECTION);
    EXPECT_EQ(stored_roles(), "");

    // The name typed before the refusal is still in the field, so ticking sections is enough for
    // the second attempt. It was typed with two spaces on either side and is stored without them.
    tick_only({"pos", "receiving"});
    click(editor->save_button());
    EXPECT_EQ(stored_roles(), R"({"Anbarçı": {"base": "Operator", "views": ["pos", "receiving"]}})");
    EXPECT_EQ(listed(), (Texts{"Admin", "Operator", "Kassir", "Anbarçı  ★"}));
    EXPECT_EQ(highlighted(), Texts{"Anbarçı"});
    EXPECT_EQ(panel().name->get(), "Anbarçı");
    EXPECT_EQ(message(), ROLES_SAVED);
    EXPECT_EQ(message_color(), COLOR_EMERALD);
    EXPECT_EQ(middle("text"), ROLES_DELETE);
    EXPECT_EQ(middle("text_color"), COLOR_RED);
}

TEST_F(RolesWindow, RenameMovesTheUsersAndTheRoleToTheEnd) {
    ASSERT_TRUE(db().save_role("Satıcı", "Kassir", Record::array({"pos"})).is_null());
    // A null list of views is kept as null in the stored text, apart from a list with names in it.
    ASSERT_TRUE(db().save_role("Anbar", "Operator", nullptr).is_null());
    user("aysel", "Satıcı");
    // A switched-off user must follow the rename too, otherwise the row would name a role that no
    // longer exists.
    user("leyla", "Satıcı", 0);
    open();
    pick_role("Satıcı");
    EXPECT_EQ(panel().base_choice->get(), "Kassir");
    // A name that is taken, a base role's included, is refused and nothing moves.
    for (const char* taken : {"Anbar", "Kassir"}) {
        type_name(taken);
        click(editor->save_button());
        EXPECT_EQ(message(), "Bu adda rol artıq var") << taken;
        EXPECT_EQ(message_color(), COLOR_RED);
        EXPECT_EQ(role_of("aysel"), "Satıcı");
    }
    // The renamed role leaves its old place and is added anew. "Satıcı" was stored before "Anbar",
    // and as "Satış" it comes after it, both in the stored text and in the list, with its base and
    // views unchanged.
    type_name("Satış");
    click(editor->save_button());
    EXPECT_EQ(message(), ROLES_SAVED);
    EXPECT_EQ(role_of("aysel"), "Satış");
    EXPECT_EQ(role_of("leyla"), "Satış");
    EXPECT_EQ(stored_roles(), R"({"Anbar": {"base": "Operator", "views": null}, )"
                              R"("Satış": {"base": "Kassir", "views": ["pos"]}})");
    EXPECT_EQ(listed(), (Texts{"Admin", "Operator", "Kassir", "Anbar  ★", "Satış  ★"}));
    EXPECT_EQ(highlighted(), Texts{"Satış"});
}

TEST_F(RolesWindow, RefusesAHeldRolesDeletionAndANewRoleNamedAfterABaseRole) {
    ASSERT_TRUE(db().save_role("Satıcı", "Kassir", Record::array({"pos"})).is_null());
    ASSERT_TRUE(db().save_role("Boş", "Kassir", Record::array({"pos"})).is_null());
    user("aysel", "Satıcı");
    // The second holder is switched off and still counts: the refusal below speaks of 2 users.
    user("leyla", "Satıcı", 0);
    open();
    const std::string before = stored_roles();

    pick_role("Satıcı");
    click(editor->middle_button());
    EXPECT_EQ(message(), "Bu rolda 2 istifadəçi var — əvvəlcə onların rolunu dəyişin");
    EXPECT_EQ(message_color(), COLOR_RED);
    // After the refusal the panel stays on the same role, so the user can go and change the
    // holders first.
    EXPECT_EQ(panel().role, std::optional<std::string>("Satıcı"));

    // "Kassir" typed as a new role would otherwise rewrite the cashiers' sections.
    click(editor->new_button());
    type_name("Kassir");
    // "dashboard" is not among the cashier's standard sections, so this choice would be a real
    // change if it reached the base role. The null role_views() below shows that nothing was
    // stored for Kassir.
    tick_only({"pos", "dashboard"});
    click(editor->save_button());
    EXPECT_EQ(message(), "Bu adda rol artıq var");
    EXPECT_EQ(stored_roles(), before);
    EXPECT_TRUE(db().role_views("Kassir").is_null());
    EXPECT_FALSE(panel().role.has_value());

    // A role nobody holds goes, and the panel turns into a new role's.
    pick_role("Boş");
    click(editor->middle_button());
    EXPECT_EQ(stored_roles(), R"({"Satıcı": {"base": "Kassir", "views": ["pos"]}})");
    EXPECT_FALSE(panel().role.has_value());
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(middle("text"), "—");
    EXPECT_EQ(middle("state"), "disabled");
    EXPECT_EQ(role_of("aysel"), "Satıcı");
}

TEST_F(RolesWindow, ABaseRolesSectionsChangeAndGoBackToTheStandard) {
    open();
    pick_role("Operator");
    // Taken from the panel before anything changes and checked against default_sections(). After
    // the reset the ticks are compared with this same list.
    const Texts standard = ticked();
    EXPECT_EQ(standard, RolesEditor::default_sections(*window, "Operator"));
    tick_only({"pos", "reports"});
    click(editor->save_button());
    EXPECT_EQ(message(), ROLES_SAVED);
    // Ticked as "pos" and "reports" but stored as "reports" and "pos", since the panel's own order
    // of sections is what gets written. A changed base role is stored with itself as its base and
    // gets no star in the list.
    EXPECT_EQ(stored_roles(), R"({"Operator": {"base": "Operator", "views": ["reports", "pos"]}})");
    EXPECT_EQ(listed(), (Texts{"Admin", "Operator", "Kassir"}));
    EXPECT_EQ(ticked(), (Texts{"reports", "pos"}));

    click(editor->middle_button());
    // The text is "{}" and not "", because the setting has been written once and the reset took
    // out its one entry.
    EXPECT_EQ(stored_roles(), "{}");
    EXPECT_EQ(ticked(), standard);
    EXPECT_EQ(panel().role, std::optional<std::string>("Operator"));
    // Again on a role with nothing stored: the same panel, nothing written.
    click(editor->middle_button());
    EXPECT_EQ(stored_roles(), "{}");
    EXPECT_EQ(ticked(), standard);
}

TEST_F(RolesWindow, EscapeWhileTypingClosesWithoutSaving) {
    open();
    click(editor->new_button());
    type_name("Yarımçıq");
    // The key event goes to the inner entry of the composite field, as a real key press would
    // while typing. Without the focus there the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(loop::give_focus(panel().name->entry_path()));
    tk({"event", "generate", panel().name->entry_path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(closes, 1);
    // The window is gone while the editor object lives on, held by the fixture's pointer. That is
    // what makes the second close() further down possible to try.
    EXPECT_EQ(editor->window(), nullptr);
    EXPECT_EQ(stored_roles(), "");
    EXPECT_EQ(db().all_roles(), Record(ROLES));
    editor->close();  // a second close does nothing
    EXPECT_EQ(closes, 1);
}

// ----- Pictures -----

class RolesWindowPictures : public RolesWindow {};

// Each mode opens its own editor and closes it again, so the window in a picture was built wholly
// under that mode. The main window is given its background by hand, as it was built before the
// mode changed.
TEST_F(RolesWindowPictures, LightAndDark) {
    ASSERT_TRUE(db().save_role("Anbarçı", "Operator", Record::array({"pos", "receiving"})).is_null());
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", window->look()._bg()}});
        open();
        pick_role("Anbarçı");
        type_name("Kassir");
        click(editor->save_button());  // refused: the message line shows it
        // Brought to the front before the short wait, so that the main window does not cover it in
        // the picture.
        tk({"raise", editor->window()->path()});
        loop::wait(200);
        loop::screenshot(std::string("roles_editor_") + mode, editor->window()->path());
        editor->close();
        editor.reset();
    }
}

}  // namespace
}  // namespace varokan::app
