// The user form's one save (`edit_user`): login, name, role, till and rights stored together
// in one transaction or not at all, the journal rows of what changed, and the acting user who
// follows their own rename. Rows that only need to exist get a dummy password hash.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

// Saves users through edit_user and rename_user and reads back what reached the accounts, the
// sales history, the meta keys and the journal. A refusal comes back as a text and success as
// null, while a caller without the right, rights that are no list and a database failure come as
// exceptions. The fixture gives each test two users, one sale and an acting administrator. Tests
// of refusals and failures compare state() before and after the call, and tests of accepted edits
// read the changed values or the rows of journal().
const char* const NO_USER = "İstifadəçi tapılmadı";

class UserEdit : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        put_user("kassa1", "Kassir", "Aygün Kassir");
        put_user("oper1", "Operator", "Orxan Operator");
        // The sale gives a rename a history row to carry: its cashier must follow kassa1 to the
        // new login.
        sql("INSERT INTO sales(id, created_at, total, cashier_username) "
            "VALUES ('s1', 'x', 1, 'kassa1')");
        store->set_meta("last_username", "kassa1");
        // kassa1 has an entry in both maps, so a rename has something to move; oper1 is the
        // neighbour whose entries must stay.
        store->set_meta("user_perms", R"({"kassa1": ["recv_edit"], "oper1": []})");
        store->set_meta("user_terminals", R"({"kassa1": "Kassa 1", "oper1": "Kassa 3"})");
        store->set_actor("admin1", "Administrator");
        // Cleared last, so that the journal holds only rows the test itself causes, not those of
        // the setup.
        sql("DELETE FROM audit_log");
    }

    void put_user(const std::string& name, const std::string& role, const std::string& full,
                  int active = 1) {
        sql("INSERT INTO users(username, salt, password_hash, role, full_name, active) "
            "VALUES (?, '00', '00', ?, ?, ?)",
            {name, role, full, active});
    }

    // Everything an edit may touch: the accounts, the history's names, the three maps and
    // the journal.
    std::string state() {
        // All values go into one array dumped as text, so a single comparison covers them. A
        // missing meta key reads as an empty text, and the accounts are sorted by login to keep
        // the text stable.
        Record out = Record::array();
        for (Record& row : store->conn().query(
                 "SELECT username, role, full_name, active FROM users ORDER BY username"))
            out.push_back(std::move(row));
        out.push_back(store->conn().scalar("SELECT cashier_username FROM sales"));
        for (const char* key : {"last_username", "user_perms", "user_terminals"})
            out.push_back(store->get_meta(key, ""));
        // The journal enters as a row count, so a refused edit that still wrote a journal row
        // makes the state differ.
        out.push_back(count("audit_log"));
        return out.dump();
    }

    Record journal() {
        Record out = Record::array();
        for (Record& row :
             store->conn().query("SELECT username, action, details FROM audit_log ORDER BY id"))
            out.push_back(std::move(row));
        return out;
    }
};

TEST_F(UserEdit, RenameNameRoleTillAndRightsMoveTogether) {
    // The login and the full name carry outer blanks on purpose: the lookup of kassa9 below finds
    // the account only if they were trimmed before storing.
    ASSERT_EQ(store->edit_user("kassa1", "  kassa9 ", " Aygün Məmmədova ", "Operator", "Kassa 2",
                               Record::array({"product_edit", "recv_edit"})),
              nullptr);
    EXPECT_TRUE(store->get_user("kassa1").is_null());
    const Record u = store->get_user("kassa9");
    EXPECT_EQ(u["full_name"], "Aygün Məmmədova");
    EXPECT_EQ(u["role"], "Operator");
    EXPECT_EQ(store->conn().scalar("SELECT cashier_username FROM sales"), "kassa9");
    EXPECT_EQ(store->get_meta("last_username"), "kassa9");
    EXPECT_EQ(store->user_perms("kassa9"), Record::array({"product_edit", "recv_edit"}));
    EXPECT_EQ(store->user_perms("kassa1"), Record::array());
    EXPECT_EQ(store->user_terminal("kassa9"), "Kassa 2");
    EXPECT_EQ(store->user_terminal("kassa1"), "");
    EXPECT_EQ(store->user_terminal("oper1"), "Kassa 3");  // other users keep theirs
    // Three rows in a fixed order: rename, account change, rights. The last two already name the
    // user kassa9, and the change of till is not mentioned.
    EXPECT_EQ(journal(),
              (Record::array(
                  {{{"username", "admin1"}, {"action", "Giriş adı dəyişdirildi"},
                    {"details", "kassa1 → kassa9"}},
                   {{"username", "admin1"}, {"action", "İstifadəçi dəyişdirildi"},
                    {"details", "kassa9: ad Aygün Kassir → Aygün Məmmədova; rol Kassir → Operator"}},
                   {{"username", "admin1"}, {"action", "Hüquqlar dəyişdi"},
                    {"details", "kassa9: Malın qiymətini dəyişmək / malı silmək, Qaiməni "
                                "düzəltmək / ləğv etmək"}}})));
}

