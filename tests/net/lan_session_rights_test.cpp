// Who a request of the LAN server acts for, probed from outside with real HTTPS clients: a
// queued row's user ("by") only inside a live session of that computer and only for the
// writes a till queues offline, and sessions that end when their user's password, role,
// rights or switch change, on every computer.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "store/editions.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

const char* const LOST_SESSION = "Sessiya bitib: yenidən daxil olun";

Record refusal(const std::string& msg) { return Record{{"error", "PermissionError"}, {"msg", msg}}; }

class SessionRights : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            store->add_user("kassa2", "pass22", "Kassir", "Aygün Kassir");
            store->add_user("kassa3", "pass33", "Kassir", "Nərmin Kassir");
            store->add_user("admin2", "pass44", "Admin", "İkinci Admin");
            tea = store->add_product(product("Çay", 2.0));
            sale_id = text_of(store->add_sale(Record::array({tea_line(1)}), 2.0, "Nəğd", "Leyla Kassir",
                                              "kassa1")["id"]);
            return Record();
        });
        start_server(default_options());
    }

    Record tea_line(double qty) const {
        return Record{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", qty}};
    }

    // Logs `username` in on the computer whose device token is `token`; the session token.
    std::string login_on(const std::string& token, const std::string& username,
                         const std::string& password) {
        const Record r = post(Record{{"kind", "login"}, {"token", token}, {"username", username},
                                     {"password", password}})
                             .json();
        return text_of(member(r, "session"));
    }
    Record call_on(const std::string& token, const std::string& session, const std::string& name,
                   Record args = Record::array()) {
        Record body{{"token", token}, {"name", name}, {"args", std::move(args)}, {"dv", 1}};
        if (!session.empty()) body["session"] = session;
        return post(body).json();
    }
    void logout(const std::string& session) {
        post(Record{{"kind", "logout"}, {"token", device}, {"session", session}});
    }

    std::string tea, sale_id;
};

// An administrator who logged in and out on this computer once is named as the row's user:
// no operation runs as them, with no session or with a cashier's, and nothing is written.
TEST_F(SessionRights, ARowNamingAnAdministratorRunsNothingWithoutTheirSession) {
    logout(login("admin1", "123"));
    const std::string cashier = login("kassa1", "pass11");
    const std::string none;
    const Record by_admin{{"username", "admin1"}};
    const struct {
        const char* name;
        Record args;
    } operations[] = {
        {"add_user", {"yeni1", "pass55", "Admin", "Yeni Admin"}},
        {"change_password", {"admin1", "ele777"}},
        {"change_password", {"kassa2", "ele777"}},
        {"set_user_perms", {"kassa1", Record::array({"recv_edit", "product_edit"})}},
        {"admin_delete_sale", {"SALE"}},
        {"save_settings", {Record{{"business_name", "Oğru Market"}}}},
        {"list_audit", Record::array()},
        {"set_active", {"kassa2", false}},
        // a write a till does queue: still never without a session
        {"add_sale", {Record::array({Record{{"product_id", "x"}, {"name", "Çay"}, {"price", 2.0},
                                            {"quantity", 1}}}),
                      2.0, "Nəğd"}},
    };
    for (const std::string* session : {&none, &cashier}) {
        for (const auto& op : operations) {
            Record args = op.args;
            if (std::string(op.name) == "admin_delete_sale") args[0] = sale_id;
            const Record r = call(*session, op.name, args, {{"by", by_admin}, {"rid", uid()}});
            const char* as = session->empty() ? "without a session" : "in the cashier's session";
            EXPECT_EQ(member(r, "error"), "PermissionError") << op.name << " " << as << ": " << r.dump();
            EXPECT_FALSE(r.contains("result")) << op.name << " " << as;
        }
    }
    // The same writes in the cashier's own name are checked as the cashier's.
    EXPECT_EQ(call(cashier, "list_audit", Record::array(), {{"by", {{"username", "kassa1"}}}}),
              refusal("Bu əməliyyat növbədəki əməliyyat kimi icra olunmur: list_audit"));

    EXPECT_EQ(rows("users WHERE username = 'yeni1'"), 0);
    EXPECT_EQ(rows("sales WHERE id = '" + sale_id + "'"), 1);
    EXPECT_EQ(rows("sales"), 1);
    EXPECT_EQ(rows("users WHERE username = 'kassa2' AND active = 1"), 1);
    const Record after = on_window([&] {
        return Record{{"admin", !store->authenticate("admin1", "123").is_null()},
                      {"kassa2", !store->authenticate("kassa2", "pass22").is_null()},
                      {"perms", store->user_perms("kassa1")},
                      {"name", store->get_meta("business_name", "")}};
    });
    EXPECT_EQ(after, (Record{{"admin", true}, {"kassa2", true}, {"perms", Record::array()},
                             {"name", "Çiçək Market"}}));
}

