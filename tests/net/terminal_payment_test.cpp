// Paying a bill at a restaurant terminal against a real restaurant server on the loopback:
// online the server's payment with the terminal's sale id, journalled here; offline the
// terminal's own copy paid and the payment queued, which the server then records once, also
// after a lost answer and after the bill was paid on another computer meanwhile.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/net/terminal_pay_fixture.h"

namespace varokan::testing::terminal_payment {
namespace {

TEST_F(TerminalPayment, OnlineTheServerPaysWithTheTerminalsSaleIdAndTheBillIsJournalledHere) {
    const std::string oid = held_bill(2);
    const Record paid = terminal->rs_pay(oid, cashier(), "Nağd", nullptr, nullptr, 20);
    EXPECT_EQ(paid["status"], "paid");
    EXPECT_EQ(paid["given"], 20);
    EXPECT_DOUBLE_EQ(paid["total"].get<double>(), 17.0);
    EXPECT_FALSE(paid.contains("offline")) << "the server's own answer";
    const std::string sale_id = text_of(paid["sale_id"]);
    EXPECT_EQ(sale_id.size(), 12u) << "made on the terminal";

    const Records sales = server_rows("SELECT id, total FROM sales");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0]["id"], sale_id);
    EXPECT_FALSE(held(oid)) << "a bill paid online leaves the local copies";
    EXPECT_EQ(queued_payments(), 0);

    const Record entry = terminal->box().j_get(sale_id);
    ASSERT_TRUE(entry.is_object());
    EXPECT_EQ(entry["status"], "completed");
    EXPECT_EQ(entry["shift_id"], paid["shift_id"]);
    EXPECT_EQ(entry["created_at"], paid["closed_at"]);
    EXPECT_EQ(entry["payment_method"], "Nağd");
    EXPECT_DOUBLE_EQ(entry["cash_part"].get<double>(), 17.0);
    EXPECT_EQ(entry["seller"], TERMINAL_WAITER);
    EXPECT_EQ(entry["table"], "Stol 1");
}

TEST_F(TerminalPayment, TheSaleIdOfTheDialogIsKeptSoPayingAgainIsTheSamePayment) {
    const std::string oid = held_bill(1);
    const Record who = cashier();
    const Record first =
        terminal->rs_pay(oid, who, "Kart", nullptr, nullptr, nullptr, "dialog000001");
    const Record again =
        terminal->rs_pay(oid, who, "Kart", nullptr, nullptr, nullptr, "dialog000001");
    EXPECT_EQ(first["sale_id"], "dialog000001");
    EXPECT_EQ(again["sale_id"], "dialog000001");
    EXPECT_EQ(on_server_count("sales"), 1);
}

TEST_F(TerminalPayment, ARefusalOfTheServerLeavesEverythingHereAsItWas) {
    const std::string oid = held_bill(1);
    cashier_on_hand = cashier();
    EXPECT_EQ(refusal(oid, "Çek"), "Ödəniş üsulu düzgün deyil");
    const Record waiter_on_hand =
        on_terminal(waiter());  // waiters do not take money in this restaurant
    EXPECT_THROW(terminal->rs_pay(oid, waiter_on_hand, "Nağd"), PermissionError);
    EXPECT_TRUE(held(oid));
    EXPECT_EQ(text_of(member(held_copy(oid), "status")), "open");
    EXPECT_EQ(queued_payments(), 0);
    EXPECT_EQ(on_server_count("sales"), 0);
}

TEST_F(TerminalPayment, WithWorkWaitingTheOnlineTerminalPaysOnItsCopyBehindThatWork) {
    // A heartbeat that leaves the outbox to the flushes this test starts.
    net::HeartbeatTimes beat = quick_beats();
    beat.online_wait = std::chrono::milliseconds(60000);
    terminal.reset();
    terminal = open_terminal(false, beat);
    terminal->wait_warmings();
    terminal->wait_background();
    const std::string oid = held_bill(2);
    cashier_on_hand = cashier();
    // A note of the bill made earlier and not sent yet.
    terminal->box().put("rs_set_order", Record::array({oid}),
                        {{"note", "Pəncərə yanı"},
                         {"staff", on_terminal(waiter())},
                         {"at", net::RestoranRemote::_now()}});
    ASSERT_TRUE(terminal->_rs_queue_mode());

    const Record paid = terminal->rs_pay(oid, cashier_on_hand, "Nağd", nullptr, nullptr, 20);
    EXPECT_EQ(paid["offline"], 1) << "paid on the copy, queued behind the note";
    EXPECT_EQ(paid["given"], 20);
    const Record open_shift =
        on_server([](restaurant::RestoranStore& rs) { return rs.rs_fo_shift(); });
    EXPECT_EQ(paid["shift_id"], open_shift["id"]);
    ASSERT_TRUE(terminal->box().j_get(text_of(paid["sale_id"])).is_object()) << "journalled";
    // The flush the payment started sends the note first, then the payment.
    ASSERT_TRUE(eventually([&] {
        terminal->wait_background();
        return terminal->box().pending().empty();
    }));
    const Record bill = server_bill(oid);
    EXPECT_EQ(bill["note"], "Pəncərə yanı");
    EXPECT_EQ(bill["status"], "paid");
    EXPECT_EQ(bill["sale_id"], paid["sale_id"]);
    EXPECT_EQ(on_server_count("sales"), 1);
}

}  // namespace
}  // namespace varokan::testing::terminal_payment
