// Paying a bill at a restaurant terminal while its server is away: the terminal's own copy
// is paid by the server's rules, the payment queued and journalled, and the server records
// it once when it is back, also after a lost answer and after the bill was paid meanwhile
// on another computer (then the clash is listed for the manager).
#include <gtest/gtest.h>

#include "tests/net/terminal_pay_fixture.h"

namespace varokan::testing::terminal_payment_offline {
namespace {

using OfflinePayment = TerminalPayment;

TEST_F(OfflinePayment, TheOwnCopyIsPaidQueuedAndJournalledAndTheServerBooksItOnce) {
    const std::string oid = held_bill(3);
    cashier_on_hand = cashier();
    stop_server();
    const Record paid = terminal->rs_pay(oid, cashier_on_hand, "Qarışıq", nullptr, "10.004", 30);
    EXPECT_EQ(paid["offline"], 1);
    EXPECT_EQ(paid["given"], 30);
    EXPECT_EQ(paid["status"], "paid");
    EXPECT_DOUBLE_EQ(paid["total"].get<double>(), 25.5);
    EXPECT_DOUBLE_EQ(paid["card_part"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(paid["cash_part"].get<double>(), 15.5);
    EXPECT_EQ(paid["closed_by"], PAY_CASHIER);
    const std::string sale_id = text_of(paid["sale_id"]);
    const std::string closed_at = text_of(paid["closed_at"]);
    EXPECT_EQ(closed_at.size(), 19u) << "to the second: " << closed_at;

    // The queued call carries the terminal's ids, its shift and its charge.
    const std::vector<net::QueuedCall> rows = terminal->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    const Record& kw = rows[0].payload["kwargs"];
    EXPECT_EQ(rows[0].name, "rs_pay");
    EXPECT_EQ(kw["sale_id"], sale_id);
    EXPECT_EQ(kw["offline"], true);
    EXPECT_EQ(kw["shift_id"], paid["shift_id"]);
    EXPECT_EQ(text_of(kw["at"]).substr(0, 19), closed_at);
    EXPECT_EQ(kw["card_part"], "10.004") << "passed on as given";
    EXPECT_DOUBLE_EQ(kw["charged"]["total"].get<double>(), 25.5);
    // The journal entry of the payment, for this terminal's own report.
    EXPECT_EQ(terminal->box().j_get(sale_id)["created_at"], closed_at);
    // The copy is paid: it cannot be paid twice.
    EXPECT_EQ(refusal(oid, "Nağd"), "Bu hesab artıq bağlanıb");
    EXPECT_EQ(queued_payments(), 1);

    start_server();
    send_queue();
    for (const net::FailedCall& f : terminal->box().failed())
        ADD_FAILURE() << f.name << ": " << f.error;
    const Records sales = server_rows("SELECT id, total FROM sales");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0]["id"], sale_id);
    EXPECT_DOUBLE_EQ(sales[0]["total"].get<double>(), 25.5);
    const Record bill = server_bill(oid);
    EXPECT_EQ(bill["status"], "paid");
    EXPECT_EQ(bill["sale_id"], sale_id);
    EXPECT_DOUBLE_EQ(bill["card_part"].get<double>(), 10.0);
    EXPECT_EQ(text_of(bill["closed_at"]), closed_at) << "the server closes it when it was paid";
    EXPECT_TRUE(server_rows("SELECT * FROM rs_pay_clashes").empty());
}

TEST_F(OfflinePayment, RefusalsChangeNeitherTheCopyNorTheQueueNorTheJournal) {
    const std::string own = held_bill(1);
    // A bill of another table that another terminal opened and holds, seen here view-only.
    const std::string other = on_server([&](restaurant::RestoranStore& rs) {
                                  const Record staff = rs.rs_staff_login(PAY_MANAGER_PIN);
                                  const std::string oid =
                                      rs.rs_open_order(rs.rs_save_table(hall, "Stol 2"), staff);
                                  rs.rs_add_item(oid, plov, staff);
                                  return Record(oid);
                              }).get<std::string>();
    Record copy = server_bill(other);
    copy["mine"] = false;
    {
        std::lock_guard hold(terminal->_rs_lock);
        terminal->_rs["orders"][other] = copy;
    }
    cashier_on_hand = cashier();
    stop_server();
    const Record before = held_copy(own);
    struct Case {
        std::string oid;
        Record method, card_part;
        const char* message;
    };
    const Case cases[] = {
        {"unknown00001", "Nağd", nullptr,
         "Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır"},
        {other, "Nağd", nullptr, "🔒 Oflayn — bu stol başqa kompüterdə açılıb, yalnız baxmaq olar"},
        {own, "Çek", nullptr, "Ödəniş üsulu düzgün deyil"},
        {own, "Qarışıq", "8.5", "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır"},
        {own, "Qarışıq", "səkkiz", "Kart payı rəqəm olmalıdır"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.oid, c.method, c.card_part), c.message) << c.oid;
    EXPECT_EQ(held_copy(own), before);
    EXPECT_TRUE(terminal->box().pending().empty());
    EXPECT_TRUE(terminal->box().j_shift(text_of(member(terminal->rs_fo_shift(), "id"))).empty());
}

TEST_F(OfflinePayment, WithoutAKnownShiftThePaymentIsRefusedBeforeTheMethod) {
    const std::string oid = held_bill(1);
    cashier_on_hand = cashier();
    // The shift was closed on the server and this terminal read that before it lost the link.
    on_server([&](restaurant::RestoranStore& rs) {
        rs.conn().run("UPDATE shifts SET status = 'closed'");
        return Record();
    });
    terminal->_rs_after_shift();
    stop_server();
    EXPECT_EQ(refusal(oid, "no such method"),
              "Kassa növbəsi açılmayıb — oflayn rejimdə növbə açmaq olmur");
    EXPECT_TRUE(terminal->box().pending().empty());
}

TEST_F(OfflinePayment, APaymentWhoseAnswerWasLostAndThatWasTakenHereIsOneSale) {
    const std::string oid = held_bill(2);
    cashier_on_hand = cashier();
    // The server took the call but its answer never came back: the server knows the
    // dialog's sale id already, and the terminal takes the payment on its copy.
    on_server([&](restaurant::RestoranStore& rs) {
        return rs.rs_pay(oid, rs.rs_staff_login(PAY_CASHIER_PIN), "Nağd", nullptr, nullptr, nullptr,
                         "lostanswer01", nullptr, nullptr, true, nullptr);
    });
    stop_server();
    const Record paid =
        terminal->rs_pay(oid, cashier_on_hand, "Nağd", nullptr, nullptr, nullptr, "lostanswer01");
    EXPECT_EQ(paid["offline"], 1);
    start_server();
    send_queue();
    EXPECT_EQ(on_server_count("sales"), 1);
    EXPECT_EQ(on_server_count("sales WHERE id = 'lostanswer01'"), 1);
    EXPECT_TRUE(server_rows("SELECT * FROM rs_pay_clashes").empty());
    EXPECT_TRUE(terminal->box().failed().empty());
}

TEST_F(OfflinePayment, APaymentReplayedAfterTheBillWasPaidElsewhereIsBookedOnceAndListed) {
    const std::string oid = held_bill(2);
    cashier_on_hand = cashier();
    stop_server();
    const Record paid = terminal->rs_pay(oid, cashier_on_hand, "Kart");
    const std::string sale_id = text_of(paid["sale_id"]);
    // Meanwhile another terminal's payment of the same bill, taken offline too, arrives first.
    on_server([&](restaurant::RestoranStore& rs) {
        return rs.rs_pay(oid, rs.rs_staff_login(PAY_MANAGER_PIN), "Nağd", nullptr, nullptr, nullptr,
                         "elsewhere001", nullptr, nullptr, true, nullptr);
    });
    start_server();
    send_queue();
    EXPECT_TRUE(terminal->box().failed().empty());
    EXPECT_EQ(on_server_count("sales"), 2) << "the money of both terminals is booked";
    EXPECT_EQ(on_server_count("sales WHERE id = '" + sale_id + "'"), 1);
    const Records clashes = server_rows("SELECT sale_id, order_id FROM rs_pay_clashes");
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0]["sale_id"], sale_id);
    EXPECT_EQ(clashes[0]["order_id"], oid);
    // The manager sees the clash through the terminal too.
    const Records listed = terminal->rs_pay_clashes(manager());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["sale_id"], sale_id);
}

}  // namespace
}  // namespace varokan::testing::terminal_payment_offline
