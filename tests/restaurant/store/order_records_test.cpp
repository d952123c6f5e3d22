/*
 * Checks how bills, their lines and the next bill number are read back from the store. Bills and
 * lines are inserted as raw rows with chosen columns, then read through rs() and compared with
 * hand-computed results. The guards that later writes rely on are covered as well: following
 * merged ids, refusing closed bills and telling a late write from an unknown one. Expected numbers
 * and times rest on a clock fixed on 2025-03-01.
 */
#include <gtest/gtest.h>

#include "restaurant/store/bill_totals.h"
#include "store/clock.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using OrderRecords = OrderTest;

// The 8.50 and 1.50 lines make 10.00, while the void line at 3 × 0.70 adds nothing. The 10%
// discount takes 1.00, and the 10% service is reckoned on the 9.00 that remains, giving 0.90 and a
// total of 9.90. Had service been taken before the discount, it would be 1.00.
TEST_F(OrderRecords, AnOpenBillReadsWithItsLinesLiveTotalsAndUnsentCount) {
    const std::string oid = bill({{"number", 3},
                                  {"discount_pct", 10},
                                  {"service_pct", 10},
                                  {"subtotal", 99},
                                  {"total", 99}});
    const std::string plov = bill_line(oid, {{"price", 8.5}, {"qty", 1}, {"sent", 1}});
    bill_line(oid, {{"name", "Çay"}, {"price", 1.5}, {"qty", 1}});
    bill_line(oid, {{"name", "Su"}, {"price", 0.7}, {"qty", 3}, {"void", 1}});
    const Record order = rs().rs_order(oid);
    ASSERT_TRUE(order.is_object());
    EXPECT_EQ(order["id"], oid);
    EXPECT_EQ(order["number"], 3);
    // The lock column has to be present in the record even though this bill sets no lock.
    EXPECT_TRUE(order.contains("lock_at"));
    ASSERT_EQ(order["items"].size(), 3u);  // void lines are listed, in row order
    const Record& first = order["items"][0];
    // In the record a line's "id" is its uid, and the integer row number is given apart as "row".
    EXPECT_EQ(first["id"], plov);
    EXPECT_EQ(first["uid"], plov);
    EXPECT_TRUE(first["row"].is_number_integer());
    EXPECT_EQ(order["items"][2]["name"], "Su");
    // Open: recomputed from the live lines (10.00), the stored 99 is not read.
    EXPECT_EQ(order["subtotal"], 10.0);
    EXPECT_EQ(order["discount"], 1.0);
    EXPECT_EQ(order["service"], 0.9);
    EXPECT_EQ(order["total"], 9.9);
    // Only Çay counts: the first line is already sent, and the void one is left out although it
    // was never marked sent.
    EXPECT_EQ(order["unsent"], 1);
    // The chargeable part of the bill comes to the same amounts.
    const Record charge = restaurant::rs_charge(order);
    // rs_charge works from the order record alone, so it must apply the same discount and service
    // order as rs_order, or the amount charged would differ from the amount shown.
    for (const char* key : {"subtotal", "discount", "service", "total"})
        EXPECT_EQ(charge[key], order[key]) << key;
}

TEST_F(OrderRecords, EmptyVoidOnlyAndPaidBills) {
    const std::string empty = bill();
    const std::string voided = bill();
    bill_line(voided, {{"void", 1}, {"sent", 1}});
    // The stored amounts agree with each other (7.00 − 0.50 + 0.00 = 6.50) but not with the 100.00
    // line or the 50% discount, so recomputing a paid bill would show up at once.
    const std::string paid = bill({{"status", "paid"},
                                   {"discount_pct", 50},
                                   {"subtotal", 7.0},
                                   {"discount", 0.5},
                                   {"service", 0.0},
                                   {"total", 6.5}});
    bill_line(paid, {{"price", 100.0}, {"sent", 1}});
    // A bill with no lines and one whose only line is void both come to zero in each amount, not
    // to null or a missing key.
    for (const std::string& oid : {empty, voided}) {
        const Record order = rs().rs_order(oid);
        for (const char* key : {"subtotal", "discount", "service", "total"})
            EXPECT_EQ(order[key], 0.0) << key;
        EXPECT_EQ(order["unsent"], 0);
    }
    EXPECT_TRUE(rs().rs_order(empty)["items"].empty());
    EXPECT_EQ(rs().rs_order(voided)["items"].size(), 1u);
    // Paid: the stored totals stand, whatever the lines and percent would give now.
    const Record p = rs().rs_order(paid);
    EXPECT_EQ(p["subtotal"], 7.0);
    EXPECT_EQ(p["total"], 6.5);
    // Reading an unknown id gives a null record, whereas _rs_open refuses the same id with an
    // error.
    EXPECT_TRUE(rs().rs_order("nothing").is_null());
}