TEST_F(UserEdit, TillAndRightsLeftOutStayAndMoveWithTheLogin) {
    ASSERT_EQ(store->edit_user("kassa1", "kassa7", "Aygün Kassir", "Kassir"), nullptr);
    EXPECT_EQ(store->user_terminal("kassa7"), "Kassa 1");
    EXPECT_EQ(store->user_perms("kassa7"), Record::array({"recv_edit"}));
    // Same rights in another order and an unknown key dropped: no rights row; the empty till
    // removes the assignment; no rename row for the same login.
    sql("DELETE FROM audit_log");
    // The rights shrink to the one recv_edit already stored: fly is unknown and the second
    // recv_edit is a duplicate. The till is an empty text here, which removes it, whereas an
    // argument left out keeps it.
    ASSERT_EQ(store->edit_user("kassa7", "kassa7", "Aygün Kassir", "Kassir", "",
                               Record::array({"fly", "recv_edit", "recv_edit"})),
              nullptr);
    EXPECT_EQ(store->user_terminal("kassa7"), "");
    // The account row is written even when name and role stay the same; its list of changes is
    // then empty.
    EXPECT_EQ(journal(), Record::array({{{"username", "admin1"},
                                         {"action", "İstifadəçi dəyişdirildi"},
                                         {"details", "kassa7: "}}}));
    // A long till name is cut as a single assignment cuts it.
    ASSERT_EQ(store->edit_user("kassa7", "kassa7", "Aygün Kassir", "Kassir",
                               "Çox uzun kassa adı — ikinci mərtəbə", Record::array()),
              nullptr);
    // Twenty characters remain, counted as characters and not bytes: Ç and ı take two bytes each
    // in UTF-8 and the dash three.
    EXPECT_EQ(store->user_terminal("kassa7"), "Çox uzun kassa adı —");
    // An empty list takes all rights away, unlike a list left out, which keeps them.
    EXPECT_EQ(store->user_perms("kassa7"), Record::array());
}

TEST_F(UserEdit, EveryRefusalStoresNothing) {
    put_user("admin2", "Admin", "İkinci Admin", 0);
    const struct {
        const char* login;
        const char* new_login;
        const char* full_name;
        const char* role;
        const char* refusal;
    } cases[] = {
        {"nobody", "nobody", "Kimsə", "Kassir", NO_USER},
        {"KASSA1", "KASSA1", "Aygün", "Kassir", NO_USER},  // logins are exact
        {"kassa1", "sv", "Aygün", "Kassir", "Bu istifadəçi adı sistem tərəfindən qorunur"},
        {"kassa1", "k1", "Aygün", "Kassir",
         "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər"},
        {"kassa1", "kassa ə", "Aygün", "Kassir",
         "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər"},
        {"kassa1", "oper1", "Aygün", "Kassir", "Bu istifadəçi adı artıq mövcuddur"},
        {"kassa1", "kassa9", "   ", "Kassir", "Ad Soyad boş ola bilməz"},
        {"kassa1", "kassa9", "Aygün", "Mühasib", "Rol düzgün deyil"},
        // the only active Admin (admin2 is switched off) may not lose the role
        {"admin1", "boss", "Boss", "Operator", "Sistemdə ən azı bir aktiv Admin qalmalıdır"},
    };
    const std::string before = state();
    for (const auto& c : cases) {
        // Till and rights differ from what is stored in each case, so a refusal that came after a
        // partial save would show in the state.
        EXPECT_EQ(store->edit_user(c.login, c.new_login, c.full_name, c.role, "Kassa 2",
                                   Record::array({"product_edit"})),
                  c.refusal)
            << c.login << " → " << c.new_login;
        EXPECT_EQ(state(), before) << c.login << " → " << c.new_login;
    }
}

