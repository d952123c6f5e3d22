// The terminal's write path against a real server: a write goes to the server first, into
// the outbox when the server cannot be reached or when earlier writes still wait there, and
// the server receives the queued writes in the order they were made. A refusal reaches the
// caller with nothing queued; a queued row the server refuses later stays with its reason;
// the closed local copies go once nothing waits.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/net/terminal_fixture.h"

namespace varokan::testing {
namespace {

// A heartbeat that says hello at once and then not again for a minute while online, so
// that what the outbox holds is sent only by the flushes a test expects; offline it looks
// for the server often, so the return is noticed at once.
net::HeartbeatTimes unhurried_beats() {
    net::HeartbeatTimes beat = quick_beats();
    beat.online_wait = std::chrono::milliseconds(60000);
    return beat;
}

class TerminalWritePath : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        terminal.reset();
        terminal = open_terminal(false, unhurried_beats());
        terminal->wait_warmings();
        terminal->wait_background();
        staff = waiter();
        ASSERT_TRUE(staff.is_object());
        oid = terminal->rs_open_order(table, staff);
    }

    // The bill's guests and note as the server holds them.
    Record bill() {
        return on_server([&](restaurant::RestoranStore& rs) {
            return rs.conn().query_one("SELECT guests, note FROM rs_orders WHERE id = ?", {oid});
        });
    }
    Record set_order(const Record& changes) {
        Record named = changes;
        named["staff"] = staff;
        return named;
    }
    size_t queued() { return terminal->box().pending().size(); }

    Record staff;
    std::string oid;
};

TEST_F(TerminalWritePath, OnlineWithNothingWaitingAWriteGoesStraightToTheServer) {
    EXPECT_FALSE(terminal->_rs_queue_mode());
    const net::RsAttempt done =
        terminal->_rs_try("rs_set_order", Record::array({oid}), set_order({{"note", "Pəncərə yanı"}}));
    EXPECT_TRUE(done.sent);
    EXPECT_EQ(bill()["note"], "Pəncərə yanı");
    EXPECT_EQ(queued(), 0u);
}

TEST_F(TerminalWritePath, AWriteQueuesBehindWorkStillWaitingAndTheServerGetsBothInOrder) {
    terminal->box().put("rs_set_order", Record::array({oid}),
                        set_order({{"guests", 2}, {"note", "bir"}, {"at", net::RestoranRemote::_now()}}));
    EXPECT_TRUE(terminal->_rs_queue_mode());
    const Record second = set_order({{"note", "iki"}, {"at", net::RestoranRemote::_now()}});
    EXPECT_FALSE(terminal->_rs_try("rs_set_order", Record::array({oid}), second).sent);
    EXPECT_EQ(bill()["note"], "");  // nothing went straight to the server
    terminal->_rs_put("rs_set_order", Record::array({oid}), second);
    // The flush the write started sends the waiting row, then the new one.
    ASSERT_TRUE(eventually([&] {
        terminal->wait_background();
        return queued() == 0;
    }));
    EXPECT_EQ(bill(), (Record{{"guests", 2}, {"note", "iki"}}));
    EXPECT_FALSE(terminal->_rs_queue_mode());
}

TEST_F(TerminalWritePath, RowsTheServerRefusedDoNotHoldLaterWritesBack) {
    const std::string refused = terminal->box().put("rs_set_order", Record::array({"no-such-bill"}),
                                                    set_order({{"note", "x"}}));
    terminal->box().fail(refused, "ValueError: Hesab tapılmadı");
    EXPECT_FALSE(terminal->_rs_queue_mode());
    EXPECT_TRUE(terminal->_rs_try("rs_set_order", Record::array({oid}), set_order({{"note", "üç"}})).sent);
    EXPECT_EQ(bill()["note"], "üç");
}

