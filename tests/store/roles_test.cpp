// Roles and extra rights: the base roles, custom roles with their screens, renames that
// carry the users along, and the extra rights of single users.
#include "store/roles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/meta_table.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

// Saving or deleting a role answers null on success and the message for the user on refusal, which
// is why the tests compare the return value with null or a text.
class Roles : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }

    // Inserts the user directly, so tests can hold inactive users and any role name. The salt and
    // hash are fillers, as nobody logs in here.
    void user(const std::string& username, const std::string& role, int active = 1) {
        sql("INSERT INTO users(username, salt, password_hash, role, full_name, active) "
            "VALUES (?, 'aa', 'bb', ?, ?, ?)",
            {username, role, username, active});
    }
    std::string role_of(const std::string& username) {
        return text_of(
            store->conn().scalar("SELECT role FROM users WHERE username = ?", {username}));
    }
    // The stored text itself, before the store interprets it, or null when the key has never been
    // written.
    Record meta(const std::string& key) { return store->get_meta(key); }
    // Without old_name the call creates a new role. With old_name equal to name it edits that
    // role, and with a different old_name it renames it.
    Record save(const Record& name, const Record& base, const Record& views = nullptr,
                const Record& old_name = nullptr) {
        return store->save_role(name, base, views, old_name);
    }
    Record audit_details(const std::string& action) {
        return Record(store->conn().column(
            "SELECT details FROM audit_log WHERE action = ? ORDER BY id", {action}));
    }
};

// The order counts: all_roles() lists these three first and custom roles after them.
const Record BASE_ROLES = Record::array({"Admin", "Operator", "Kassir"});

TEST_F(Roles, NothingStoredGivesTheBaseRoles) {
    EXPECT_EQ(store->all_roles(), BASE_ROLES);
    EXPECT_EQ(store->roles_config(), Record::object());
    EXPECT_TRUE(store->role_views("Admin").is_null());
    // "Super" is its own base although all_roles() does not list it. A name the store does not
    // know falls back to "Kassir".
    for (const char* role : {"Admin", "Operator", "Kassir", "Super"})
        EXPECT_EQ(store->role_base(role), role);
    EXPECT_EQ(store->role_base("Naməlum"), "Kassir");
}

TEST_F(Roles, StoredSettingsAreReadDefensively) {
    struct Case {
        std::string stored;
        Record config;
    };
    // Text that is not JSON, or is JSON but no object, reads as an empty configuration. An object
    // is returned as stored, odd entries included; they are only judged when a role's base or
    // screens are asked for.
    const std::vector<Case> cases = {
        {"[]", Record::object()},
        {"not json", Record::object()},
        {R"({"Anbar": {"base": "Operator", "views": "pos"}, "Boss": {"base": "Super"}, "X": []})",
         Record::parse(
             R"({"Anbar": {"base": "Operator", "views": "pos"}, "Boss": {"base": "Super"}, "X": []})")},
    };
    for (const Case& c : cases) {
        write_meta(store->conn(), "roles_config", c.stored);
        EXPECT_EQ(store->roles_config(), c.config) << c.stored;
    }
    // These checks use the last case, which is still stored after the loop, so new cases belong
    // above it. "Boss" names a base that is not allowed and "X" is a list instead of an object,
    // and both fall back to "Kassir" while staying in the list of roles.
    EXPECT_EQ(store->role_base("Anbar"), "Operator");
    EXPECT_EQ(store->role_base("Boss"), "Kassir");
    EXPECT_EQ(store->role_base("X"), "Kassir");
    EXPECT_TRUE(store->role_views("Anbar").is_null());  // screens that are no list
    EXPECT_EQ(store->all_roles(),
              Record::array({"Admin", "Operator", "Kassir", "Anbar", "Boss", "X"}));
}

