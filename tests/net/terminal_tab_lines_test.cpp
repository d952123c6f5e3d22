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
    // Queued as the waiter typed it, with the session it acts under; the server trims it.
    EXPECT_EQ(queued().back().payload["args"][1], "  az duzlu  ");
    EXPECT_EQ(queued().back().payload["kwargs"]["staff"]["token"], aysel["token"]);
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
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_set_item_qty(plov_line, 5, nullptr, aysel); }), net::RS_LINE_SENT_QTY);
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_set_item_note(plov_line, "x", nullptr, aysel); }), net::RS_LINE_SENT_NOTE);
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_void_item(plov_line, 1, "soyudu", aysel); }), net::RS_NO_VOID_RIGHT);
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

TEST_F(TerminalLines, OnlineTheServerWritesEachLineOnceAndTheHeldCopyFollows) {
    const std::string oid = terminal->rs_open_order(table, aysel);
    ASSERT_TRUE(terminal->rs_order(oid).is_object());  // the order screen's read keeps a copy
    const std::string plov_line = terminal->rs_add_item(oid, plov, aysel);
    EXPECT_EQ(line_field(plov_line, "order_id"), oid);  // the terminal's id is the server's
    // The second tap raises the held line on the server, and the copy follows.
    EXPECT_EQ(terminal->rs_add_item(oid, plov, aysel, 2), plov_line);
    EXPECT_DOUBLE_EQ(number_of(line_field(plov_line, "qty")), 3);
    EXPECT_EQ(local_bill(oid)["items"][0]["qty"], 3.0);
    terminal->rs_set_item_note(plov_line, "  acı ", nullptr, aysel);
    EXPECT_EQ(line_field(plov_line, "note"), "acı");
    EXPECT_EQ(local_bill(oid)["items"][0]["note"], "acı");
    // An answer lost after the server wrote the line: the queued repeat writes nothing.
    const std::string tea_line = terminal->rs_add_item(oid, tea, aysel);
    const Record kwargs{{"item_uid", tea_line}, {"at", net::RestoranRemote::_now()}, {"price", 1.5},
                        {"name", "Çay"}, {"station", "bar"}};
    terminal->_rs_put("rs_add_item", Record::array({oid, tea, aysel, 1}), kwargs);
    wait_sent();
    EXPECT_EQ(on_server_count("rs_order_items WHERE order_id = '" + oid + "'"), 2);

    const Record tickets = terminal->rs_send(oid, aysel);
    EXPECT_EQ(tickets["kitchen"][0]["id"], plov_line);
    EXPECT_EQ(tickets["bar"][0]["id"], tea_line);
    EXPECT_EQ(local_bill(oid)["items"][1]["sent"], 1);
    // The server's refusals reach the caller unchanged, and nothing is queued or changed.
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_void_item(plov_line, 1, "soyudu", aysel); }), net::RS_NO_VOID_RIGHT);
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_void_item(plov_line, 1, " ", kamran); }), net::RS_VOID_NO_REASON);
    EXPECT_EQ(terminal_error<std::exception>([&] { terminal->rs_set_item_qty(plov_line, 1, nullptr, aysel); }), net::RS_LINE_SENT_QTY);
    EXPECT_TRUE(queued().empty());
    const std::string part = terminal->rs_void_item(plov_line, 1, "soyudu", kamran);
    EXPECT_EQ(line_field(part, "void"), 1);
    EXPECT_EQ(local_bill(oid)["items"].size(), 3u);

    // A bill this terminal holds no copy of: the server's own merge and id.
    const std::string other = terminal->rs_open_order(table2, aysel);
    const std::string first = terminal->rs_add_item(other, tea, aysel);
    EXPECT_EQ(terminal->rs_add_item(other, tea, aysel), first);
    EXPECT_DOUBLE_EQ(number_of(line_field(first, "qty")), 2);
    EXPECT_TRUE(local_bill(other).is_null());
}