TEST_F(TerminalWritePath, TheServersRefusalReachesTheCallerAndNothingIsQueued) {
    const std::string text = terminal_error<ValidationError>([&] {
        terminal->_rs_try("rs_set_order", Record::array({oid}), set_order({{"guests", "çox"}}));
    });
    EXPECT_NE(text, "(no error)");
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(bill()["guests"], 1);
}

TEST_F(TerminalWritePath, OfflineAWriteIsQueuedWithoutAFlushAndReachesTheServerWhenItIsBack) {
    stop_server();
    EXPECT_TRUE(terminal->_rs_queue_mode());
    const Record change = set_order({{"note", "oflayn"}, {"at", net::RestoranRemote::_now()}});
    EXPECT_FALSE(terminal->_rs_try("rs_set_order", Record::array({oid}), change).sent);
    terminal->_rs_put("rs_set_order", Record::array({oid}), change);
    terminal->wait_background();
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(terminal->pending_counts(), (std::pair<int64_t, int64_t>{1, 0}));

    start_server();
    ASSERT_TRUE(eventually([&] { return queued() == 0; }));
    EXPECT_EQ(bill()["note"], "oflayn");
}

TEST_F(TerminalWritePath, AStaffSessionOutlivesARestartOfTheServersProgram) {
    server->stop();
    server->start(terminal->port());
    EXPECT_TRUE(terminal->_rs_try("rs_set_order", Record::array({oid}), set_order({{"note", "yenə"}})).sent);
    EXPECT_EQ(bill()["note"], "yenə");
}

TEST_F(TerminalWritePath, ARowQueuedUnderASessionEndedMeanwhileIsKeptAsFailedNotDropped) {
    stop_server();
    terminal->_rs_put("rs_set_order", Record::array({oid}),
                      set_order({{"note", "sonra"}, {"at", net::RestoranRemote::_now()}}));
    // A new PIN given at the server ends the waiter's sessions.
    on_server([&](restaurant::RestoranStore& rs) {
        rs.rs_save_staff(TERMINAL_WAITER, "waiter", "7272", waiter_id);
        return Record();
    });
    start_server();
    ASSERT_TRUE(eventually([&] { return terminal->pending_counts().second == 1; }));
    const std::vector<net::FailedCall> failed = terminal->box().failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].name, "rs_set_order");
    EXPECT_NE(failed[0].error.find("PIN sessiyası bitib"), std::string::npos) << failed[0].error;
    EXPECT_EQ(bill()["note"], "");
    // Kept for the user to see, it no longer holds the writes after it.
    EXPECT_FALSE(terminal->_rs_queue_mode());
}

TEST_F(TerminalWritePath, AFlushThatLeavesNothingWaitingDropsTheClosedCopiesAndReadsTheShiftAgain) {
    const Record copies{{"paid", {{"id", "paid"}, {"status", "paid"}}},
                        {"void", {{"id", "void"}, {"status", "void"}}},
                        {"open", {{"id", "open"}, {"status", "open"}}},
                        {"plain", {{"id", "plain"}}}};
    {
        std::lock_guard hold(terminal->_rs_lock);
        terminal->_rs["orders"] = copies;
        terminal->_rs_save();
    }
    terminal->set_cached_read("rs_fo_shift", Record::array(), {{"id", "an old shift"}});

    // A flush that cannot send what waits keeps every copy.
    stop_server();
    terminal->box().put("rs_set_order", Record::array({oid}), set_order({{"note", "x"}}));
    terminal->flush();
    EXPECT_EQ(terminal->box().kv_get("rs_local")["orders"], copies);

    start_server();
    ASSERT_TRUE(eventually([&] { return queued() == 0; }));
    terminal->flush();
    const Record kept = terminal->box().kv_get("rs_local")["orders"];
    EXPECT_EQ(kept, (Record{{"open", copies["open"]}, {"plain", copies["plain"]}}));
    EXPECT_TRUE(terminal->cached_read("rs_fo_shift", Record::array(), Record::object()).is_null());
}

}  // namespace
}  // namespace varokan::testing
