// Two restaurant terminals as real programs beside one server process, for a whole service:
// a bill taken on one terminal and paid on the other while the server runs; then the server
// killed, bills taken, sent to the kitchen and paid on both terminals alone (the same table
// opened on each of them), the server started again and both terminals handing over what
// waits. The server's database is then read: every bill, payment and kitchen line once,
// the rice of the Plov paid taken off stock exactly, and the table opened twice listed for
// the manager.
#include <gtest/gtest.h>

#include "restaurant/store/table_clashes.h"
#include "store/editions.h"
#include "tests/net/terminal_process_fixture.h"

namespace varokan::testing::terminal_process {
namespace {

class TwoTerminals : public TerminalProcess {
  protected:
    void TearDown() override {
        second.reset();
        TerminalProcess::TearDown();
    }
    // Waits until `t` shows the server gone.
    void offline(TerminalProgram& t) {
        ASSERT_TRUE(t.until(shows(OFFLINE_BAND, "-glob"), 40s)) << t.texts();
    }
    // The bills of a table on the server: number of them, the sum of their totals.
    Record bills_of(const std::string& table, const std::string& status) {
        return server_row(
            "SELECT COUNT(*) AS n, TOTAL(total) AS sum FROM rs_orders "
            "WHERE table_name = ? AND status = ?",
            {table, status});
    }