TEST_F(TerminalLines, WhatCannotBeWrittenOnTheServerIsRefusedBeforeAnythingIsQueued) {
    const std::string oid = terminal->rs_open_order(table, aysel);
    ASSERT_TRUE(terminal->rs_order(oid).is_object());
    const std::string line = terminal->rs_add_item(oid, plov, aysel);
    // A raw material, a product the terminal does not know and a quantity that is no
    // number are refused on the held bill without asking the server.
    const std::vector<std::pair<std::function<void()>, std::string>> refused = {
        {[&] { terminal->rs_add_item(oid, rice, aysel); }, NOT_ON_MENU},
        {[&] { terminal->rs_add_item(oid, "no-such-product", aysel); }, NOT_ON_MENU},
        {[&] { terminal->rs_add_item(oid, tea, aysel, 0); }, net::RS_BAD_LINE_QTY},
        {[&] { terminal->rs_add_item(oid, tea, aysel, "iki"); }, net::RS_BAD_LINE_QTY},
    };
    for (const auto& [call, message] : refused) EXPECT_EQ(terminal_error<std::exception>(call), message);
    EXPECT_EQ(on_server_count("rs_order_items"), 1);

    const std::string never_read = terminal->rs_open_order(table2, aysel);
    const std::string table3 = text_of(on_server([&](restaurant::RestoranStore& rs) {
        return Record(rs.rs_save_table(hall, "Stol 3"));
    }));
    warm();
    stop_server();
    // Offline: a bill of this computer's copies that it does not hold the lock of is only
    // looked at; one it never read is not here at all.
    const std::vector<std::pair<std::function<void()>, std::string>> offline = {
        {[&] { terminal->rs_add_item(oid, tea, aysel); }, net::RS_TABLE_ELSEWHERE},
        {[&] { terminal->rs_add_item(oid, plov, aysel); }, net::RS_TABLE_ELSEWHERE},
        {[&] { terminal->rs_set_item_note(line, "x", nullptr, aysel); }, net::RS_TABLE_ELSEWHERE},
        {[&] { terminal->rs_send(oid, aysel); }, net::RS_TABLE_ELSEWHERE},
        {[&] { terminal->rs_add_item(never_read, tea, aysel); }, NOT_HELD},
        {[&] { terminal->rs_void_item("no-such-line", 1, "x", kamran); }, "Oflayn rejim: sətir bu kompüterdə tapılmadı"},
    };
    for (const auto& [call, message] : offline) EXPECT_EQ(terminal_error<std::exception>(call), message);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(local_bill(oid)["items"].size(), 1u);

    // On its own bill: a line voided whole answers the void id, and voiding it again changes
    // and queues nothing; a quantity of 0 takes the line off.
    const std::string own = terminal->rs_open_order(table3, aysel);
    const std::string tea_line = terminal->rs_add_item(own, tea, aysel, 3);
    const std::string plov_line = terminal->rs_add_item(own, plov, aysel);
    const std::string void_id = terminal->rs_void_item(tea_line, 2.9999, "səhv", kamran);
    EXPECT_NE(void_id, tea_line);
    const size_t rows = queued().size();
    EXPECT_EQ(terminal->rs_void_item(tea_line, 1, "yenə", kamran), tea_line);
    EXPECT_EQ(queued().size(), rows);
    terminal->rs_set_item_qty(plov_line, 0, nullptr, aysel);
    const Record bill = local_bill(own);
    ASSERT_EQ(bill["items"].size(), 1u);
    EXPECT_EQ(bill["items"][0]["void"], 1);
    EXPECT_EQ(bill["items"][0]["qty"], 3.0);
    EXPECT_EQ(bill["items"][0]["void_reason"], "səhv");
    EXPECT_EQ(queued().back().payload["args"][1], 0.0);

    start_server();
    wait_sent();
    EXPECT_EQ(line_field(tea_line, "void"), 1);
    EXPECT_EQ(on_server_count("rs_order_items WHERE order_id = '" + own + "'"), 1);
}

TEST_F(TerminalLines, WhileEarlierWritesWaitAnOnlineAddIsQueuedBehindThem) {
    warm();
    stop_server();
    const std::string oid = terminal->rs_open_order(table, aysel);
    start_server();
    wait_sent();
    // A write waits in the outbox (no flush started for it): the next add is not sent
    // directly but made here, with the terminal's id, and queued behind it.
    // (a replayed quantity of a line the server no longer has, which it passes over)
    terminal->box().put("rs_set_item_qty", Record::array({"no-such-line", 1}),
                        Record{{"at", net::RestoranRemote::_now()}, {"staff", aysel}});
    const std::string line = terminal->rs_add_item(oid, plov, aysel);
    const Record held = local_bill(oid)["items"][0];
    EXPECT_EQ(held["id"], line);
    EXPECT_FALSE(held.contains("row")) << "a line the server sent back would carry its row";
    wait_sent();
    EXPECT_EQ(line_field(line, "order_id"), oid);
    EXPECT_EQ(on_server_count("rs_order_items"), 1);
}

TEST_F(TerminalLines, AWriteThatCannotBeQueuedLeavesTheLocalCopyAsItWas) {
    warm();
    stop_server();
    const std::string oid = terminal->rs_open_order(table, aysel);
    const std::string line = terminal->rs_add_item(oid, plov, aysel);
    const Record before = local_bill(oid);
    const std::string kept = terminal->box().path();
    auto box_at = [&](const std::string& path) {
        std::lock_guard<std::recursive_mutex> hold(terminal->box().lock());
        terminal->box().set_path(path);
    };
    box_at("/etc/passwd/offline.db");  // a box that cannot be written
    const std::vector<std::function<void()>> writes = {
        [&] { terminal->rs_add_item(oid, tea, aysel); },
        [&] { terminal->rs_add_item(oid, plov, aysel); },
        [&] { terminal->rs_set_item_note(line, "acı", nullptr, aysel); },
        [&] { terminal->rs_void_item(line, 1, "səhv", kamran); },
        [&] { terminal->rs_send(oid, aysel); },
        [&] { terminal->rs_open_order(table2, aysel); },
    };
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_NE(terminal_error<std::exception>(writes[i]), "(no error)") << i;
    box_at(kept);
    EXPECT_EQ(local_bill(oid), before);
    EXPECT_EQ(terminal->_rs["orders"].size(), 1u);
    EXPECT_EQ(terminal->_rs["num"]["n"], 901) << "the refused opening gave its number back";
    ASSERT_EQ(queued().size(), 2u);
    // With the box back, the same bill takes the next write and the next number.
    terminal->rs_add_item(oid, tea, aysel);
    EXPECT_EQ(local_bill(terminal->rs_open_order(table2, aysel))["number"], 902);
}

}  // namespace
}  // namespace varokan::testing
