// A bill's lines at a terminal against a real server on the loopback. Online every change is
// the server's; with the server stopped a bill opened here takes its lines, quantities,
// notes, voids and sends on the terminal's own copy, with station tickets at once; started
// again, the server holds the same bill once: its lines under the terminal's ids, each line
// sent once, and the stock taken through the recipes exactly when the bill is paid.
#include <gtest/gtest.h>

#include "net/terminal/terminal_line_rules.h"
#include "store/errors.h"
#include "tests/net/terminal_lines_fixture.h"

namespace varokan::testing {
namespace {

using TerminalLines = TerminalLinesTest;

// The text of the error `fn` throws, "" when it throws none.
template <class Fn>
std::string error_text(Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

constexpr const char* NOT_HELD = "Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır";
constexpr const char* NOT_ON_MENU = "Bu məhsul menyuda satılmır";

TEST_F(TerminalLines, ABillTakenOfflineIsOnTheServerOnceWithItsTicketsAndStock) {
    warm();
    stop_server();
    const std::string oid = terminal->rs_open_order(table, aysel, 2);
    // Two taps of plov make one line of 2; the tea goes to the bar.
    const std::string plov_line = terminal->rs_add_item(oid, plov, aysel);
    EXPECT_EQ(terminal->rs_add_item(oid, plov, aysel), plov_line);
    const std::string tea_line = terminal->rs_add_item(oid, tea, aysel, 3);
    terminal->rs_set_item_qty(tea_line, 1.23456, nullptr, aysel);
    terminal->rs_set_item_note(plov_line, "  az duzlu  ", nullptr, aysel);
    // With a note the line is not raised any more: one more plov is a line of its own.
    const std::string plov_more = terminal->rs_add_item(oid, plov, aysel);
    EXPECT_NE(plov_more, plov_line);
    Record bill = local_bill(oid);
    ASSERT_EQ(bill["items"].size(), 3u);
    EXPECT_EQ(bill["items"][0]["qty"], 2.0);
    EXPECT_EQ(bill["items"][0]["note"], "az duzlu");
    EXPECT_EQ(bill["items"][1]["qty"], 1.235);
    EXPECT_EQ(bill["items"][1]["station"], "bar");
    EXPECT_EQ(bill["items"][1]["price"], 1.5);

    const Record tickets = terminal->rs_send(oid, aysel);
    ASSERT_EQ(tickets.size(), 2u) << tickets.dump();
    ASSERT_EQ(tickets["kitchen"].size(), 2u);
    EXPECT_EQ(tickets["kitchen"][0]["id"], plov_line);
    EXPECT_EQ(tickets["kitchen"][1]["id"], plov_more);
    EXPECT_EQ(tickets["bar"][0]["id"], tea_line);
    const std::string sent_at = text_of(tickets["bar"][0]["sent_at"]);
    EXPECT_TRUE(terminal->rs_send(oid, aysel).empty());
    // A sent line only takes a void, and only a manager voids.
    EXPECT_EQ(error_text([&] { terminal->rs_set_item_qty(plov_line, 5, nullptr, aysel); }), net::RS_LINE_SENT_QTY);
    EXPECT_EQ(error_text([&] { terminal->rs_set_item_note(plov_line, "x", nullptr, aysel); }), net::RS_LINE_SENT_NOTE);
    EXPECT_EQ(error_text([&] { terminal->rs_void_item(plov_line, 1, "soyudu", aysel); }), net::RS_NO_VOID_RIGHT);
    const size_t before_void = queued().size();
    const std::string part = terminal->rs_void_item(plov_line, 1, "  soyudu ", kamran);
    bill = local_bill(oid);
    ASSERT_EQ(bill["items"].size(), 4u);
    EXPECT_EQ(bill["items"][0]["qty"], 1.0);
    EXPECT_EQ(bill["items"][3]["id"], part);
    EXPECT_EQ(bill["items"][3]["void_by"], TERMINAL_MANAGER);
    ASSERT_EQ(queued().size(), before_void + 1);
    EXPECT_EQ(queued().back().payload["kwargs"]["void_uid"], part);
    EXPECT_EQ(queued().back().payload["args"][2], "soyudu");

    // The writes that a lost answer would send twice: each of them is written once.
    std::vector<net::QueuedCall> repeats;
    for (const net::QueuedCall& c : queued())
        if (c.name != "rs_set_item_qty" && c.name != "rs_set_item_note") repeats.push_back(c);
    ASSERT_EQ(repeats.size(), 6u);  // the opening, three new lines, the send and the void
    start_server();
    wait_sent();
    EXPECT_EQ(on_server_count("rs_orders"), 1);
    EXPECT_EQ(bill_field(oid, "number"), 901);
    EXPECT_EQ(on_server_count("rs_order_items WHERE order_id = '" + oid + "'"), 4);
    const std::vector<std::tuple<std::string, double, int, int>> lines = {
        {plov_line, 1.0, 1, 0}, {tea_line, 1.235, 1, 0}, {plov_more, 1.0, 1, 0}, {part, 1.0, 1, 1}};
    for (const auto& [uid, qty, sent, voided] : lines) {
        SCOPED_TRACE(uid);
        EXPECT_DOUBLE_EQ(number_of(line_field(uid, "qty")), qty);
        EXPECT_EQ(line_field(uid, "sent"), sent);
        EXPECT_EQ(line_field(uid, "void"), voided);
        EXPECT_EQ(line_field(uid, "sent_at"), sent_at);
    }
    EXPECT_EQ(line_field(plov_line, "note"), "az duzlu");
    EXPECT_EQ(line_field(tea_line, "station"), "bar");
    EXPECT_EQ(line_field(part, "void_reason"), "soyudu");

    // Sent a second time (their answers lost): nothing is written twice, and no line goes to
    // its station again.
    for (const net::QueuedCall& c : repeats)
        terminal->_rs_put(c.name, c.payload["args"], c.payload["kwargs"]);
    wait_sent();
    EXPECT_EQ(on_server_count("rs_orders"), 1);
    EXPECT_EQ(on_server_count("rs_order_items WHERE order_id = '" + oid + "'"), 4);
    EXPECT_EQ(line_field(plov_line, "sent_at"), sent_at);
    EXPECT_DOUBLE_EQ(number_of(line_field(plov_line, "qty")), 1.0);

    // Paid on the server: the live plov takes its rice by the recipe, the tea its own stock.
    terminal->rs_open_fo_shift(kamran, 0);
    terminal->rs_pay(oid, kamran, "Nağd");
    EXPECT_EQ(bill_field(oid, "status"), "paid");
    EXPECT_DOUBLE_EQ(server_stock(rice), RICE_STOCK - 2 * PLOV_RICE);
    EXPECT_DOUBLE_EQ(server_stock(tea), TEA_STOCK - 1.235);
}

}  // namespace
}  // namespace varokan::testing
