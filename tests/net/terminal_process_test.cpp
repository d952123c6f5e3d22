// A restaurant terminal as the real program: a restaurant server in a process of its own on
// the loopback, and the restaurant edition started from its executable as a client of that
// server on a private virtual screen, driven through its own Tcl interpreter (Tk's `send`)
// the way a person's taps would drive it. The server's database is read after each step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <functional>

#include "restaurant/store/restoran_store.h"
#include "store/editions.h"
#include "tests/net/loopback_server.h"
#include "tests/net/terminal_process_fixture.h"

namespace varokan::testing::terminal_process {
namespace {

// The server process itself: this test program started again with the fixture's variables
// serves the folder's restaurant database until it is killed.
TEST(TerminalServerProcess, Serve) {
    const char* folder = std::getenv(SERVE_DIR);
    if (!folder) GTEST_SKIP() << "runs only as the server process of the terminal tests";
    // A test program that ends, however it ends, takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    init_store_module(true);
    restaurant::register_restoran_store();
    set_data_dir(folder);
    WindowThread window;
    net::MainThreadInvoker invoker([&](std::function<void()> fn) { window.post(std::move(fn)); });
    std::unique_ptr<DataStore> store;
    std::unique_ptr<net::LanServer> server;
    net::LanServerOptions o;
    o.bind_address = "127.0.0.1";
    o.join_code = LOOPBACK_JOIN_CODE;
    o.data_folder = folder;
    o.port = std::atoi(std::getenv(SERVE_PORT));
    invoker.call([&] {
        store = open_store("restoran", shop_db(folder));
        server = std::make_unique<net::LanServer>(*store, invoker, o);
        return Record();
    });
    server->start();
    const std::string line = std::to_string(server->port()) + "\n";
    const int fd = std::atoi(std::getenv(REPORT_FD));
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    for (;;) ::pause();
}

TEST_F(TerminalProcess, AWaitersOrderIsTakenAndPaidOnTheTerminalAndBookedOnTheServer) {
    ASSERT_TRUE(on_the_floor());
    screenshot("terminal_process_floor");
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 1", "Plov\n8.50 ₼", "17.00 ₼"));
    screenshot("terminal_process_order");
    ASSERT_NO_FATAL_FAILURE(pay(*terminal, "20", "terminal_process_payment",
                                "✓ Masa 1 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));
    screenshot("terminal_process_floor_after");

    // The server goes away: the terminal's floor says it works on its own.
    server.kill();
    EXPECT_TRUE(terminal->until(shows(OFFLINE_BAND, "-glob"), 30s))
        << terminal->eval("::vt_texts .");
    screenshot("terminal_process_floor_offline");
    terminal.reset();
    const Record bill = server_row(
        "SELECT o.status, o.total, o.payment, o.cash_part, o.waiter_name, o.sale_id, "
        "s.total AS sale_total, s.payment_method, s.shift_id, "
        "(SELECT COUNT(*) FROM sales) AS sales, "
        "(SELECT SUM(qty) FROM rs_order_items WHERE order_id = o.id AND sent = 1) AS sent "
        "FROM rs_orders o JOIN sales s ON s.id = o.sale_id");
    ASSERT_TRUE(bill.is_object()) << "no paid bill on the server";
    expect_cash_bill(bill, 17.0);
    EXPECT_EQ(number_of(bill["sales"]), 1) << "one sale for the one payment";
    EXPECT_DOUBLE_EQ(number_of(bill["sent"]), 2.0) << "both portions sent to the kitchen";
    EXPECT_FALSE(text_of(bill["shift_id"]).empty()) << "booked under the front-office shift";
}

// The server away: the waiter opens a free table, takes the order, sends it and takes cash,
// all on the terminal alone; the server back, the terminal hands the bill over once.
TEST_F(TerminalProcess, ABillOpenedAndPaidWhileTheServerIsAwayReachesItOnceWhenItReturns) {
    ASSERT_TRUE(on_the_floor());
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 1", "Plov\n8.50 ₼", "17.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(pay(*terminal, "20", "terminal_offline_first_payment",
                                "✓ Masa 1 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));

    server.kill();
    ASSERT_TRUE(terminal->until(shows(OFFLINE_BAND, "-glob"), 30s))
        << terminal->eval("::vt_texts .");
    screenshot("terminal_offline_floor");
    ASSERT_NO_FATAL_FAILURE(take_order(*terminal, "Masa 2", "Çay\n2.00 ₼", "4.00 ₼"));
    screenshot("terminal_offline_bill");
    ASSERT_NO_FATAL_FAILURE(pay(*terminal, "5", "terminal_offline_payment",
                                "✓ Masa 2 bağlandı — 4.00 ₼  ·  qalıq 1.00 ₼"));
    EXPECT_TRUE(terminal->until(shows("*gözləyir*", "-glob")))
        << "the offline writes wait on the terminal: " << terminal->eval("::vt_texts .");
    screenshot("terminal_offline_floor_paid");

    // The server back on its port: the terminal finds it and sends what waits, in order.
    ASSERT_EQ(server.start(), port);
    handed_over(*terminal);
    const auto paid_bills = [&] {
        return number_of(server_row("SELECT COUNT(*) AS n FROM rs_orders WHERE status = 'paid'")["n"]);
    };
    ASSERT_TRUE(wait_for([&] { return paid_bills() == 2; }, 30s)) << "paid bills: " << paid_bills();
    terminal.reset();

    const Record bill = server_row(
        "SELECT o.status, o.total, o.payment, o.cash_part, o.waiter_name, s.total AS sale_total, "
        "s.shift_id, "
        "(SELECT COUNT(*) FROM rs_orders WHERE table_name = 'Masa 2') AS bills, "
        "(SELECT COUNT(*) FROM sales WHERE id = o.sale_id) AS payments, "
        "(SELECT COUNT(*) FROM sales) AS sales, "
        "(SELECT COUNT(*) FROM rs_pay_clashes) AS clashes, "
        "(SELECT COUNT(*) FROM rs_order_items WHERE order_id = o.id) AS lines, "
        "(SELECT SUM(qty) FROM rs_order_items WHERE order_id = o.id) AS portions, "
        "(SELECT COUNT(*) FROM rs_order_items WHERE order_id = o.id AND sent = 1 "
        "   AND sent_at IS NOT NULL) AS sent_lines, "
        "(SELECT name FROM rs_order_items WHERE order_id = o.id) AS dish "
        "FROM rs_orders o JOIN sales s ON s.id = o.sale_id WHERE o.table_name = 'Masa 2'");
    ASSERT_TRUE(bill.is_object()) << "the offline bill did not reach the server paid";
    EXPECT_EQ(number_of(bill["bills"]), 1) << "the table's bill once";
    expect_cash_bill(bill, 4.0);
    EXPECT_EQ(number_of(bill["payments"]), 1) << "its payment once";
    EXPECT_EQ(number_of(bill["sales"]), 2) << "one sale for each of the two bills";
    EXPECT_EQ(number_of(bill["clashes"]), 0);
    EXPECT_EQ(bill["dish"], "Çay");
    EXPECT_EQ(number_of(bill["lines"]), 1) << "two taps on one dish make one line";
    EXPECT_DOUBLE_EQ(number_of(bill["portions"]), 2.0);
    EXPECT_EQ(number_of(bill["sent_lines"]), 1) << "the line sent to the kitchen once";
    EXPECT_FALSE(text_of(bill["shift_id"]).empty()) << "booked under the front-office shift";
}

}  // namespace
}  // namespace varokan::testing::terminal_process
