// The front-office shift at a restaurant terminal against a real server on the loopback:
// opened and closed only on the server (the terminal then remembers the new state), the
// server's report while it answers and a preliminary one from this terminal's own payments
// while it does not, and today's paid bills with the ones paid here added.
#include <gtest/gtest.h>

#include "tests/net/terminal_pay_fixture.h"

namespace varokan::testing::terminal_shift {
namespace {

using TerminalShift = TerminalPayTest;
using TerminalShiftReport = TerminalPayment;

TEST_F(TerminalShift, OpenedAndClosedOnTheServerAndRememberedHereAtOnce) {
    EXPECT_TRUE(terminal->rs_shift_report().is_null()) << "no shift open on the server";
    const Record opened = terminal->rs_open_fo_shift(manager(), 50);
    ASSERT_TRUE(opened.is_object());
    EXPECT_EQ(on_server_count("shifts WHERE status = 'open'"), 1);
    // The remembered shift is the new one: the server is not asked again for it.
    EXPECT_EQ(terminal->cached_read("rs_fo_shift", Record::array(), Record::object())["id"],
              opened["id"]);

    const Record report = terminal->rs_shift_report();
    const Record on_server_report =
        on_server([](restaurant::RestoranStore& rs) { return rs.rs_shift_report(); });
    EXPECT_EQ(report, on_server_report) << "the server's report, unchanged";
    EXPECT_FALSE(report.contains("offline"));

    const Record closed = terminal->rs_close_fo_shift(manager(), 50);
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_TRUE(terminal->cached_read("rs_fo_shift", Record::array(), Record::object()).is_null());
}

TEST_F(TerminalShift, WithoutTheServerTheShiftIsNeitherOpenedNorClosedNorQueued) {
    const Record manager_on_hand = manager();
    terminal->_rs_after_shift();
    stop_server();
    EXPECT_THROW(terminal->rs_open_fo_shift(manager_on_hand, 50), net::ServerUnavailable);
    EXPECT_THROW(terminal->rs_close_fo_shift(manager_on_hand, 50), net::ServerUnavailable);
    EXPECT_TRUE(terminal->box().pending().empty());
    // No shift was open when the terminal last asked: no report either.
    EXPECT_TRUE(terminal->rs_shift_report().is_null());
}

TEST_F(TerminalShiftReport, OfflineTheReportIsBuiltFromThisTerminalsOwnPayments) {
    const std::string first = held_bill(2);
    (void)terminal->rs_pay(first, cashier(), "Nağd", nullptr, nullptr, 20);
    const std::string second = held_bill(1);
    (void)terminal->rs_pay(second, cashier(), "Kart");
    // A bill still open here, with a live line and a voided one.
    const std::string open_one = held_bill(1);
    {
        std::lock_guard hold(terminal->_rs_lock);
        Record voided = terminal->_rs["orders"][open_one]["items"][0];
        voided["id"] = "voided000001";
        voided["void"] = 1;
        voided["void_at"] = net::RestoranRemote::_now();
        terminal->_rs["orders"][open_one]["items"].push_back(voided);
    }
    stop_server();

    const Record report = terminal->rs_shift_report();
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["offline"], 1);
    EXPECT_EQ(report["orders"], 2);
    EXPECT_DOUBLE_EQ(report["total"].get<double>(), 25.5);
    EXPECT_DOUBLE_EQ(report["cash"].get<double>(), 17.0);
    EXPECT_DOUBLE_EQ(report["card"].get<double>(), 8.5);
    EXPECT_DOUBLE_EQ(report["expected_cash"].get<double>(), 67.0) << "50 ₼ in the drawer";
    EXPECT_DOUBLE_EQ(report["avg_check"].get<double>(), 12.75);
    EXPECT_DOUBLE_EQ(report["gross"].get<double>(), 25.5);
    ASSERT_EQ(report["waiters"].size(), 1u);
    EXPECT_EQ(report["waiters"][0]["name"], TERMINAL_WAITER);
    EXPECT_EQ(report["waiters"][0]["orders"], 2);
    ASSERT_EQ(report["voids"].size(), 1u);
    EXPECT_EQ(report["voids"][0]["name"], "Plov");
    EXPECT_DOUBLE_EQ(report["void_total"].get<double>(), 8.5);
    EXPECT_EQ(report["open_orders"], 1);
    EXPECT_EQ(report["opened_by"], "Kamran Quliyev");
    EXPECT_EQ(report["closed_at"], "");
    EXPECT_EQ(report["z_no"], "");
}

TEST_F(TerminalShiftReport, TodaysPaidBillsAreTheServersWithThoseOfThisTerminalAdded) {
    const std::string online = held_bill(1);
    (void)terminal->rs_pay(online, cashier(), "Nağd");
    const Records listed = terminal->rs_today_paid();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["id"], online);
    stop_server();
    // Bills this terminal paid while away: one of today, one of yesterday, and a copy of
    // the bill the server listed already.
    const std::string today = net::RestoranRemote::_now().substr(0, 10);
    auto paid_copy = [&](const std::string& id, const std::string& closed_at) {
        Record copy = held_copy(online);
        if (copy.is_null()) copy = listed[0];
        copy["id"] = id;
        copy["status"] = "paid";
        copy["closed_at"] = closed_at;
        copy["items"] = Record::array();
        std::lock_guard hold(terminal->_rs_lock);
        terminal->_rs["orders"][id] = copy;
    };
    paid_copy("paidhere0001", today + "T23:59:58");
    paid_copy("yesterday001", "2000-01-01T12:00:00");
    paid_copy(online, today + "T23:59:59");
    const Records merged = terminal->rs_today_paid();
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]["id"], "paidhere0001") << "newest first";
    EXPECT_EQ(merged[0]["offline"], 1);
    EXPECT_EQ(merged[1]["id"], online);
    EXPECT_FALSE(merged[1].contains("offline")) << "listed once, as the server gave it";
}

}  // namespace
}  // namespace varokan::testing::terminal_shift
