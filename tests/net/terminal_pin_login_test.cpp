// Staff PIN login on a restaurant terminal: the server decides while it answers; without it
// the terminal checks the PIN against verifiers it made itself at the logins the server
// accepted (never the PIN, never the server's hashes), counts wrong PINs and locks, and
// answers with the member's own session, under which the queued writes reach the server.
#include <gtest/gtest.h>

#include "restaurant/store/staff_session.h"
#include "store/code_lock.h"
#include "store/errors.h"
#include "store/users_audit.h"
#include "tests/net/terminal_fixture.h"

namespace varokan::testing {
namespace {

constexpr const char* MANAGER = "Rəşad Quliyev";
constexpr const char* PIN_LOGIN_MANAGER_PIN = "8282";

class TerminalPinLogin : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        manager_id = text_of(on_server([](restaurant::RestoranStore& rs) {
            return Record(rs.rs_save_staff(MANAGER, "manager", PIN_LOGIN_MANAGER_PIN));
        }));
    }
    Record login(const Record& pin) {
        const Record staff = terminal->rs_staff_login(pin);
        terminal->wait_background();
        return staff;
    }
    Records kept() { return terminal->box().kv_get(net::RS_STAFF_AUTH_KEY, Record::array()); }
    // The bill's note as the server holds it.
    std::string note_of(const std::string& oid) {
        return text_of(on_server([&](restaurant::RestoranStore& rs) {
            return rs.conn().scalar("SELECT note FROM rs_orders WHERE id = ?", {oid});
        }));
    }
    std::string manager_id;
};

TEST_F(TerminalPinLogin, AnAcceptedLoginLeavesAVerifierOfTheTerminalsOwnNeitherPinNorServerHash) {
    EXPECT_TRUE(login("0000").is_null());
    EXPECT_TRUE(kept().empty());  // a refused PIN keeps nothing

    const Record staff = login(TERMINAL_WAITER_PIN);
    ASSERT_TRUE(staff.is_object());
    EXPECT_EQ(staff["name"], TERMINAL_WAITER);
    EXPECT_FALSE(text_of(member(staff, "token")).empty());
    const Records entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    const Record& e = entries[0];
    EXPECT_EQ(e["id"], waiter_id);
    EXPECT_EQ(e["staff"], staff);
    EXPECT_FALSE(e.contains("pin") || e.contains("pin_hash") || e.contains("pin_salt"));
    const Record server_row = on_server([&](restaurant::RestoranStore& rs) {
        return rs.conn().query_one("SELECT pin_salt, pin_hash FROM rs_staff WHERE id = ?", {waiter_id});
    });
    EXPECT_NE(e["salt"], server_row["pin_salt"]);
    EXPECT_NE(e["hash"], server_row["pin_hash"]);
    EXPECT_TRUE(restaurant::pin_matches(TERMINAL_WAITER_PIN, text_of(e["salt"]), text_of(e["hash"])));
}

TEST_F(TerminalPinLogin, OfflineThePinIsCheckedAgainstWhatTheTerminalKept) {
    stop_server();
    EXPECT_TRUE(login(TERMINAL_WAITER_PIN).is_null());  // nothing kept yet
    start_server();
    const Record waiter_online = login(TERMINAL_WAITER_PIN);
    const Record manager_online = login(PIN_LOGIN_MANAGER_PIN);
    stop_server();

    struct Case {
        const char* what;
        Record pin;
        Record expected;
    };
    const Case cases[] = {
        {"the waiter's PIN", TERMINAL_WAITER_PIN, waiter_online},
        {"the second kept member's PIN", PIN_LOGIN_MANAGER_PIN, manager_online},
        {"blanks around it", std::string(" ") + PIN_LOGIN_MANAGER_PIN + "\t", manager_online},
        {"no PIN", nullptr, nullptr},
        {"an empty PIN", "  ", nullptr},
        {"a PIN of nobody", "1234", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminal->rs_staff_login(c.pin), c.expected);
    }
}

TEST_F(TerminalPinLogin, AServerThatStoppedAnsweringIsPassedOverInTheSameCall) {
    const Record staff = login(TERMINAL_WAITER_PIN);
    server->stop();  // the terminal has not noticed yet
    EXPECT_EQ(terminal->rs_staff_login(TERMINAL_WAITER_PIN), staff);
}

TEST_F(TerminalPinLogin, WrongPinsOfflineLockTheTerminalsPinLoginAlsoAcrossARestart) {
    (void)login(TERMINAL_WAITER_PIN);
    stop_server();
    for (int i = 1; i < net::RS_OFFLINE_PIN_TRIES; ++i) EXPECT_TRUE(terminal->rs_staff_login("1111").is_null());
    EXPECT_EQ(terminal_error<ValidationError>([&] { terminal->rs_staff_login("1111"); }),
              too_many_tries_message(CODE_LOCK_MINUTES));
    // While locked, even the right PIN is not tried.
    EXPECT_NE(terminal_error<ValidationError>([&] { terminal->rs_staff_login(TERMINAL_WAITER_PIN); }),
              "(no error)");
    terminal.reset();
    terminal = open_terminal(true);
    ASSERT_TRUE(terminal->offline());
    EXPECT_NE(terminal_error<ValidationError>([&] { terminal->rs_staff_login(TERMINAL_WAITER_PIN); }),
              "(no error)");
}