TEST_F(OrderRecords, MergedIdsLeadToTheBillThatHoldsTheLinesChainsEndAfterSixHops) {
    const std::string target = bill();
    bill_line(target);
    // No bill row has the id "gone"; the alias alone leads to the target, for reading and for the
    // open check alike.
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('gone', ?)", {target});
    EXPECT_EQ(rs().rs_order("gone")["id"], target);
    EXPECT_EQ(rs()._rs_open("gone")["id"], target);

    // Seven aliases form c0 → c1 → … → c7, one more than the hop limit.
    for (int i = 0; i < 7; ++i)
        sql("INSERT INTO rs_order_alias (src, dst) VALUES (?, ?)",
            {"c" + std::to_string(i), "c" + std::to_string(i + 1)});
    // Six hops from c0 stop at c6 although c6 still has an alias to c7. From c5 only two hops are
    // needed, so the chain is followed to its real end. An id without an alias comes back
    // unchanged.
    EXPECT_EQ(rs()._rs_resolve("c0"), "c6");
    EXPECT_EQ(rs()._rs_resolve("c5"), "c7");
    EXPECT_EQ(rs()._rs_resolve("free"), "free");
    // Six hops from x go y, x, y, x, y, x, so the even limit ends on the starting id. With an odd
    // limit the answer would be y.
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('x', 'y'), ('y', 'x')");
    EXPECT_EQ(rs()._rs_resolve("x"), "x");  // a loop ends after six hops
}

TEST_F(OrderRecords, GuardsOfWritesOnBillsAndLines) {
    const std::string open_bill = bill();
    const std::string paid = bill({{"status", "paid"}});
    const std::string line = bill_line(open_bill);
    const std::string paid_line = bill_line(paid);
    EXPECT_EQ(refusal([&] { rs()._rs_open("nothing"); }), "Hesab tapılmadı");
    EXPECT_EQ(refusal([&] { rs()._rs_open(paid); }), "Bu hesab artıq bağlanıb");
    // Besides the line's own columns the result carries its bill's status as "order_status", the
    // value that decides whether the line may still be changed.
    EXPECT_EQ(rs()._rs_item(line)["uid"], line);
    EXPECT_EQ(rs()._rs_item(line)["order_status"], "open");
    EXPECT_EQ(refusal([&] { rs()._rs_item(paid_line); }), "Bu hesab artıq bağlanıb");
    EXPECT_EQ(refusal([&] { rs()._rs_item("nothing"); }), "Sətir tapılmadı");

    // A line of an old database: found by "i" and its row number, and by the bare number;
    // the number written as text is no row number.
    sql("INSERT INTO rs_order_items (id, order_id, name, uid) VALUES (42, ?, 'Dolma', 'i42')",
        {open_bill});
    // Here "id" stays the integer row number, unlike in the lines of rs_order, where it holds the
    // uid.
    EXPECT_EQ(rs()._rs_item("i42")["id"], 42);
    EXPECT_EQ(rs()._rs_item(42)["uid"], "i42");
    EXPECT_EQ(refusal([&] { rs()._rs_item("42"); }), "Sətir tapılmadı");
}

TEST_F(OrderRecords, LateWritesConcernBillsClosedMeanwhile) {
    const std::string open_bill = bill();
    const std::string paid = bill({{"status", "paid"}});
    const std::string voided = bill({{"status", "void"}});
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('merged', ?)", {paid});
    const std::string open_line = bill_line(open_bill);
    const std::string paid_line = bill_line(paid);
    // Each case is a bill id, a line id and whether the write counts as late. Paid and void bills
    // both count as closed, and an alias is followed first. When a line is given, its own bill
    // decides: the paid bill with an open line is not late. Unknown ids are not late either, so a
    // wrong id is not mistaken for a bill closed meanwhile.
    const std::vector<std::tuple<Record, Record, bool>> cases = {
        {"nothing", nullptr, false}, {open_bill, nullptr, false}, {paid, nullptr, true},
        {voided, nullptr, true},     {"merged", nullptr, true},   {nullptr, paid_line, true},
        {paid, open_line, false},    {nullptr, "nothing", false},
    };
    for (const auto& [oid, item, late] : cases)
        EXPECT_EQ(rs()._rs_closed_late(oid, item), late) << oid << " " << item;
}

TEST_F(OrderRecords, BillNumbersRestartAtMidnightAndFollowTerminalNumbers) {
    // With no bills yet today, numbering starts at 1.
    EXPECT_EQ(rs()._rs_next_number(), 1);
    // One second before midnight belongs to the day before, so 57 has no effect on today's number.
    bill({{"number", 57}, {"opened_at", "2025-02-28T23:59:59"}});
    EXPECT_EQ(rs()._rs_next_number(), 1);
    // Midnight itself already counts as today, and a paid bill still uses up its number: 4 leads
    // to 5.
    bill({{"number", 4}, {"opened_at", "2025-03-01T00:00:00"}, {"status", "paid"}});
    EXPECT_EQ(rs()._rs_next_number(), 5);
    // Numbering goes on from 901 and does not return to the free 5.
    bill({{"number", 901}, {"opened_at", "2025-03-01T11:00:00"}});
    EXPECT_EQ(rs()._rs_next_number(), 902);
}

TEST_F(OrderRecords, ATablesOpenBillIsTheFirstOpened) {
    EXPECT_TRUE(rs().rs_open_order_of("t1").is_null());
    // The paid bill has the earliest time, so it would win if status were ignored. The two open
    // ones are inserted with the later time first, which shows that the opening time decides
    // before insertion order does.
    bill({{"table_id", "t1"}, {"status", "paid"}, {"opened_at", "2025-03-01T08:00:00"}});
    bill({{"table_id", "t1"}, {"opened_at", "2025-03-01T12:00:00"}});
    const std::string first = bill({{"table_id", "t1"}, {"opened_at", "2025-03-01T11:00:00"}});
    EXPECT_EQ(rs().rs_open_order_of("t1"), first);
    // Equal times: the one inserted first.
    const std::string a = bill({{"table_id", "t2"}});
    bill({{"table_id", "t2"}});
    EXPECT_EQ(rs().rs_open_order_of("t2"), a);
}

}  // namespace