// A change of the user ends their sessions on every computer, whether it is made on the
// server's own window or from a till; what the user does next is read as they are now.
TEST_F(SessionRights, APasswordRoleRightsOrSwitchChangeEndsTheUsersSessionsEverywhere) {
    const std::string admin = login("admin1", "123");
    const std::string other = pair();
    const struct {
        const char* what;
        const char* user;
        const char* password;
        std::function<void()> change;
        const char* probe;  // what the user could do before the change
    } cases[] = {
        {"password changed from a till", "kassa1", "pass11",
         [&] { ASSERT_EQ(call(admin, "change_password", {"kassa1", "yeni111"})["result"], true); },
         "completed_sales"},
        {"switched off on the server", "kassa2", "pass22",
         [&] {
             on_window([&] {
                 store->set_actor("admin1", "Administrator");
                 return store->set_active("kassa2", false);
             });
         },
         "completed_sales"},
        {"rights changed from a till", "kassa3", "pass33",
         [&] { ASSERT_FALSE(call(admin, "set_user_perms", {"kassa3", {"recv_edit"}}).contains("error")); },
         "completed_sales"},
        {"administrator made a cashier", "admin2", "pass44",
         [&] {
             ASSERT_EQ(call(admin, "update_user", {"admin2", "İkinci Admin", "Kassir"})["result"], nullptr);
         },
         "list_audit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string here = login(c.user, c.password);
        const std::string there = login_on(other, c.user, c.password);
        ASSERT_FALSE(call(here, c.probe).contains("error"));
        ASSERT_FALSE(call_on(other, there, c.probe).contains("error"));
        c.change();
        EXPECT_EQ(call(here, c.probe), refusal(LOST_SESSION));
        EXPECT_EQ(call_on(other, there, c.probe), refusal(LOST_SESSION));
        // A sale in the old session is refused too, and nothing is written.
        const Record sold = call(here, "add_sale", {Record::array({tea_line(1)}), 2.0, "Nəğd"},
                                 {{"rid", uid()}});
        EXPECT_EQ(sold, refusal(LOST_SESSION));
    }
    EXPECT_EQ(rows("sales"), 1);
    // The demoted administrator logs in again as the cashier they are now.
    EXPECT_EQ(call(login("admin2", "pass44"), "list_audit"), refusal("İcazə yoxdur"));
    // The administrator who made the changes works on.
    EXPECT_FALSE(call(admin, "list_audit").contains("error"));
}

// A user who changes their own password keeps the session they did it in (the till's own
// password screen goes on); their other sessions end.
TEST_F(SessionRights, AnOwnPasswordChangeKeepsTheSessionItWasMadeIn) {
    const std::string own = login("kassa1", "pass11");
    const std::string other = pair();
    const std::string there = login_on(other, "kassa1", "pass11");
    ASSERT_EQ(call(own, "change_password", {"kassa1", "yeni111"})["result"], true);
    EXPECT_FALSE(call(own, "completed_sales").contains("error"));
    EXPECT_EQ(call_on(other, there, "completed_sales"), refusal(LOST_SESSION));
}

// A till's call with a password shorter than the store accepts is refused with the store's
// message: nothing is stored and the session goes on.
TEST_F(SessionRights, AShortPasswordFromATillIsRefused) {
    const std::string own = login("kassa1", "pass11");
    EXPECT_EQ(call(own, "change_password", {"kassa1", "abc", true}),
              (Record{{"error", "ValueError"}, {"msg", "Şifrə ən azı 4 simvol olmalıdır"}}));
    EXPECT_FALSE(call(own, "completed_sales").contains("error"));
    EXPECT_EQ(rows("users WHERE username = 'kassa1' AND must_change = 0"), 1);
    logout(own);
    EXPECT_FALSE(login("kassa1", "pass11").empty());  // the old password still works
}

// A queued row of a cashier who logged in on this computer once goes in another user's live
// session there; after the cashier's password changed elsewhere it is refused (the till
// keeps it with the reason) until the cashier logs in on this computer again.
TEST_F(SessionRights, ARowOfAUserChangedSinceTheirLoginHereWaitsForTheirNextLogin) {
    logout(login("kassa1", "pass11"));
    const std::string admin = login("admin1", "123");
    const Record row_args = {Record::array({tea_line(2)}), 4.0, "Nəğd"};
    const auto replay = [&](const std::string& rid) {
        return call(admin, "add_sale", row_args,
                    {{"kwargs", {{"cashier", "Leyla Kassir"}, {"cashier_username", "kassa1"},
                                 {"sale_id", "offline-1"}, {"offline", true}}},
                     {"by", {{"username", "kassa1"}}},
                     {"rid", rid}});
    };
    on_window([&] {
        store->set_actor("admin1", "Administrator");
        return store->change_password("kassa1", "yeni111", false);
    });
    EXPECT_EQ(replay("ob-1-0"),
              refusal("Növbədəki əməliyyatın istifadəçisinin (kassa1) parolu, rolu və ya hüquqları "
                      "dəyişib: o, bu kompüterdə yenidən daxil olmalıdır"));
    EXPECT_EQ(rows("sales WHERE id = 'offline-1'"), 0);

    ASSERT_FALSE(login("kassa1", "yeni111").empty());
    const Record taken = replay("ob-1-1");
    ASSERT_FALSE(taken.contains("error")) << taken.dump();
    EXPECT_EQ(rows("sales WHERE id = 'offline-1' AND cashier_username = 'kassa1'"), 1);
}

}  // namespace
}  // namespace varokan::testing