TEST_F(Roles, NamesAreCheckedBeforeAnythingIsStored) {
    struct Case {
        Record name;
        Record base;
        Record answer;
    };
    // 3 + 21 = 24 characters, the longest name accepted. One more letter makes 25 and is refused.
    const std::string longest = "Rol" + std::string(21, 'x');
    // Names are trimmed first and then compared with the reserved words regardless of case, so "
    // Servis " and "sV" are both caught. The base is compared exactly, so "admin" is not accepted
    // for "Admin".
    const std::vector<Case> cases = {
        {"   ", "Kassir", "Rolun adı 1–24 simvol olmalıdır"},
        {nullptr, "Kassir", "Rolun adı 1–24 simvol olmalıdır"},
        {longest + "y", "Kassir", "Rolun adı 1–24 simvol olmalıdır"},
        {"SUPER", "Kassir", "Bu ad sistem tərəfindən qorunur"},
        {" Servis ", "Kassir", "Bu ad sistem tərəfindən qorunur"},
        {"sV", "Kassir", "Bu ad sistem tərəfindən qorunur"},
        {"Anbar", "admin", "Əsas rol düzgün deyil"},
        {"Anbar", nullptr, "Əsas rol düzgün deyil"},
    };
    for (const Case& c : cases) EXPECT_EQ(save(c.name, c.base), c.answer) << c.name.dump();
    // Null rather than an empty object: the refused calls have not written the key at all.
    EXPECT_EQ(meta("roles_config"), nullptr);

    EXPECT_TRUE(save(longest, "Kassir").is_null());
    // Only the whole name is reserved, so one that merely begins with "Super" is allowed.
    EXPECT_TRUE(save("Superman", "Operator").is_null());
    EXPECT_TRUE(save("  Ağ çəki  ", "Kassir", Record::array({"pos"})).is_null());
    EXPECT_EQ(store->all_roles(),
              Record::array({"Admin", "Operator", "Kassir", longest, "Superman", "Ağ çəki"}));
}

TEST_F(Roles, StoredAsUnescapedJsonInFirstSavedOrder) {
    save("Satıcı", "Kassir", Record::array({"pos", "history"}));
    save("Anbar", "Operator");
    // Passing the role's own name as old_name makes this an edit. It replaces both base and
    // screens but keeps the role's place ahead of "Anbar".
    save("Satıcı", "Operator", Record::array({"pos"}), "Satıcı");  // edited in its place
    // Compares the exact text, so spacing, key order and unescaped letters are all fixed by this
    // check. A role saved without screens gets a stored null.
    EXPECT_EQ(meta("roles_config"), R"({"Satıcı": {"base": "Operator", "views": ["pos"]}, )"
                                    R"("Anbar": {"base": "Operator", "views": null}})");
    EXPECT_EQ(store->role_views("Satıcı"), Record::array({"pos"}));
    EXPECT_EQ(store->role_base("Satıcı"), "Operator");
}

TEST_F(Roles, BaseRoleEntryHoldsOnlyItsScreens) {
    // The base "Kassir" passed here is ignored: a base role is always stored with itself as base,
    // so editing its screens cannot turn "Admin" into another role.
    EXPECT_TRUE(save("Admin", "Kassir", Record::array({"pos", "audit"}), "Admin").is_null());
    EXPECT_EQ(store->roles_config()["Admin"],
              Record({{"base", "Admin"}, {"views", Record::array({"pos", "audit"})}}));
    EXPECT_EQ(store->all_roles(), BASE_ROLES);
    EXPECT_EQ(store->role_views("Admin"), Record::array({"pos", "audit"}));

    store->reset_role("Anbar");  // not a base role: nothing happens
    store->reset_role("Admin");
    EXPECT_TRUE(store->role_views("Admin").is_null());
    // Resetting removes the entry and leaves an empty object behind, not a missing key.
    EXPECT_EQ(meta("roles_config"), "{}");
}

TEST_F(Roles, TakenNamesAreRefused) {
    save("Satıcı", "Kassir");
    save("Anbar", "Operator");
    EXPECT_EQ(save("Satıcı", "Operator"), "Bu adda rol artıq var");
    // A rename is checked against the base roles and the other custom roles alike, just as a new
    // name is.
    EXPECT_EQ(save("Operator", "Operator", nullptr, "Satıcı"), "Bu adda rol artıq var");
    EXPECT_EQ(save("Anbar", "Kassir", nullptr, "Satıcı"), "Bu adda rol artıq var");
    // Still the base from the first save: the refused call with "Operator" has not overwritten the
    // entry.
    EXPECT_EQ(store->roles_config()["Satıcı"]["base"], "Kassir");
}