TEST_F(TerminalPinLogin, ARightPinStartsTheCountOfWrongOnesAgain) {
    (void)login(TERMINAL_WAITER_PIN);
    stop_server();
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i < net::RS_OFFLINE_PIN_TRIES; ++i) (void)terminal->rs_staff_login("1111");
        EXPECT_TRUE(terminal->rs_staff_login(TERMINAL_WAITER_PIN).is_object()) << round;
    }
}

TEST_F(TerminalPinLogin, AMemberMadeInactiveOnTheServerIsForgottenAtTheNextRefresh) {
    (void)login(TERMINAL_WAITER_PIN);
    (void)login(PIN_LOGIN_MANAGER_PIN);
    on_server([&](restaurant::RestoranStore& rs) {
        rs.rs_save_staff(MANAGER, "manager", nullptr, manager_id, false);
        return Record();
    });
    terminal->_rs_auth_refresh();
    stop_server();
    EXPECT_TRUE(terminal->rs_staff_login(PIN_LOGIN_MANAGER_PIN).is_null());
    EXPECT_TRUE(terminal->rs_staff_login(TERMINAL_WAITER_PIN).is_object());
}

TEST_F(TerminalPinLogin, AnOldPinStopsWorkingOfflineAtTheRefreshAfterTheServerChangedIt) {
    (void)login(TERMINAL_WAITER_PIN);
    (void)login(PIN_LOGIN_MANAGER_PIN);
    // A refresh while nothing changed keeps both.
    terminal->_rs_auth_refresh();
    EXPECT_EQ(kept().size(), 2u);
    on_server([&](restaurant::RestoranStore& rs) {
        rs.rs_save_staff(TERMINAL_WAITER, "waiter", "9090", waiter_id);
        return Record();
    });
    terminal->_rs_auth_refresh();
    stop_server();
    EXPECT_TRUE(terminal->rs_staff_login(TERMINAL_WAITER_PIN).is_null());
    EXPECT_TRUE(terminal->rs_staff_login(PIN_LOGIN_MANAGER_PIN).is_object());
    // Without the server a refresh changes nothing.
    terminal->_rs_auth_refresh();
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(TerminalPinLogin, WritesMadeAfterAnOfflineLoginReachTheServerUnderTheMembersSession) {
    const Record online = login(TERMINAL_WAITER_PIN);
    const std::string oid = terminal->rs_open_order(table, online);
    terminal->rs_staff_logout(online);  // the waiter leaves the front office
    stop_server();
    const Record offline = terminal->rs_staff_login(TERMINAL_WAITER_PIN);
    ASSERT_TRUE(offline.is_object());
    terminal->_rs_put("rs_set_order", Record::array({oid}),
                      {{"note", "oflayn"}, {"at", net::RestoranRemote::_now()}, {"staff", offline}});
    start_server();
    ASSERT_TRUE(eventually([&] { return terminal->box().pending().empty(); }))
        << terminal->box().pending()[0].error;
    EXPECT_EQ(note_of(oid), "oflayn");
}

TEST_F(TerminalPinLogin, ASecondLoginWhileTheFirstSessionIsInUseLeavesItActing) {
    const Record first = login(TERMINAL_WAITER_PIN);
    const std::string oid = terminal->rs_open_order(table, first);
    // A PIN asked again for a permission, while the first session works on the bill.
    const Record second = login(TERMINAL_WAITER_PIN);
    ASSERT_NE(second["token"], first["token"]);
    terminal->rs_set_order(oid, nullptr, "hələ", nullptr, nullptr, nullptr, first);
    EXPECT_EQ(note_of(oid), "hələ");
    terminal->rs_staff_logout(first);  // not kept any more: ended at once
    EXPECT_NE(terminal_error<PermissionError>([&] { terminal->rs_set_order(oid, nullptr, "x", nullptr,
                                                                           nullptr, nullptr, first); }),
              "(no error)");
}

TEST_F(TerminalPinLogin, ANewerLoginEndsALetGoSessionAfterTheWritesQueuedUnderIt) {
    const Record first = login(TERMINAL_WAITER_PIN);
    const std::string oid = terminal->rs_open_order(table, first);
    stop_server();
    terminal->_rs_put("rs_set_order", Record::array({oid}),
                      {{"note", "birinci"}, {"at", net::RestoranRemote::_now()}, {"staff", first}});
    terminal->rs_staff_logout(first);  // the waiter left the front office: kept for offline use
    start_server();
    const Record second = login(TERMINAL_WAITER_PIN);
    ASSERT_TRUE(second.is_object());
    ASSERT_NE(second["token"], first["token"]);
    ASSERT_TRUE(eventually([&] { return terminal->box().pending().empty(); }));
    EXPECT_EQ(note_of(oid), "birinci");
    // The older session is over; the newer one acts.
    EXPECT_NE(terminal_error<PermissionError>([&] { terminal->rs_set_order(oid, nullptr, "x", nullptr,
                                                                           nullptr, nullptr, first); }),
              "(no error)");
    terminal->rs_set_order(oid, nullptr, "ikinci", nullptr, nullptr, nullptr, second);
    EXPECT_EQ(note_of(oid), "ikinci");
}

}  // namespace
}  // namespace varokan::testing
