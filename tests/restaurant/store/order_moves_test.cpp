/*
 * Checks moving a bill to another table and merging bills, both by direct calls and by operation
 * name. A move to a free table changes only the table, while a move to an occupied one turns into
 * a merge. In a merge the lines pass to the surviving bill and the old id becomes an alias of it,
 * so later calls with the old id still find the lines. The emptied bill stays as a void row after
 * a move, but its row is deleted after a direct merge or when a table is gathered. Tests of
 * refusals and failures compare snapshots of the bill, line and alias tables taken before and
 * after the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Three tables of one hall; bill №12 with two guests and three lines on Stol 1.
class OrderMoves : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        aysel = staff("Aysel", "waiter");
        const std::string zal = hall("Zal");
        stol1 = table(zal, "Stol 1");
        stol2 = table(zal, "Stol 2");
        stol3 = table(zal, "Stol 3");
        oid = bill({{"table_id", stol1},
                    {"table_name", "Stol 1"},
                    {"hall_name", "Zal"},
                    {"number", 12},
                    {"guests", 2},
                    {"waiter_name", "Aysel"},
                    {"note", "pəncərə yanı"},
                    {"discount_pct", 10}});
        // One line in each state, unsent, sent and voided, so that comparing line uids shows
        // whether all of them follow the bill.
        unsent = bill_line(oid, {{"product_id", "p"}});
        sent = bill_line(oid, {{"product_id", "p"}, {"sent", 1}});
        voided = bill_line(oid, {{"product_id", "p"}, {"void", 1}});
    }
    // An open bill on a table, opened at `at`.
    std::string bill_on(const std::string& table_id, const std::string& name, const std::string& at,
                        int guests = 1) {
        // The number of guests matters in merges, where the counts of the joined bills are added
        // up.
        return bill({{"table_id", table_id},
                     {"table_name", name},
                     {"hall_name", "Zal"},
                     {"opened_at", at},
                     {"guests", guests}});
    }
    // Null when there is no such row, which is how the tests tell a deleted bill from one that is
    // kept as void.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {id});
    }
    // Uids of the bill's lines, in row order.
    Texts line_uids(const std::string& id) {
        Texts uids;
        for (const Record& r : store->conn().query(
                 "SELECT uid FROM rs_order_items WHERE order_id = ? ORDER BY id", {id}))
            uids.push_back(text_of(r["uid"]));
        return uids;
    }
    // Covers the three tables that a move or a merge writes, each in a fixed order, so two results
    // are equal only if no bill, line or alias changed. The audit log is not part of it and is
    // checked separately.
    Records all_rows() {
        Records rows = store->conn().query("SELECT * FROM rs_orders ORDER BY id");
        for (Record& r : store->conn().query("SELECT * FROM rs_order_items ORDER BY id"))
            rows.push_back(r);
        for (Record& r : store->conn().query("SELECT * FROM rs_order_alias ORDER BY src"))
            rows.push_back(r);
        return rows;
    }

    Record aysel;
    std::string stol1, stol2, stol3, oid, unsent, sent, voided;
};

TEST_F(OrderMoves, ABillMovedToAFreeTableChangesOnlyItsTable) {
    const Record before = row(oid);
    EXPECT_EQ(rs().rs_move_order(oid, stol2, aysel), oid);
    Record after = row(oid);
    EXPECT_EQ(after["table_id"], stol2);
    EXPECT_EQ(after["table_name"], "Stol 2");
    EXPECT_EQ(after["hall_name"], "Zal");
    // The two columns that should differ are set back, so comparing the whole rows covers every
    // other column without naming it.
    for (const char* column : {"table_id", "table_name"}) after[column] = before[column];
    EXPECT_EQ(after, before);
    EXPECT_EQ(line_uids(oid), (Texts{unsent, sent, voided}));
    EXPECT_EQ(audit_details("Front office: köçürmə"), (Texts{"№12: Stol 1 → Stol 2"}));
    EXPECT_TRUE(audit_details("Front office: birləşdirmə").empty());
}

TEST_F(OrderMoves, ABillMovedToItsOwnTableWritesNothing) {
    const Records before = all_rows();
    // The answer is the same as for a real move to a free table; only the rows and the audit log
    // show that nothing was done.
    EXPECT_EQ(rs().rs_move_order(oid, stol1, aysel), oid);
    EXPECT_EQ(all_rows(), before);
    EXPECT_TRUE(audit_details("Front office: köçürmə").empty());
}

TEST_F(OrderMoves, ABillMovedToAnOccupiedTableMergesIntoItsFirstBill) {
    // The bill opened later is inserted first, so the test shows that the opening time picks the
    // target and not the row order.
    const std::string later = bill_on(stol2, "Stol 2", "2025-03-01T11:30:00", 5);
    const std::string first = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00", 3);
    const std::string own = bill_line(first, {{"product_id", "p"}});  // equal, yet not combined
    Record forged = aysel;
    forged["name"] = "Başqa ad";  // the session decides who closes the bill
    EXPECT_EQ(rs().rs_move_order(oid, stol2, forged), first);

    // Moved lines keep their row ids. The setup wrote them before `own`, so they come first
    // although they joined the bill later.
    EXPECT_EQ(line_uids(first), (Texts{unsent, sent, voided, own}));
    // 2 moved guests + 3 already there. The 5 on the later bill is the number it was created with,
    // so that bill was left alone.
    EXPECT_EQ(row(first)["guests"], 5);
    EXPECT_EQ(row(first)["discount_pct"], 0.0);  // the moved bill's discount stays behind
    EXPECT_EQ(row(later)["guests"], 5);
    // After a move the emptied bill remains as a void row with a closing note, whereas
    // rs_merge_into deletes it.
    const Record gone = row(oid);
    EXPECT_EQ(gone["status"], "void");
    EXPECT_EQ(gone["note"], "birləşdirildi");
    EXPECT_EQ(gone["closed_by"], "Aysel");
    EXPECT_EQ(gone["closed_at"], "2025-03-01T12:30:15");
    EXPECT_EQ(audit_details("Front office: birləşdirmə"), (Texts{"№12: Stol 1 → Stol 2"}));

    // A terminal's later write on the old id reaches the bill that holds the lines.
    EXPECT_EQ(rs().rs_order(oid)["id"], first);
    const std::string plov = dish("Plov", 5.0);
    const std::string line = rs().rs_add_item(oid, plov, aysel);
    EXPECT_EQ(line_field(line, "order_id"), first);
}

TEST_F(OrderMoves, RefusalsComeBeforeAnyWrite) {
    const std::string paid = bill_on(stol3, "Stol 3", "2025-03-01T11:00:00");
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {paid});
    // The table also has an open bill, so paid and open bills stand side by side while the
    // refusals run.
    const std::string open3 = bill_on(stol3, "Stol 3", "2025-03-01T11:10:00");
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    auto& s = rs();
    // The last two cases fix the order of the checks: when both ids are bad, the error is about
    // the source. A missing source is reported before the paid target, and a paid source before
    // the missing target.
    const std::vector<Case> cases = {
        {"unknown table", [&] { s.rs_move_order(oid, "yox", aysel); }, "Stol tapılmadı"},
        {"unknown bill", [&] { s.rs_move_order("yox", stol2, aysel); }, "Hesab tapılmadı"},
        {"paid bill moved", [&] { s.rs_move_order(paid, stol2, aysel); },
         "Bu hesab artıq bağlanıb"},
        {"paid source", [&] { s.rs_merge_into(paid, oid, false, aysel); },
         "Bu hesab artıq bağlanıb"},
        {"paid target", [&] { s.rs_merge_into(oid, paid, true, aysel); },
         "Bu hesab artıq bağlanıb"},
        {"both missing", [&] { s.rs_merge_into("yox", paid, false, aysel); }, "Hesab tapılmadı"},
        {"source first", [&] { s.rs_merge_into(paid, "yox", false, aysel); },
         "Bu hesab artıq bağlanıb"},
    };
    const Records before = all_rows();
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.call), c.message) << c.what;
        // Compared after every case, so a write that slips in ahead of its check is reported under
        // that case's label.
        EXPECT_EQ(all_rows(), before) << c.what;
    }
    EXPECT_TRUE(audit_details("Front office: köçürmə").empty());
    EXPECT_TRUE(audit_details("Front office: birləşdirmə").empty());
    EXPECT_EQ(row(open3)["status"], "open");
}

TEST_F(OrderMoves, EveryOperationNeedsALoggedInStaffMember) {
    const std::string other = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    const Records before = all_rows();
    // The second record looks complete, with an id, a name and the manager role, but its token
    // belongs to no session. What the record says about itself gives no rights.
    for (const Record& who :
         {Record(nullptr),
          Record{{"id", "x"}, {"name", "Kamran"}, {"role", "manager"}, {"token", "saxta"}}}) {
        EXPECT_THROW(rs().rs_move_order(oid, stol3, who), PermissionError);
        EXPECT_THROW(rs().rs_merge_into(other, oid, true, who), PermissionError);
        EXPECT_THROW(rs().rs_merge_table(stol1, who), PermissionError);
    }
    EXPECT_EQ(all_rows(), before);
}

TEST_F(OrderMoves, ABillAnotherTerminalHoldsIsNeitherMovedNorJoined) {
    const std::string other = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    // The lock is 15 seconds old at the fixture's 12:30:15 and therefore still fresh; an expired
    // one would not stop anybody.
    sql("UPDATE rs_orders SET lock_term = 'T2', lock_name = 'Kamran', lock_at = ? WHERE id = ?",
        {"2025-03-01T12:30:00", other});
    Record on_t1 = aysel;
    on_t1["term"] = "T1";
    const Records before = all_rows();
    // The moved bill itself is free here, and the lock on the target is enough to refuse. The two
    // merges below show that it counts on either side.
    EXPECT_THROW(rs().rs_move_order(oid, stol2, on_t1), ValidationError);
    EXPECT_THROW(rs().rs_merge_into(oid, other, false, on_t1), ValidationError);
    EXPECT_THROW(rs().rs_merge_into(other, oid, false, on_t1), ValidationError);
    EXPECT_EQ(all_rows(), before);

    // Gathering the table leaves the held bill alone; its holder joins it.
    const std::string third = bill_on(stol2, "Stol 2", "2025-03-01T11:30:00");
    // The held bill was opened first, so it is the target. The call returns its id instead of
    // throwing, although nothing was joined.
    EXPECT_EQ(rs().rs_merge_table(stol2, on_t1), other);
    EXPECT_EQ(row(third)["status"], "open");
    Record on_t2 = aysel;
    on_t2["term"] = "T2";
    // The same call from the terminal that holds the lock does the merge, and the row of the third
    // bill disappears.
    EXPECT_EQ(rs().rs_merge_table(stol2, on_t2), other);
    EXPECT_TRUE(row(third).is_null());
}

TEST_F(OrderMoves, ASplitBillMergedBackJoinsItsEqualLinesOnlyWhenAskedTo) {
    // Target: 2 × P at 5 unsent. Source: 1 × P unsent, a sent P, a voided P, and lines that
    // differ from the target's only in their note or their price.
    struct Case {
        bool combine;
        std::vector<double> target_qtys;  // the target's lines after the merge, in row order
    };
    // Combining adds the source's plain unsent portion to the target's first line, 2 + 1 = 3, and
    // moves the other four, which makes five rows. Without combining all five source lines move,
    // which makes six rows with the 2 unchanged.
    for (const Case& c : {Case{true, {3, 1, 1, 1, 1}}, Case{false, {2, 1, 1, 1, 1, 1}}}) {
        const std::string src = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00", 1);
        const std::string dst = bill_on(stol3, "Stol 3", "2025-03-01T11:00:00", 2);
        const std::string two = bill_line(dst, {{"product_id", "p"}, {"qty", 2}});
        const std::string one = bill_line(src, {{"product_id", "p"}});
        const std::string was_sent = bill_line(src, {{"product_id", "p"}, {"sent", 1}});
        const std::string was_void = bill_line(src, {{"product_id", "p"}, {"void", 1}});
        bill_line(src, {{"product_id", "p"}, {"note", "acılı"}});
        bill_line(src, {{"product_id", "p"}, {"price", 5.5}});
        EXPECT_EQ(rs().rs_merge_into(src, dst, c.combine, aysel), dst) << c.combine;

        std::vector<double> qtys;
        for (const Record& r : store->conn().query(
                 "SELECT qty FROM rs_order_items WHERE order_id = ? ORDER BY id", {dst}))
            qtys.push_back(number_of(r["qty"]));
        EXPECT_EQ(qtys, c.target_qtys) << c.combine;
        // The target's own line survives and grows, and as the oldest row it stays in front.
        EXPECT_EQ(line_uids(dst)[0], two);
        EXPECT_EQ(line_field(was_sent, "order_id"), dst);
        EXPECT_EQ(line_field(was_void, "order_id"), dst);
        // line_field gives null for a row that is gone. The source line vanishes only when it was
        // combined into the target's.
        EXPECT_EQ(line_field(one, "qty").is_null(), c.combine) << c.combine;
        EXPECT_TRUE(row(src).is_null());  // the merged-away bill is gone, its id an alias
        EXPECT_EQ(row(dst)["guests"], 3);
        EXPECT_EQ(rs().rs_order(src)["id"], dst);
        // The amount is the same with and without combining: 5 × 5 = 25, plus 5.50. The sent line
        // and the one with a note count, the voided one does not.
        EXPECT_EQ(rs().rs_order(dst)["subtotal"], 30.5);  // 5 portions at 5, one at 5.50
    }
    // A direct merge leaves no audit entry, unlike a move that ends in a merge.
    EXPECT_TRUE(audit_details("Front office: birləşdirmə").empty());
}

TEST_F(OrderMoves, CombinedQuantitiesKeepThreeDecimals) {
    const std::string dst = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    const std::string kept = bill_line(dst, {{"product_id", "p"}, {"qty", 0.1}});
    const std::string src = bill_on(stol2, "Stol 2", "2025-03-01T11:05:00");
    bill_line(src, {{"product_id", "p"}, {"qty", 0.2}});
    bill_line(src, {{"product_id", "p"}, {"qty", 0.7}});  // several source lines, one target
    // Both source lines match the one target line, so it must take them in turn: 0.1 + 0.2 + 0.7 =
    // 1. As doubles 0.1 + 0.2 is already slightly more than 0.3, hence the rounding to three
    // decimals.
    rs().rs_merge_into(src, dst, true, aysel);
    EXPECT_EQ(line_uids(dst), (Texts{kept}));
    EXPECT_EQ(number_of(line_field(kept, "qty")), 1.0);
}

TEST_F(OrderMoves, MergingABillIntoItselfOrAgainWritesNothing) {
    const std::string dst = bill_on(stol1, "Stol 1", "2025-03-01T11:00:00");
    EXPECT_EQ(rs().rs_merge_into(oid, oid, true, aysel), oid);
    rs().rs_merge_into(oid, dst, false, aysel);
    // Taken after the first merge, so it already holds the alias from the old id to `dst`.
    const Records before = all_rows();
    // The old id now leads to `dst`, so in this call and the next both ids name the same bill,
    // whichever comes first, and there is nothing to merge.
    EXPECT_EQ(rs().rs_merge_into(oid, dst, true, aysel), dst);
    EXPECT_EQ(rs().rs_merge_into(dst, oid, true, aysel), dst);
    EXPECT_EQ(all_rows(), before);
}

TEST_F(OrderMoves, MergedIdsFollowTheirChainToTheLastBill) {
    const std::string b = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    const std::string c = bill_on(stol3, "Stol 3", "2025-03-01T11:00:00");
    rs().rs_merge_into(oid, b, false, aysel);
    EXPECT_EQ(rs().rs_move_order(b, stol3, aysel), c);  // B, holding A's lines, joins C
    // Two merges lie between the old id and this bill, first into B and then from B into C, and
    // one lookup gets through both.
    EXPECT_EQ(rs().rs_order(oid)["id"], c);
    EXPECT_EQ(line_uids(c), (Texts{unsent, sent, voided}));
    // The ids differ, but after following the aliases source and target are the same bill, so C
    // comes back and no error is raised.
    EXPECT_EQ(rs().rs_merge_into(oid, c, false, aysel), c);
    EXPECT_EQ(rs().rs_move_order(oid, stol3, aysel), c);  // A is on C's table already
}

TEST_F(OrderMoves, GatheringATableJoinsItsOpenBillsIntoTheFirstOpened) {
    // A table without an open bill answers null and not an error.
    EXPECT_TRUE(rs().rs_merge_table(stol2, aysel).is_null());
    const Records before = all_rows();
    EXPECT_EQ(rs().rs_merge_table(stol1, aysel), oid);  // one bill: nothing to join
    EXPECT_EQ(all_rows(), before);

    // Equal opening times keep the order of insertion.
    const std::string tie = bill_on(stol1, "Stol 1", "2025-03-01T12:00:00", 3);
    // Opened first but inserted last, so picking the target by row order would give the wrong
    // bill.
    const std::string early = bill_on(stol1, "Stol 1", "2025-03-01T11:00:00", 1);
    const std::string tie_line = bill_line(tie);
    EXPECT_EQ(rs().rs_merge_table(stol1, aysel), early);
    // The target had no lines of its own. The others arrive with their row ids kept: the setup's
    // three, then the one from `tie`.
    EXPECT_EQ(line_uids(early), (Texts{unsent, sent, voided, tie_line}));
    // 1 guest of the target + 2 + 3 from the two joined bills.
    EXPECT_EQ(row(early)["guests"], 6);
    EXPECT_TRUE(row(oid).is_null());
    EXPECT_TRUE(row(tie).is_null());
    EXPECT_EQ(rs().rs_order(tie)["id"], early);
    EXPECT_EQ(rs().rs_open_order_of(stol1), early);
}

TEST_F(OrderMoves, AWriteThatFailsHalfwayLeavesEveryBillAsItWas) {
    // The last write of each merge fails: nothing before it may stay.
    sql("CREATE TRIGGER no_alias BEFORE INSERT ON rs_order_alias "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const std::string other = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    const std::string third = bill_on(stol2, "Stol 2", "2025-03-01T11:30:00");
    bill_line(third);
    const Records before = all_rows();
    // Stol 2 is occupied, so this move is a merge too and reaches the alias insert that the
    // trigger aborts. All three calls thus fail after they have already changed other rows.
    EXPECT_ANY_THROW(rs().rs_move_order(oid, stol2, aysel));
    EXPECT_ANY_THROW(rs().rs_merge_into(oid, other, true, aysel));
    EXPECT_ANY_THROW(rs().rs_merge_table(stol2, aysel));
    EXPECT_EQ(all_rows(), before);
    // The audit entry belongs to the same unit of work as the merge, so none is left from the
    // failed move.
    EXPECT_TRUE(audit_details("Front office: birləşdirmə").empty());

    sql("DROP TRIGGER no_alias");
    // The same move on the same bills now goes through, so the failures left nothing behind that
    // blocks a later write. The single audit entry below is from this call.
    EXPECT_EQ(rs().rs_move_order(oid, stol2, aysel), other);
    EXPECT_EQ(audit_details("Front office: birləşdirmə").size(), 1u);
}

TEST_F(OrderMoves, TerminalsCallTheMovesByNameOverTheLan) {
    const std::string other = bill_on(stol2, "Stol 2", "2025-03-01T11:00:00");
    const Caller caller{"kassir", false};
    add_user(caller.username, "Kassir");  // the terminal's logged-in user works the front office
    // Stol 3 is free, so the bill keeps its id; the next call then merges it from there.
    EXPECT_EQ(call_operation(*store, caller, "rs_move_order", Record::array({oid, stol3, aysel}),
                             nullptr),
              oid);
    // The ids go by position, the flag and the staff session by name, so the names `combine` and
    // `staff` are part of what terminals rely on.
    EXPECT_EQ(call_operation(*store, caller, "rs_merge_into", Record::array({oid, other}),
                             Record{{"combine", true}, {"staff", aysel}}),
              other);
    // Only one open bill is left on this table, so the call joins nothing and returns that bill's
    // id.
    EXPECT_EQ(call_operation(*store, caller, "rs_merge_table", Record::array({stol2}),
                             Record{{"staff", aysel}}),
              other);
    // Without a staff session the store refuses, whatever the terminal's login.
    EXPECT_THROW(call_operation(*store, caller, "rs_merge_table", Record::array({stol2}), nullptr),
                 PermissionError);
}

}  // namespace
