// Opening a table's bill at a terminal against a real server on the loopback: online the
// server's bill; with the server stopped a local bill numbered from 901, reopened rather
// than doubled, refused for tables this terminal does not know or may not change, and
// opened on the server once, under its own id, when the queue is sent.
#include <gtest/gtest.h>

#include "net/terminal/terminal_line_rules.h"
#include "store/clock.h"
#include "store/errors.h"
#include "tests/net/terminal_lines_fixture.h"

namespace varokan::testing {
namespace {

using TerminalOpening = TerminalLinesTest;


TEST_F(TerminalOpening, OnlineTheServerOpensOrGivesBackTheTablesBill) {
    const std::string oid = terminal->rs_open_order(table, aysel, 2);
    EXPECT_EQ(terminal->rs_open_order(table, aysel, 5), oid);
    EXPECT_EQ(on_server_count("rs_orders WHERE table_id = '" + table + "'"), 1);
    EXPECT_EQ(bill_field(oid, "guests"), 2);
    EXPECT_EQ(bill_field(oid, "number"), 1);
    // No copy, no number and nothing queued here: the copy comes with the first read.
    EXPECT_TRUE(local_bill(oid).is_null());
    EXPECT_TRUE(terminal->_rs["num"].empty());
    EXPECT_TRUE(queued().empty());
}

TEST_F(TerminalOpening, OfflineBillsAreNumberedFrom901AndATablesOwnBillIsGivenBack) {
    warm();
    stop_server();
    const std::string first = terminal->rs_open_order(table, aysel, 0);
    const Record held = local_bill(first);
    ASSERT_TRUE(held.is_object());
    EXPECT_EQ(held["number"], 901);
    EXPECT_EQ(held["guests"], 1);
    EXPECT_EQ(held["table_name"], "Stol 1");
    EXPECT_EQ(held["hall_name"], "Zal");
    EXPECT_EQ(held["waiter_name"], TERMINAL_WAITER);
    EXPECT_EQ(held["service_pct"], 10.0);
    EXPECT_EQ(held["lock_term"], terminal->rs_term());
    EXPECT_EQ(held["mine"], true);
    EXPECT_EQ(text_of(held["opened_at"]).size(), 19u);
    EXPECT_EQ(text_of(held["opened_at"]).substr(0, 10), iso_date(now()));
    // The queued opening carries the caller's arguments as given and the terminal's values.
    std::vector<net::QueuedCall> rows = queued();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "rs_open_order");
    EXPECT_EQ(rows[0].payload["args"][2], 0);
    const Record& kw = rows[0].payload["kwargs"];
    EXPECT_EQ(kw["oid"], first);
    EXPECT_EQ(kw["number"], 901);
    EXPECT_EQ(kw["at"], held["opened_at"]);
    EXPECT_EQ(kw["service_pct"], 10.0);

    // The same table again: its own bill, nothing made or queued.
    EXPECT_EQ(terminal->rs_open_order(table, aysel, 3), first);
    EXPECT_EQ(queued().size(), 1u);
    // Refusals use no number and queue nothing.
    EXPECT_EQ(terminal_error<ValidationError>([&] { terminal->rs_open_order("no-such-table", aysel); }), net::RS_TABLE_NOT_KEPT);
    {
        std::lock_guard<std::recursive_mutex> hold(terminal->_rs_lock);
        terminal->_rs["orders"]["elsewhere"] =
            Record{{"id", "elsewhere"}, {"table_id", table2}, {"status", "open"}, {"mine", false}};
    }
    EXPECT_EQ(terminal_error<ValidationError>([&] { terminal->rs_open_order(table2, aysel); }), net::RS_TABLE_ELSEWHERE);
    EXPECT_EQ(queued().size(), 1u);
    {
        std::lock_guard<std::recursive_mutex> hold(terminal->_rs_lock);
        terminal->_rs["orders"].erase("elsewhere");
    }
    const std::string second = terminal->rs_open_order(table2, aysel, 2.7);
    EXPECT_EQ(local_bill(second)["number"], 902);
    EXPECT_EQ(local_bill(second)["guests"], 2);
    EXPECT_EQ(terminal->_rs["num"]["day"], iso_date(now()));

    start_server();
    wait_sent();
    for (const auto& [oid, number] : {std::pair{first, 901}, std::pair{second, 902}}) {
        EXPECT_EQ(bill_field(oid, "number"), number);
        EXPECT_EQ(bill_field(oid, "waiter_name"), TERMINAL_WAITER);
        EXPECT_EQ(bill_field(oid, "opened_at"), local_bill(oid)["opened_at"]);
    }
    EXPECT_EQ(bill_field(first, "guests"), 1);
    EXPECT_EQ(bill_field(second, "guests"), 2);
    // Sent again (an answer lost on the way), the opening changes nothing.
    terminal->_rs_put("rs_open_order", rows[0].payload["args"], rows[0].payload["kwargs"]);
    wait_sent();
    EXPECT_EQ(on_server_count("rs_orders"), 2);
    // The server numbers on after the day's highest.
    const std::string table3 = text_of(on_server([&](restaurant::RestoranStore& rs) {
        return Record(rs.rs_save_table(hall, "Stol 3"));
    }));
    EXPECT_EQ(bill_field(terminal->rs_open_order(table3, aysel), "number"), 903);
}

TEST_F(TerminalOpening, AnOfflineNumberAnotherTerminalGaveFirstBecomesTheDaysNext) {
    warm();
    stop_server();
    const std::string mine = terminal->rs_open_order(table, aysel);
    ASSERT_EQ(local_bill(mine)["number"], 901);
    // Another terminal's offline 901 of today reached the server first.
    on_server([&](restaurant::RestoranStore& rs) {
        Record other = rs.rs_staff_login(TERMINAL_WAITER_PIN, "other-term");
        rs.rs_open_order(table2, other, 1, "otherterm001", iso_seconds(now()), 901, 0);
        return Record();
    });
    start_server();
    wait_sent();
    EXPECT_EQ(bill_field("otherterm001", "number"), 901);
    EXPECT_EQ(bill_field(mine, "number"), 902);
}

TEST_F(TerminalOpening, ATableTheFloorShowsWithAnotherTerminalsBillIsOnlyLookedAt) {
    // Another terminal's bill on the table, which this terminal sees on its floor only.
    const std::string others = text_of(on_server([&](restaurant::RestoranStore& rs) {
        const Record staff = rs.rs_staff_login(TERMINAL_MANAGER_PIN, "other-term");
        return Record(rs.rs_open_order(table2, staff, 2));
    }));
    warm();
    stop_server();
    EXPECT_EQ(terminal_error<ValidationError>([&] { terminal->rs_open_order(table2, aysel); }), net::RS_TABLE_ELSEWHERE);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(terminal->_rs["num"].empty()) << "a refused opening uses no number";
    EXPECT_TRUE(local_bill(others).is_null());
    // The free table beside it opens here.
    EXPECT_EQ(local_bill(terminal->rs_open_order(table, aysel))["number"], 901);
}

}  // namespace
}  // namespace varokan::testing
