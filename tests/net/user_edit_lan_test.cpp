// The user form's save from a till: a session without the administrator's right is refused
// and nothing is stored; an administrator's edit is stored whole and journaled under the
// session's user, whatever actor the till claims.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

// Both tests work on the same edit of kassa1: one sends it from sessions that must be refused, the
// other from an administrator's. The database is read through on_window() next to the running
// server, so the checks rest on what was stored and not only on the reply.
class UserEditLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        // The second user and kassa1's till are stored before start_server(), so the sessions in
        // the tests find them in place. Kassa 1 is set here so that the edit to Kassa 2 is a
        // visible change.
        on_window([&] {
            store->add_user("oper1", "pass33", "Operator", "Orxan Operator");
            store->set_user_terminal("kassa1", "Kassa 1");
            return Record();
        });
        start_server(default_options());
    }

    // The arguments go by position: present login, new login, full name, role, till, list of
    // rights. One call changes all of the login, role, till and rights, so a save that stores just
    // a part of them shows up in the checks.
    Record edit_args(const std::string& new_login) const {
        return Record::array({"kassa1", new_login, "Leyla Kassir", "Admin", "Kassa 2",
                              Record::array({"recv_edit"})});
    }
    // One value holding all that the edit could touch, so two snapshots compare with a plain ==.
    // ORDER BY keeps the users in a fixed order; without it, equal tables could compare as
    // different.
    Record stored() {
        return on_window([&] {
            return Record{{"users", store->conn().query(
                                        "SELECT username, role FROM users ORDER BY username")},
                          {"tills", store->get_meta("user_terminals", "")},
                          {"perms", store->get_meta("user_perms", "")}};
        });
    }
};

TEST_F(UserEditLan, ATillWithoutTheRightIsRefusedAndNothingIsStored) {
    const Record before = stored();
    for (const auto& [name, password] :
         {std::pair{"kassa1", "pass11"}, std::pair{"oper1", "pass33"}}) {
        const std::string session = login(name, password);
        const Record r =
            call(session, "edit_user", edit_args("boss1"), {{"rid", "r-" + std::string(name)}});
        // The whole reply is compared, so a result or any other field beside the refusal would
        // fail as well.
        EXPECT_EQ(r, (Record{{"error", "PermissionError"}, {"msg", "İcazə yoxdur"}})) << name;
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rows("audit_log WHERE action LIKE 'Giriş adı%'"), 0);
}

TEST_F(UserEditLan, AnAdministratorsEditIsStoredWholeUnderTheSessionsUser) {
    const std::string admin = login("admin1", "123");
    const Record r = call(admin, "edit_user", edit_args("leyla"), {{"rid", "r-admin"}});
    ASSERT_EQ(member(r, "result"), nullptr) << r.dump();
    EXPECT_EQ(rows("users WHERE username = 'leyla' AND role = 'Admin'"), 1);
    EXPECT_EQ(rows("users WHERE username = 'kassa1'"), 0);
    // Till and rights are looked up by login, so after the rename they must be found under leyla
    // with the new values.
    EXPECT_EQ(on_window([&] {
                  return Record::array({store->user_terminal("leyla"), store->user_perms("leyla")});
              }),
              Record::array({"Kassa 2", Record::array({"recv_edit"})}));
    // The entry must name admin1, the login of the session, and show the change as old login → new
    // login.
    EXPECT_EQ(rows("audit_log WHERE action = 'Giriş adı dəyişdirildi' AND username = 'admin1' "
                   "AND details = 'kassa1 → leyla'"),
              1);
}

}  // namespace
}  // namespace varokan::testing