TEST_F(UserEdit, AFailureInsideTheSaveUndoesTheRenameAndTheMaps) {
    // The trigger fails the update of the role inside the database. ABORT undoes only its own
    // statement, so earlier writes of the save disappear only if the whole transaction is rolled
    // back.
    sql("CREATE TRIGGER no_role_change BEFORE UPDATE OF role ON users "
        "BEGIN SELECT RAISE(ABORT, 'blocked'); END;");
    const std::string before = state();
    EXPECT_THROW(store->edit_user("kassa1", "kassa9", "Aygün", "Operator", "Kassa 2",
                                  Record::array({"product_edit"})),
                 std::exception);
    EXPECT_EQ(state(), before);
}

TEST_F(UserEdit, OnlyAnAdministratorEditsAndTheRightsMustBeAList) {
    const std::string before = state();
    for (const char* actor : {"kassa1", "oper1", "nobody"}) {
        // The right to edit is judged by the acting login: a cashier, an operator and a login
        // without an account are all refused.
        store->set_actor(actor, "");
        EXPECT_THROW(store->edit_user("oper1", "oper1", "X", "Admin"), PermissionError) << actor;
    }
    store->set_actor("admin1", "Administrator");
    // With an administrator acting again, the rights argument is what fails: a bare text instead
    // of a list throws and is not returned as a message.
    EXPECT_THROW(store->edit_user("oper1", "oper1", "X", "Admin", nullptr, "recv_edit"),
                 CallError);
    EXPECT_EQ(state(), before);
}

TEST_F(UserEdit, TheActorFollowsTheirOwnRename) {
    // The role stays Admin, so the rule about the last active administrator does not stop this
    // edit of one's own account.
    ASSERT_EQ(store->edit_user("admin1", "boss", "Baş Admin", "Admin", "Kassa 1"), nullptr);
    EXPECT_EQ(store->actor_username(), "boss");
    // Still an administrator under the new name: the next change is accepted and journaled
    // under it.
    ASSERT_EQ(store->edit_user("oper1", "oper1", "Orxan", "Operator"), nullptr);
    EXPECT_EQ(journal().back()["username"], "boss");
    // The newest row also shows the new full name, so the actor's display name follows the edit
    // along with the login.
    EXPECT_EQ(store->conn().scalar("SELECT user FROM audit_log ORDER BY id DESC"), "Baş Admin");
    // Somebody else's rename leaves the actor alone.
    ASSERT_EQ(store->edit_user("oper1", "oper2", "Orxan", "Operator"), nullptr);
    EXPECT_EQ(store->actor_username(), "boss");
}

TEST_F(UserEdit, RenameAloneRefusesAnUnknownLoginAndMovesTheTill) {
    // The same refusal text as edit_user gives for an unknown login, and no account appears under
    // the new name.
    EXPECT_EQ(store->rename_user("nobody", "nobody2"), NO_USER);
    EXPECT_TRUE(store->get_user("nobody2").is_null());
    ASSERT_EQ(store->rename_user("kassa1", "kassa5"), nullptr);
    EXPECT_EQ(store->user_terminal("kassa5"), "Kassa 1");
    EXPECT_EQ(store->user_terminal("kassa1"), "");
}

}  // namespace
}  // namespace varokan