// A new role typed with a base role's name would rewrite that base role's screens.
TEST_F(Roles, NewRoleMayNotTakeABaseRolesName) {
    // The names below are base roles and have no stored entry of their own, so looking for
    // duplicates in the configuration alone would miss them.
    const std::string before = text_of(meta("roles_config"));
    for (const char* name : {"Kassir", " Operator ", "Admin"})
        EXPECT_EQ(save(name, "Kassir", Record::array({"pos"})), "Bu adda rol artıq var") << name;
    EXPECT_EQ(text_of(meta("roles_config")), before);
    EXPECT_TRUE(store->role_views("Kassir").is_null());
    // Under its own name as the role shown before, a base role takes its screens.
    EXPECT_TRUE(save("Kassir", "Kassir", Record::array({"pos"}), "Kassir").is_null());
    EXPECT_EQ(store->role_views("Kassir"), Record::array({"pos"}));
}

// A rename whose role table cannot be written leaves every user on the old role.
TEST_F(Roles, RenameStoresUsersAndRolesTogetherOrNothing) {
    save("Satıcı", "Kassir", Record::array({"pos"}));
    user("aysel", "Satıcı");
    // The trigger makes any insert of the role table fail, which stands in for a write error in
    // the middle of a rename. It is created after the first save, because that one has to succeed.
    sql("CREATE TRIGGER no_roles BEFORE INSERT ON meta WHEN NEW.key = 'roles_config' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(save("Satış", "Kassir", Record::array({"pos"}), "Satıcı"));
    EXPECT_EQ(role_of("aysel"), "Satıcı");
    sql("DROP TRIGGER no_roles");
    EXPECT_TRUE(store->roles_config().contains("Satıcı"));
    // The same rename goes through once the trigger is gone, so the failed attempt left nothing
    // that blocks a retry.
    EXPECT_TRUE(save("Satış", "Kassir", Record::array({"pos"}), "Satıcı").is_null());
    EXPECT_EQ(role_of("aysel"), "Satış");
}

TEST_F(Roles, RenameCarriesEveryUserAlong) {
    save("Satıcı", "Kassir", Record::array({"pos"}));
    save("Anbar", "Operator");
    user("aysel", "Satıcı");
    // An inactive user. A rename must carry this one along as well, or the account would point to
    // a role that no longer exists.
    user("leyla", "Satıcı", 0);
    user("kamal", "Kassir");
    EXPECT_TRUE(save("Satış", "Kassir", Record::array({"pos"}), "Satıcı").is_null());
    EXPECT_EQ(role_of("aysel"), "Satış");
    EXPECT_EQ(role_of("leyla"), "Satış");
    EXPECT_EQ(role_of("kamal"), "Kassir");
    // A rename puts the role at the end, after "Anbar", unlike an edit under the same name, which
    // keeps its place.
    EXPECT_EQ(store->all_roles(), Record::array({"Admin", "Operator", "Kassir", "Anbar", "Satış"}));
    EXPECT_FALSE(store->roles_config().contains("Satıcı"));
}

TEST_F(Roles, BaseRolesKeepTheirNamesAndStay) {
    user("kamal", "Kassir");
    EXPECT_EQ(save("Kassa", "Kassir", nullptr, "Kassir"), "Əsas rolların adı dəyişdirilə bilməz");
    EXPECT_EQ(role_of("kamal"), "Kassir");
    // No user holds "Operator" here, so the refusal comes from its being a base role.
    EXPECT_EQ(store->delete_role("Operator"), "Əsas rollar silinə bilməz");
}

TEST_F(Roles, DeletionWaitsUntilNoUserHoldsTheRole) {
    save("Satıcı", "Kassir");
    user("aysel", "Satıcı");
    user("leyla", "Satıcı", 0);
    // The count of 2 includes the inactive user, who also blocks the deletion.
    EXPECT_EQ(store->delete_role("Satıcı"),
              "Bu rolda 2 istifadəçi var — əvvəlcə onların rolunu dəyişin");
    EXPECT_TRUE(store->roles_config().contains("Satıcı"));
    store->conn().transaction(
        [&] { store->conn().run("DELETE FROM users WHERE role = 'Satıcı'"); });
    EXPECT_TRUE(store->delete_role("Satıcı").is_null());
    // Deleting a role that does not exist counts as success.
    EXPECT_TRUE(store->delete_role("Heç nə").is_null());
    EXPECT_EQ(store->roles_config(), Record::object());
}

TEST_F(Roles, ExtraRightsKeepOnlyKnownKeysAndAreAudited) {
    EXPECT_EQ(store->user_perms("kassir1"), Record::array());
    // The unknown key "fly" is dropped without an error. The rest keep the order in which they
    // were asked for, both in the stored list and in the audit text.
    store->set_user_perms("kassir1", Record::array({"seller_bonus_pay", "fly", "recv_edit"}));
    EXPECT_EQ(store->user_perms("kassir1"), Record::array({"seller_bonus_pay", "recv_edit"}));
    store->set_user_perms("operator1", Record::array({"discount_edit"}));
    store->set_user_perms("kassir1", Record::array());
    // Taking away the last right leaves an empty list under the user's name, and the audit entry
    // for it reads "yoxdur".
    EXPECT_EQ(meta("user_perms"), R"({"kassir1": [], "operator1": ["discount_edit"]})");
    EXPECT_EQ(store->user_perms("kassir1"), Record::array());
    EXPECT_EQ(audit_details("Hüquqlar dəyişdi"),
              Record::array({"kassir1: Satıcı bonusunu «ödənildi» etmək (sıfırlamaq), "
                             "Qaiməni düzəltmək / ləğv etmək",
                             "operator1: Mal kartında \"Endirimdə iştirak edir\" (aksiya) seçmək",
                             "kassir1: yoxdur"}));
}

TEST_F(Roles, TheTablesScreensReadAreTheOnesTheStoreKeeps) {
    EXPECT_EQ(Record(ROLES), BASE_ROLES);
    EXPECT_EQ(store->all_roles(), Record(ROLES));
    // Fixes the keys, their titles and their order. The titles also appear in the audit entries,
    // so changing one changes those texts too.
    const std::vector<std::pair<std::string, std::string>> rights = {
        {"recv_edit", "Qaiməni düzəltmək / ləğv etmək"},
        {"product_edit", "Malın qiymətini dəyişmək / malı silmək"},
        {"discount_edit", "Mal kartında \"Endirimdə iştirak edir\" (aksiya) seçmək"},
        {"seller_bonus_pay", "Satıcı bonusunu «ödənildi» etmək (sıfırlamaq)"},
    };
    EXPECT_EQ(USER_PERMS, rights);
    // Every right of the table can be given, and the store knows no other.
    Record keys = Record::array();
    for (const auto& [key, title] : USER_PERMS) keys.push_back(key);
    Record asked = keys;
    // "admin" is the name of no right, so it must be missing from the answer while every key of
    // the table comes back.
    asked.push_back("admin");
    store->set_user_perms("kassir1", asked);
    EXPECT_EQ(store->user_perms("kassir1"), keys);
}

TEST_F(Roles, StaleOrUnreadableRightsAreLeftOutOfTheAnswer) {
    write_meta(store->conn(), "user_perms",
               R"({"kassir1": ["old_right", "product_edit"], "x": "recv_edit"})");
    // Rights are filtered when read: "old_right" is no longer known and is left out, and a value
    // that is no list counts as no rights.
    EXPECT_EQ(store->user_perms("kassir1"), Record::array({"product_edit"}));
    EXPECT_EQ(store->user_perms("x"), Record::array());
    // Reading does not tidy up the stored text; the unknown right is still there.
    EXPECT_EQ(meta("user_perms"),
              R"({"kassir1": ["old_right", "product_edit"], "x": "recv_edit"})");

    write_meta(store->conn(), "user_perms", "{broken");
    EXPECT_EQ(store->user_perms("kassir1"), Record::array());
    // Unreadable text counts as empty, so the next save replaces it with a fresh object holding
    // just this user.
    store->set_user_perms("operator1", Record::array({"recv_edit"}));
    EXPECT_EQ(meta("user_perms"), R"({"operator1": ["recv_edit"]})");
}

}  // namespace
