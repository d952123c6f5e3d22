// The hall floor on a terminal against a real server: online it is the server's floor and
// the local copies follow it; without the server (or while writes wait in the outbox) it is
// the remembered floor, or the remembered tables, with this terminal's own orders laid over
// it; and the floor reads the local copies safely while another thread changes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/read_cache.h"
#include "net/terminal/local_copies.h"
#include "tests/net/terminal_orders_fixture.h"

namespace varokan::testing {
namespace {

using TerminalFloor = TerminalOrdersTest;

// The floor row of table `id`.
const Record& row_of(const Records& rows, const std::string& id) {
    for (const Record& r : rows)
        if (r["id"] == id) return r;
    static const Record none;
    return none;
}

TEST_F(TerminalFloor, OnlineTheFloorIsTheServersAndTheCopiesFollowIt) {
    const std::string closed = own_order(table);
    const std::string taken = own_order(table2);
    const std::string terrace_order = own_order(terrace_table);
    // Elsewhere: the first order is closed without lines, the second taken by another terminal.
    on_server([&](restaurant::RestoranStore& rs) {
        Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
        s["term"] = terminal->rs_term();
        rs.rs_close_empty(closed, s);
        return Record();
    });
    locked_elsewhere(taken);
    const Records server_rows = on_server([&](restaurant::RestoranStore& rs) {
        Record a = Record::array();
        for (Record& r : rs.rs_floor(hall)) a.push_back(std::move(r));
        return a;
    }).get<Records>();

    const Records rows = terminal->rs_floor(hall);
    EXPECT_EQ(Record(rows), Record(server_rows)) << "exactly the server's rows, nothing laid over";
    EXPECT_TRUE(held(closed).is_null());
    EXPECT_EQ(held(taken)["mine"], false);
    EXPECT_EQ(held(terrace_order)["mine"], true) << "another hall's floor says nothing of it";
}

TEST_F(TerminalFloor, RowsTheServerRefusedDoNotHoldTheFloorBack) {
    const std::string closed = own_order(table);
    const std::string refused =
        terminal->box().put("rs_set_order", Record::array({"no-such-order"}), Record{{"guests", 2}});
    terminal->box().fail(refused, "Hesab tapılmadı");
    ASSERT_FALSE(terminal->_rs_queue_mode());
    on_server([&](restaurant::RestoranStore& rs) {
        Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
        s["term"] = terminal->rs_term();
        rs.rs_close_empty(closed, s);
        return Record();
    });
    const Records rows = terminal->rs_floor(hall);
    EXPECT_TRUE(row_of(rows, table)["order"].is_null());
    EXPECT_FALSE(row_of(rows, table2).contains("ro"));
    EXPECT_TRUE(held(closed).is_null()) << "synced as online";
}

TEST_F(TerminalFloor, WhileWorkWaitsInTheOutboxTheFreshFloorIsLaidOverAndOrdersAreLocal) {
    // A heartbeat that does not beat during the test, so nothing sends the waiting row.
    net::HeartbeatTimes still;
    still.online_wait = still.offline_wait = std::chrono::minutes(10);
    terminal.reset();
    terminal = open_terminal(false, still);
    const std::string own = own_order(table);
    line_on_server(own, 2);
    (void)terminal->rs_order(own);
    terminal->box().put("rs_set_order", Record::array({own}), Record{{"guests", 2}});
    ASSERT_TRUE(terminal->_rs_queue_mode());
    ASSERT_FALSE(terminal->offline());
    // Opened elsewhere since: the fresh floor shows it, for looking only.
    const std::string other = text_of(on_server([&](restaurant::RestoranStore& rs) {
        return Record(rs.rs_open_order(table2, rs.rs_staff_login(TERMINAL_WAITER_PIN)));
    }));

    const Records rows = terminal->rs_floor(hall);
    EXPECT_EQ(row_of(rows, table)["order"]["offline"], 1);
    EXPECT_DOUBLE_EQ(number_of(row_of(rows, table)["order"]["sum"]), 17.0);
    EXPECT_EQ(row_of(rows, table2)["order"]["id"], other);
    EXPECT_EQ(row_of(rows, table2)["order"]["ro"], true);
    EXPECT_EQ(terminal->rs_order(own)["offline"], 1) << "the copy, though the server answers";
    EXPECT_TRUE(terminal->rs_order(other).is_null()) << "no server read in queue mode";
    EXPECT_EQ(terminal->box().pending().size(), 1u);
}

TEST_F(TerminalFloor, OfflineTheRememberedFloorShowsOwnOrdersAndMarksOthers) {
    const std::string own = own_order(table);
    line_on_server(own, 2);
    (void)terminal->rs_order(own);
    const std::string other = own_order(table2);
    locked_elsewhere(other, "Bar");
    (void)terminal->rs_order(other);
    (void)terminal->rs_floor(hall);  // remembered
    stop_server();

    const Records rows = terminal->rs_floor(hall);
    ASSERT_EQ(rows.size(), 2u);
    const Record& mine = row_of(rows, table)["order"];
    EXPECT_EQ(mine["id"], own);
    EXPECT_EQ(mine["offline"], 1);
    EXPECT_DOUBLE_EQ(number_of(mine["sum"]), 17.0);
    EXPECT_EQ(row_of(rows, table2)["order"]["ro"], true);

    // Paid here (as an offline payment leaves it): the table shows free until the replay.
    {
        std::lock_guard hold(terminal->_rs_lock);
        terminal->_rs["orders"][own]["status"] = "paid";
    }
    EXPECT_TRUE(row_of(terminal->rs_floor(hall), table)["order"].is_null());
}

TEST_F(TerminalFloor, OfflineWithoutTheFloorOfAllHallsTheTablesShowFreeUnderOwnOrders) {
    const std::string own = own_order(terrace_table);
    (void)terminal->rs_tables();
    (void)terminal->rs_floor(hall);
    (void)terminal->rs_floor(terrace);
    stop_server();
    const Records rows = terminal->rs_floor();
    ASSERT_EQ(rows.size(), 3u) << "every table of every hall";
    EXPECT_TRUE(row_of(rows, table)["order"].is_null());
    EXPECT_TRUE(row_of(rows, table2)["order"].is_null());
    EXPECT_EQ(row_of(rows, terrace_table)["order"]["id"], own);
}

TEST_F(TerminalFloor, ARememberedFloorNeverRemovesAnOrderOpenedSince) {
    (void)terminal->rs_floor(hall);  // remembered while the table was free
    const std::string own = own_order(table);
    stop_server();
    const Records rows = terminal->rs_floor(hall);
    EXPECT_EQ(row_of(rows, table)["order"]["id"], own);
    EXPECT_EQ(held(own)["mine"], true);
}

TEST_F(TerminalFloor, TheFloorReadsTheCopiesWhileAnotherThreadChangesThem) {
    own_order(table);
    (void)terminal->rs_floor(hall);
    stop_server();
    std::atomic<bool> done{false};
    std::thread changer([&] {
        int n = 0;
        while (!done) {
            std::lock_guard hold(terminal->_rs_lock);
            Record& orders = terminal->_rs["orders"];
            const std::string id = "x" + std::to_string(n++ % 50);
            if (orders.contains(id))
                orders.erase(id);
            else
                orders[id] = Record{{"id", id}, {"table_id", table2}, {"status", "open"},
                                    {"mine", true}, {"items", Record::array()}};
        }
    });
    for (int i = 0; i < 200; ++i) ASSERT_EQ(terminal->rs_floor(hall).size(), 2u);
    done = true;
    changer.join();
}

}  // namespace
}  // namespace varokan::testing