    TempDir second_dir;
    std::unique_ptr<TerminalProgram> second;
};

TEST_F(TwoTerminals, AServiceOnlineAndOfflineIsBookedOnceOnTheServerWithTheTableClashListed) {
    ASSERT_TRUE(on_the_floor());
    ASSERT_TRUE(on_the_floor(second, second_dir.path().string(), "Terminal 2"));

    // Online: the waiter takes Masa 1 on the first terminal and leaves it for the second,
    // where the bill is paid once its floor shows it.
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 1", "Plov\n8.50 ₼", "17.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(back_to_floor(*terminal));
    screenshot("two_terminals_floor_online", terminal.get());
    second->eval("after 10 {::vt_press Zal}");
    ASSERT_TRUE(second->until(shows("17.00 ₼"), 30s)) << second->texts();
    ASSERT_NO_FATAL_FAILURE(open_bill(*second, "Masa 1"));
    ASSERT_NO_FATAL_FAILURE(pay(*second, "20", "two_terminals_payment_on_second",
                                "✓ Masa 1 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));
    EXPECT_EQ(server_count("rs_orders WHERE status = 'paid'"), 1) << "paid at once on the server";
    // The first terminal's floor learns that the table is free again.
    terminal->eval("after 10 {::vt_press Zal}");
    ASSERT_TRUE(terminal->until("expr {[lsearch -exact [::vt_texts .] {17.00 ₼}] < 0}", 30s))
        << terminal->texts();

    // The server goes away during service.
    server.kill();
    ASSERT_NO_FATAL_FAILURE(offline(*terminal));
    ASSERT_NO_FATAL_FAILURE(offline(*second));
    screenshot("two_terminals_floor_offline", second.get());

    // Alone, the first terminal opens Masa 2 and leaves its tea there; the second, which
    // still sees the table free, opens it too and takes the Plov's money; then the first
    // takes the tea's. The first also takes Masa 1 again and leaves that bill open.
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 2", "Çay\n2.00 ₼", "4.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(back_to_floor(*terminal));
    ASSERT_NO_FATAL_FAILURE(take_order(*second, "Masa 2", "Plov\n8.50 ₼", "17.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(pay(*second, "20", "two_terminals_offline_payment_second",
                                "✓ Masa 2 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(open_bill(*terminal, "Masa 2"));
    ASSERT_NO_FATAL_FAILURE(pay(*terminal, "5", "two_terminals_offline_payment_first",
                                "✓ Masa 2 bağlandı — 4.00 ₼  ·  qalıq 1.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 1", "Çay\n2.00 ₼", "4.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(back_to_floor(*terminal));
    for (TerminalProgram* t : {terminal.get(), second.get()})
        EXPECT_TRUE(t->until(shows("*gözləyir*", "-glob"))) << "writes wait: " << t->texts();
    screenshot("two_terminals_floor_offline_waiting", terminal.get());

    // The server back on its port. The first terminal hands over everything first, so that
    // its Masa 2 is already paid when the second's opening of that table arrives.
    second->hold();
    ASSERT_EQ(server.start(), port);
    handed_over(*terminal);
    ASSERT_TRUE(wait_for([&] { return server_count("rs_orders WHERE status = 'paid'") == 2; }, 30s))
        << "paid bills: " << server_count("rs_orders WHERE status = 'paid'");
    second->go_on();
    handed_over(*second);
    ASSERT_TRUE(wait_for([&] { return server_count("rs_orders WHERE status = 'paid'") == 3; }, 30s))
        << "paid bills: " << server_count("rs_orders WHERE status = 'paid'");
    screenshot("two_terminals_floor_back_online", terminal.get());
    terminal.reset();
    second.reset();

    // Every bill once: Masa 1 paid online and open again, Masa 2 paid on each terminal.
    EXPECT_EQ(server_count("rs_orders"), 4);
    const Record masa1_paid = bills_of("Masa 1", "paid"), masa1_open = bills_of("Masa 1", "open");
    const Record masa2_paid = bills_of("Masa 2", "paid");
    EXPECT_EQ(number_of(masa1_paid["n"]), 1);
    EXPECT_DOUBLE_EQ(number_of(masa1_paid["sum"]), 17.0);
    EXPECT_EQ(number_of(masa1_open["n"]), 1);
    EXPECT_EQ(number_of(masa2_paid["n"]), 2) << "both terminals' bills of the one table stay";
    EXPECT_DOUBLE_EQ(number_of(masa2_paid["sum"]), 21.0);
    const Record open_tea = server_row(
        "SELECT o.status, o.total, (SELECT SUM(i.qty) FROM rs_order_items i "
        "WHERE i.order_id = o.id) AS portions FROM rs_orders o "
        "WHERE o.table_name = 'Masa 1' AND o.status = 'open'");
    EXPECT_DOUBLE_EQ(number_of(open_tea["portions"]), 2.0) << "the open bill's tea, twice";
    EXPECT_EQ(number_of(server_row("SELECT COUNT(DISTINCT number) AS n FROM rs_orders")["n"]), 4)
        << "each bill of the day has a number of its own";

    // Every payment once: one sale each, under the front-office shift, in cash.
    EXPECT_EQ(server_count("sales"), 3);
    EXPECT_EQ(server_count("rs_orders o JOIN sales s ON s.id = o.sale_id "
                           "WHERE s.total = o.total AND s.shift_id IS NOT NULL"),
              3);
    for (const char* table : {"Masa 1", "Masa 2"}) {
        const Record bill = server_row(
            "SELECT o.*, s.total AS sale_total FROM rs_orders o JOIN sales s ON s.id = o.sale_id "
            "WHERE o.table_name = ? ORDER BY o.total DESC",
            {table});
        expect_cash_bill(bill, 17.0);
    }

    // Every kitchen line once: one line of two portions a bill, each sent once.
    EXPECT_EQ(server_count("rs_order_items"), 4);
    EXPECT_EQ(server_count("rs_order_items WHERE sent = 1 AND sent_at IS NOT NULL AND qty = 2 "
                           "AND void = 0"),
              4);

    // The stock through the recipe: four portions of Plov paid, each with its rice.
    const Record rice = server_row("SELECT stock FROM products WHERE name = 'Düyü'");
    EXPECT_DOUBLE_EQ(number_of(rice["stock"]), RICE_STOCK - 4 * RICE_PER_PLOV);
    EXPECT_EQ(server_count("rs_stock_moves m JOIN products p ON p.id = m.product_id "
                           "WHERE p.name = 'Düyü'"),
              2)
        << "one stock move for each bill with Plov";

    // The table both terminals opened is listed for the manager, once; the table opened
    // again after its bill was paid is not.
    const Record clash = server_row("SELECT kind, details, (SELECT COUNT(*) FROM rs_pay_clashes) "
                                    "AS n FROM rs_pay_clashes");
    ASSERT_TRUE(clash.is_object()) << "no clash listed for Masa 2";
    EXPECT_EQ(number_of(clash["n"]), 1);
    EXPECT_EQ(clash["kind"], restaurant::TABLE_CLASH);
    EXPECT_EQ(text_of(clash["details"]).rfind("Masa 2: oflayn açılan №", 0), 0u) << clash["details"];
}

}  // namespace
}  // namespace varokan::testing::terminal_process
