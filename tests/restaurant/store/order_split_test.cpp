/*
 * Checks how chosen quantities of a bill's lines are moved to a new bill on the same table, and
 * how that is undone by merging. A split takes a map from line uid to quantity: a full quantity
 * moves the row itself, a smaller one lowers the source line and adds a new row. Refused or failed
 * splits must leave orders and lines exactly as they were, so tests compare full rows from before
 * and after. Who may split and which terminal holds the bill are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Bill №12 on Stol 1 with four guests: 3 × Plov (sent), 2 × Çay, and a voided Plov.
class OrderSplit : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        kamala = staff("Kamala", "cashier");
        tbl = table(hall("Zal"), "Stol 1");
        oid = bill({{"table_id", tbl},
                    {"table_name", "Stol 1"},
                    {"hall_name", "Zal"},
                    {"number", 12},
                    {"guests", 4},
                    {"waiter_id", "w1"},
                    {"waiter_name", "Aysel"},
                    {"note", "ad günü"},
                    {"discount_pct", 10},
                    {"service_pct", 5}});
        // The optional columns are given distinct values so that a column forgotten when the line
        // is cut would show up in the comparison.
        plov = bill_line(oid, {{"product_id", "p1"},
                               {"qty", 3},
                               {"sent", 1},
                               {"sent_at", "2025-03-01T12:05:00"},
                               {"note", "acılı"},
                               {"station", "grill"},
                               {"added_by", "Aysel"},
                               {"created_at", "2025-03-01T12:01:00"}});
        chay = bill_line(oid, {{"product_id", "p2"}, {"name", "Çay"}, {"price", 1.5}, {"qty", 2}});
        voided = bill_line(oid, {{"product_id", "p1"}, {"void", 1}});
    }
    // Reads the table directly, without following merged ids as rs_order does, so a bill that was
    // merged away gives null here.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {id});
    }
    // Void lines are included, so the fixture's bill has three rows here, not two.
    Records lines_of(const std::string& id) {
        return store->conn().query("SELECT * FROM rs_order_items WHERE order_id = ? ORDER BY id",
                                   {id});
    }
    // Takes bills and then lines, both in a fixed order, so that two snapshots can be compared
    // with a plain equality.
    Records all_rows() {
        Records rows = store->conn().query("SELECT * FROM rs_orders ORDER BY id");
        for (Record& r : store->conn().query("SELECT * FROM rs_order_items ORDER BY id"))
            rows.push_back(r);
        return rows;
    }
    // Returns the message of a refused split, or an empty text when the split went through. Only
    // ValidationError is caught; other exceptions reach the test and fail it.
    std::string refusal(const std::string& id, const Record& parts) {
        try {
            rs().rs_split_order(id, parts, kamala);
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "";
    }

    Record kamala;
    std::string tbl, oid, plov, chay, voided;
};

TEST_F(OrderSplit, APartOfALineGoesToANewBillOnTheSameTable) {
    const std::string split = rs().rs_split_order(oid, {{plov, 1}}, kamala);
    EXPECT_EQ(split.size(), 12u);
    // Of three portions one moves, so the source line keeps its uid and its bill with 3 − 1 = 2
    // left.
    EXPECT_EQ(number_of(line_field(plov, "qty")), 2.0);
    EXPECT_EQ(line_field(plov, "order_id"), oid);

    const Records moved = lines_of(split);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(number_of(moved[0]["qty"]), 1.0);
    // The source line keeps the old uid, so the cut part needs one of its own; otherwise two rows
    // would answer to the same id.
    EXPECT_NE(moved[0]["uid"], plov);
    // The sent mark and time are copied too. Without them the new bill's next send would order the
    // same portion from the kitchen again.
    for (const char* column : {"product_id", "name", "price", "station", "note", "sent", "sent_at",
                               "added_by", "created_at"})
        EXPECT_EQ(moved[0][column], line_field(plov, column)) << column;
    EXPECT_EQ(moved[0]["void"], 0);

    const Record bill = row(split);
    const Record source = row(oid);
    EXPECT_EQ(bill["status"], "open");
    EXPECT_EQ(bill["number"], 13);  // the next of the day, not the source's
    // One guest goes with the split, which leaves the source with 4 − 1 = 3.
    EXPECT_EQ(bill["guests"], 1);
    EXPECT_EQ(bill["note"], "№12-dən ayrılıb");
    // The new bill opens at the time of the split.
    EXPECT_EQ(bill["opened_at"], "2025-03-01T12:30:15");
    for (const char* column : {"table_id", "table_name", "hall_name", "waiter_id", "waiter_name",
                               "discount_pct", "service_pct"})
        EXPECT_EQ(bill[column], source[column]) << column;
    EXPECT_EQ(source["guests"], 3);
    EXPECT_EQ(audit_details("Front office: hesab bölündü"), (Texts{"Stol 1 №12: 1 sətir ayrıldı"}));

    // Both bills are open on the table; their live totals come from their own lines.
    EXPECT_EQ(rs().rs_order(split)["total"], 4.73);  // 5 − 10% + 5%
    // What stays is 2 × 5.00 and 2 × 1.50, so 13.00; the void line is not counted.
    EXPECT_EQ(rs().rs_order(oid)["subtotal"], 13.0);
}

TEST_F(OrderSplit, ChosenQuantitiesMoveWholeLinesOrCutThemAndNothingIsLost) {
    struct Case {
        const char* what;
        Record parts;  // by line: plov (3 portions), chay (2)
        double plov_left, chay_left;
        // Holds "plov" or "chay", or is empty when lines are only cut.
        const char* whole;  // the line that moves with its row and id, if any
    };
    // Quantities are rounded to three decimals before they are compared with the line. So 2.0004
    // becomes 2 and moves the whole line, 0.3333 becomes 0.333 and leaves 2.667, and 2.999 of 3 is
    // still a cut that leaves 0.001. Text is accepted as a number, also with spaces around it.
    const std::vector<Case> cases = {
        {"a whole line", {{"plov", 3}}, 0, 2, "plov"},
        {"rounded to the whole line", {{"chay", 2.0004}}, 3, 0, "chay"},
        {"to three decimals", {{"plov", 0.3333}}, 2.667, 2, ""},
        {"a text quantity", {{"plov", "1.5"}, {"chay", " 0.5 "}}, 1.5, 1.5, ""},
        {"zero is skipped", {{"plov", 0}, {"chay", 1}}, 3, 1, ""},
        {"all of one, part of another", {{"chay", 2}, {"plov", 2.999}}, 0.001, 0, "chay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh bill with fresh lines, so quantities moved by one case cannot
        // affect the next.
        const std::string src = bill({{"table_id", tbl}, {"number", 20}, {"guests", 1}});
        const std::string p = bill_line(src, {{"qty", 3}});
        const std::string ch = bill_line(src, {{"name", "Çay"}, {"price", 1.5}, {"qty", 2}});
        Record parts = Record::object();
        // The cases are written before any line exists, so their keys are placeholders, exchanged
        // here for the real uids.
        for (const auto& [key, value] : c.parts.items()) parts[key == "plov" ? p : ch] = value;
        const std::string split = rs().rs_split_order(src, parts, kamala);

        double plov_sum = 0, chay_sum = 0, plov_left = 0, chay_left = 0;
        // Sums run over both bills to show that nothing is lost, while the parts left are counted
        // on the source alone.
        for (const std::string& id : {src, split})
            for (const Record& l : lines_of(id)) {
                const bool is_plov = l["name"] == "Plov";
                (is_plov ? plov_sum : chay_sum) += number_of(l["qty"]);
                if (id == src) (is_plov ? plov_left : chay_left) += number_of(l["qty"]);
                // Plain subtraction of doubles can leave a residue, as with 3 − 2.999, so the
                // stored remainder must itself be rounded to three decimals.
                EXPECT_EQ(number_of(l["qty"]), std::round(number_of(l["qty"]) * 1000) / 1000);
            }
        EXPECT_DOUBLE_EQ(plov_sum, 3);  // a split makes no portion and loses none
        EXPECT_DOUBLE_EQ(chay_sum, 2);
        EXPECT_DOUBLE_EQ(plov_left, c.plov_left);
        EXPECT_DOUBLE_EQ(chay_left, c.chay_left);
        // The first letter picks the line. Finding its old uid on the new bill shows that the row
        // moved and was not copied.
        if (*c.whole) {
            EXPECT_EQ(line_field(*c.whole == 'p' ? p : ch, "order_id"), split);
        }
        // The guest count is lowered only while someone remains: 1 does not become 0.
        EXPECT_EQ(row(src)["guests"], 1);  // one guest stays one
    }
}

TEST_F(OrderSplit, RefusalsLeaveBothBillsAsTheyWere) {
    const std::string paid = bill({{"table_id", tbl}, {"status", "paid"}});
    // This line is on another open bill of the same table, and sharing the table does not make it
    // splittable from here.
    const std::string theirs = bill_line(bill({{"table_id", tbl}}));
    const std::string all_left = "Hamısı seçilib — bölmək lazım deyil, hesabı tam ödəyin";
    struct Case {
        std::string id;
        Record parts;
        std::string message;  // empty: any refusal
    };
    // Zero and negative quantities count as not chosen, so alone they give the same refusal as an
    // empty or null selection. One bad line refuses the whole request even if the others are
    // valid. 3.0004 rounds to 3 and, with both Çay, takes all live lines, which is refused because
    // nothing would remain. Text that is no number, null, NaN and true must be refused, but their
    // wording is left open.
    const std::vector<Case> cases = {
        {"yox", {{plov, 1}}, "Hesab tapılmadı"},
        {paid, {{plov, 1}}, "Bu hesab artıq bağlanıb"},
        {oid, {{"yox", 1}}, "Sətir tapılmadı"},
        {oid, {{voided, 1}}, "Sətir tapılmadı"},
        {oid, {{theirs, 1}}, "Sətir tapılmadı"},
        {oid, {{plov, 1}, {"yox", 1}}, "Sətir tapılmadı"},
        {oid, {{plov, 0}, {chay, -1}}, "Ayrı hesaba heç nə seçilməyib"},
        {oid, Record::object(), "Ayrı hesaba heç nə seçilməyib"},
        {oid, nullptr, "Ayrı hesaba heç nə seçilməyib"},
        {oid, {{chay, 2.5}}, "Çay: hesabda 2 var"},
        {oid, {{plov, 3.0004}, {chay, 2}}, all_left},  // the voided line counts for nothing
        {oid, {{plov, "çox"}}, ""},
        {oid, {{plov, nullptr}}, ""},
        {oid, {{plov, NAN}}, ""},
        {oid, {{plov, true}}, ""},
        {oid, Record::array({1}), ""},
    };
    // The snapshot is taken once and compared after each case, so even a partial write by one
    // refusal is caught at that case.
    const Records before = all_rows();
    for (const Case& c : cases) {
        const std::string message = refusal(c.id, c.parts);
        if (c.message.empty())
            EXPECT_FALSE(message.empty()) << c.parts.dump();
        else
            EXPECT_EQ(message, c.message) << c.parts.dump();
        EXPECT_EQ(all_rows(), before) << c.parts.dump();
    }
    EXPECT_TRUE(audit_details("Front office: hesab bölündü").empty());
}

TEST_F(OrderSplit, OnlyStaffWhoMayTakePaymentSplitABill) {
    const Record aysel = staff("Aysel", "waiter");
    Record forged = aysel;
    // Only the record handed over is changed, not the stored staff row. It must still be refused,
    // so the role cannot be taken from the caller's record.
    forged["role"] = "manager";
    for (const Record& who : {aysel, forged, Record(nullptr)})
        EXPECT_THROW(rs().rs_split_order(oid, {{chay, 1}}, who), PermissionError) << who.dump();
    // The guest count would have dropped to 3 had one of the refused calls got through.
    EXPECT_EQ(row(oid)["guests"], 4);

    // A waiter may once waiters take payment; a manager always.
    store->set_meta("rs_waiter_pay", "1");
    // The same waiter record that was refused above now passes, so the setting is read at the time
    // of the call.
    EXPECT_FALSE(rs().rs_split_order(oid, {{chay, 1}}, aysel).empty());
    EXPECT_FALSE(rs().rs_split_order(oid, {{plov, 1}}, staff("Kamran", "manager")).empty());
}

TEST_F(OrderSplit, ABillAnotherTerminalHoldsIsNotSplit) {
    // The lock names its terminal in lock_term and was set 15 seconds before the fixed clock.
    sql("UPDATE rs_orders SET lock_term = 'T2', lock_name = 'Aysel', lock_at = ? WHERE id = ?",
        {"2025-03-01T12:30:00", oid});
    // The terminal is told by "term" in the staff record. The same cashier is refused on T1 and
    // let through on T2, so it is the terminal that counts and not the person named in the lock.
    Record on_t1 = kamala;
    on_t1["term"] = "T1";
    EXPECT_THROW(rs().rs_split_order(oid, {{chay, 1}}, on_t1), ValidationError);
    EXPECT_EQ(lines_of(oid).size(), 3u);
    Record on_t2 = kamala;
    on_t2["term"] = "T2";
    EXPECT_FALSE(rs().rs_split_order(oid, {{chay, 1}}, on_t2).empty());
}

TEST_F(OrderSplit, AnUnpaidSplitMergesBackIntoTheBillItCameFrom) {
    // Whole rows are kept for comparison, so the merge has to restore row numbers, uids and sent
    // marks as well as quantities.
    const Records before = lines_of(oid);
    // This takes both paths at once: one Plov is cut from its line, while the two Çay move as a
    // whole row.
    const std::string split = rs().rs_split_order(oid, {{plov, 1}, {chay, 2}}, kamala);
    EXPECT_EQ(audit_details("Front office: hesab bölündü"), (Texts{"Stol 1 №12: 2 sətir ayrıldı"}));
    EXPECT_EQ(rs().rs_merge_into(split, oid, true, kamala), oid);
    // The cut part joins its line again; the wholly moved line comes back as it was.
    EXPECT_EQ(lines_of(oid), before);
    // The split bill's own row is gone, but its id still leads to the source bill, so a screen
    // that holds the old id goes on working.
    EXPECT_TRUE(row(split).is_null());
    EXPECT_EQ(rs().rs_order(split)["id"], oid);

    // Left unpaid and never merged back, the split bill is gathered on the table's next opening.
    const std::string again = rs().rs_split_order(oid, {{chay, 1}}, kamala);
    // Merging by table needs no bill ids and returns the one that remains, here the source bill.
    EXPECT_EQ(rs().rs_merge_table(tbl, kamala), oid);
    EXPECT_TRUE(row(again).is_null());
    EXPECT_EQ(rs().rs_order(again)["id"], oid);
}

TEST_F(OrderSplit, AWriteThatFailsHalfwayLeavesTheBillWhole) {
    // The cut part's new line fails after the source line was lowered and the bill made.
    sql("CREATE TRIGGER no_part BEFORE INSERT ON rs_order_items "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const Records before = all_rows();
    // The Çay line moves with its own row and needs no insert, so only the Plov part sets off the
    // trigger. In SQLite, RAISE(ABORT) undoes just the failing statement; the writes made before
    // it disappear only if the split runs as one transaction that is rolled back.
    EXPECT_ANY_THROW(rs().rs_split_order(oid, {{chay, 2}, {plov, 1}}, kamala));
    EXPECT_EQ(all_rows(), before);
    EXPECT_TRUE(audit_details("Front office: hesab bölündü").empty());
}

}  // namespace
