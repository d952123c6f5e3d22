/*
 * Tests the safe's cash ledger: manual moves, cash handed over from closed shifts, deletion, the
 * period statement and the list of shifts still waiting to go in. Each test starts from a freshly
 * opened market store with the clock fixed at noon on 2026-03-15, so default time stamps and day
 * windows are exact. Moves come either through the store's own calls, which check, round and audit
 * them, or straight through SafeBook when a test needs a chosen time, kind, id or owner. Results
 * are then read back from the balance, the safe_moves rows and the audit texts.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "store/safe_book.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// The answer expected when a move carries a ref, meaning that another record created it and must
// be the one to remove it.
const char* const OWNED =
    "Bu yazı xərcdən / firma və ya borc ödənişindən yaranıb — onu öz bölməsindən silin";

class Safe : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // Set after the store is open; the expected created_at values and the 14-day edge below
        // are counted from this moment.
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
    }
    // A move written the way other records write theirs, at a chosen time.
    std::string move(const std::string& kind, double amount, const std::string& at,
                     const Record& ref = nullptr, const Record& id = nullptr) {
        // Goes around safe_add, which accepts neither kinds such as "expense" nor a caller's own
        // time, so tests can build any history they need.
        SafeMove m(kind, amount);
        m.ref = ref;
        m.created_at = at;
        m.id = text_of(id);
        std::string out;
        store->conn().transaction([&] { out = SafeBook(store->conn()).insert(m); });
        return out;
    }
    // Opens the shift at 08:00 on the day it closed, taking the date from the first ten characters
    // of closed_at, which must therefore be ISO text.
    void closed_shift(const std::string& id, const std::string& closed_at) {
        insert_shift(*store, id,
                     {{"opened_at", closed_at.substr(0, 10) + "T08:00:00"},
                      {"opening_cash", 0},
                      {"closed_at", closed_at},
                      {"counted_cash", 100},
                      {"status", "closed"}});
    }
    int64_t moves() { return store->conn().scalar("SELECT COUNT(*) FROM safe_moves"); }
};

TEST_F(Safe, EmptySafeHasZeroBalanceAndEmptyStatement) {
    EXPECT_EQ(safe_balance_now(*store), 0.0);
    const Record r = store->safe_report(nullptr, nullptr);
    EXPECT_EQ(r["opening"], 0.0);
    EXPECT_EQ(r["in"], 0.0);
    EXPECT_EQ(r["out"], 0.0);
    EXPECT_EQ(r["closing"], 0.0);
    EXPECT_TRUE(r["rows"].empty());
    EXPECT_TRUE(r["by_kind"].is_object() && r["by_kind"].empty());
    EXPECT_EQ(r["balance_now"], 0.0);
}

TEST_F(Safe, ManualMoveRefusalsWriteNothing) {
    // Gives the safe 9.99, so that taking 10 fails by one qəpik and the balance quoted in the
    // refusal is known.
    store->safe_add("in", 9.99, "", "", "");
    struct Case {
        Record kind, amount, note;
        std::string message;
    };
    // Kinds that belong to other records are refused here even with a valid amount and note. 0.004
    // is above zero but less than half a qəpik, so it counts as nothing; a blank note is refused
    // for "out" but not for "in".
    const std::vector<Case> cases = {
        {"expense", 5, "x", "Səhv əməliyyat"},
        {"z_in", 5, "x", "Səhv əməliyyat"},
        {"in", 0.004, "", "Məbləğ 0-dan böyük olmalıdır"},
        {"in", -5, "", "Məbləğ 0-dan böyük olmalıdır"},
        {"out", 1, "   ", "Pulu kimin / nə üçün götürdüyünü yazın"},
        {"out", 10, "Kirayə", "Seyfdə kifayət qədər pul yoxdur (qalıq 9.99 ₼)"},
        {"in", "on", "", "Məbləğ rəqəmlə yazılmalıdır"},
        {"in", nullptr, "", "Məbləğ rəqəmlə yazılmalıdır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.dump() + " " + c.amount.dump());
        try {
            store->safe_add(c.kind, c.amount, c.note, "", "");
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The one move and the one audit row are those of the opening 9.99; a refused call adds
    // neither.
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(audit_details("Seyf").size(), 1u);
}

TEST_F(Safe, ManualMovesRoundStoreAndAudit) {
    store->safe_add("in", "7.325", "  ", "Admin", "admin1");  // text amount, blank note
    store->safe_add("in", 2.675, " Bank ", "", "");           // half up, as money goes
    // Each amount is rounded before it is summed: 7.33 + 2.68 = 10.01. The double 2.675 lies
    // slightly below its decimal value, so plain binary rounding would give 2.67.
    EXPECT_DOUBLE_EQ(safe_balance_now(*store), 10.01);
    // Takes exactly the whole balance, which is allowed and leaves zero.
    const Record id = store->safe_add("out", 10.01, "  Kirayə ", "Admin", "admin1");
    EXPECT_EQ(safe_balance_now(*store), 0.0);

    const Record row = store->conn().query_one("SELECT * FROM safe_moves WHERE id = ?", {id});
    EXPECT_EQ(row["kind"], "out");
    EXPECT_EQ(row["note"], "Kirayə");
    EXPECT_EQ(row["user"], "Admin");
    EXPECT_EQ(row["username"], "admin1");
    EXPECT_TRUE(row["shift_id"].is_null());
    EXPECT_TRUE(row["ref"].is_null());
    EXPECT_EQ(row["created_at"], "2026-03-15T12:00:00");
    EXPECT_EQ(audit_details("Seyf"), (Texts{"Mədaxil: 7.33 ₼", "Mədaxil: 2.68 ₼ • Bank",
                                            "Götürülüb: 10.01 ₼ • Kirayə"}));
}

TEST_F(Safe, CheckOutAllowsFloatingNoiseOnly) {
    store->safe_add("in", 10, "", "", "");
    // 10.004 is over the balance by less than half a qəpik and passes; 10.01 is over by a whole
    // one and is refused.
    EXPECT_NO_THROW(SafeBook(store->conn()).check_out(10.004));
    try {
        SafeBook(store->conn()).check_out(10.01);
        ADD_FAILURE() << "10.01 left a safe of 10.00";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Seyfdə kifayət qədər pul yoxdur (qalıq 10.00 ₼)");
    }
    EXPECT_EQ(count("safe_moves"), 1);  // the check writes nothing
}

TEST_F(Safe, ShiftCashGoesInOncePerShift) {
    closed_shift("s1", "2026-03-14T21:00:00");
    // The amount is the caller's figure, given as text, and not the 100 the shift has as counted
    // cash.
    const Record id =
        store->safe_from_shift("s1", "150.5", "Admin", "admin1", "2026-03-14T21:05:00");
    ASSERT_TRUE(id.is_string());
    // A replay, whatever its amount, returns the same move and writes nothing.
    EXPECT_EQ(store->safe_from_shift("s1", 999, "Admin", "admin1", "2026-03-14T21:05:00"), id);
    // Zero would normally move nothing and give null, so getting the id back shows that the
    // earlier move is looked up before the amount is judged.
    EXPECT_EQ(store->safe_from_shift("s1", 0, "", "", nullptr), id);
    EXPECT_EQ(moves(), 1);

    const Record row = store->conn().query_one("SELECT * FROM safe_moves WHERE id = ?", {id});
    EXPECT_EQ(row["kind"], "z_in");
    EXPECT_EQ(row["amount"], 150.5);
    EXPECT_EQ(row["shift_id"], "s1");
    EXPECT_EQ(row["created_at"], "2026-03-14T21:05:00");
    EXPECT_EQ(row["note"], "Növbə: Kassir Bir (2026-03-14)");
    EXPECT_EQ(audit_details("Seyf"),
              (Texts{"Növbədən: 150.50 ₼ • Növbə: Kassir Bir (2026-03-14)"}));
}

TEST_F(Safe, ShiftCashWithNothingToMoveWritesNothing) {
    closed_shift("s1", "2026-03-14T21:00:00");
    // Unlike safe_add, which throws on such amounts, the hand-over quietly returns null.
    for (const Record& amount : {Record(0), Record(nullptr), Record(""), Record(-3), Record(0.004)})
        EXPECT_TRUE(store->safe_from_shift("s1", amount, "", "", nullptr).is_null()) << amount;
    // A move without a shift could never be recognised as a replay.
    EXPECT_TRUE(store->safe_from_shift("", 50, "", "", nullptr).is_null());
    EXPECT_EQ(moves(), 0);

    // A shift the store does not know still gets its move.
    const Record id = store->safe_from_shift("far-till", 20, "", "", nullptr);
    // With no shift row to read a name and date from, the note is the bare word.
    EXPECT_EQ(store->conn().scalar("SELECT note FROM safe_moves WHERE id = ?", {id}), "Növbə");
}

TEST_F(Safe, DeleteRefusesOwnedMovesAndNegativeBalance) {
    move("in", 100, "2026-03-01T10:00:00", nullptr, "manual-in");
    // Same kind as the manual entry but with a ref: ownership is decided by the ref, not by the
    // kind.
    move("in", 5, "2026-03-01T10:00:01", "pay1", "debt-in");
    move("supplier", 10, "2026-03-01T10:00:02", "sp1", "supplier");
    move("expense", 35, "2026-03-01T10:00:03", "ex1", "expense");
    // 100 + 5 - 10 - 35 = 60, so removing the manual 100 would leave -40.
    ASSERT_EQ(safe_balance_now(*store), 60.0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nope", "Yazı tapılmadı"},
        {"debt-in", OWNED},
        {"supplier", OWNED},
        {"expense", OWNED},
        {"manual-in", "Silinsə, seyfin qalığı mənfi olar"},
    };
    // safe_delete returns its refusal as text and gives null on success, so callers must look at
    // the result instead of catching an exception.
    for (const auto& [id, message] : cases) EXPECT_EQ(store->safe_delete(id), message) << id;
    EXPECT_EQ(moves(), 4);
    EXPECT_TRUE(audit_details("Seyf yazısı silindi").empty());
}

TEST_F(Safe, DeleteTakesManualAndShiftMovesAndAudits) {
    closed_shift("s1", "2026-03-15T09:00:00");
    const Record zin = store->safe_from_shift("s1", 80, "", "", "2026-03-15T09:30:00.250000");
    // The exit has to be deleted first: without the 80 from the shift, this 70 would leave the
    // safe at -70.
    const Record out = store->safe_add("out", 70, "Bank", "", "");
    // Taking back an exit never makes the balance negative, whatever its size.
    EXPECT_TRUE(store->safe_delete(out).is_null());
    EXPECT_TRUE(store->safe_delete(zin).is_null());
    EXPECT_EQ(moves(), 0);
    // The audit keeps kind, amount, time to the minute and note, since the row itself is gone.
    EXPECT_EQ(audit_details("Seyf yazısı silindi"),
              (Texts{"Götürülüb: 70.00 ₼ • 2026-03-15T12:00 • Bank",
                     "Növbədən (Z): 80.00 ₼ • 2026-03-15T09:30 • Növbə: Kassir Bir "
                     "(2026-03-15)"}));
    // With its move gone the shift may go into the safe again.
    const Record again = store->safe_from_shift("s1", 60, "", "", nullptr);
    ASSERT_TRUE(again.is_string());
    // The replay guard lives in the move's row, so deleting it frees the shift and the next
    // hand-over gets a new id.
    EXPECT_NE(again, zin);
    EXPECT_EQ(safe_balance_now(*store), 60.0);
}

TEST_F(Safe, StatementOfPeriod) {
    move("in", 100, "2026-02-28T23:59:59");           // before the period
    move("out", 30, "2026-03-01", nullptr, "b");      // exactly at the start
    move("z_in", 2.675, "2026-03-01", nullptr, "a");  // same time: id order
    move("expense", 10.1, "2026-03-05T10:00:00", "e1");
    move("in", 0.2, "2026-03-06T10:00:00");
    move("out", 0.1, "2026-03-06T11:00:00");
    move("in", 1000, "2026-03-08");  // exactly at the end: outside

    // The start is inclusive and the end exclusive, so adjoining periods share no move.
    const Record r = store->safe_report("2026-03-01", "2026-03-08");
    EXPECT_EQ(r["opening"], 100.0);
    std::vector<double> balances;
    Texts ids, names;
    std::vector<int> signs;
    for (const Record& row : r["rows"]) {
        balances.push_back(row["balance"]);
        signs.push_back(row["sign"]);
        names.push_back(row["kind_name"]);
        ids.push_back(row["id"]);
    }
    // "b" was written first, yet "a" leads: equal times are ordered by id, which keeps the running
    // balance repeatable.
    EXPECT_EQ(ids.at(0), "a");
    EXPECT_EQ(ids.at(1), "b");
    // Starts from the opening 100: +2.68, -30, -10.10, +0.20, -0.10.
    EXPECT_EQ(balances, (std::vector<double>{102.68, 72.68, 62.58, 62.78, 62.68}));
    EXPECT_EQ(signs, (std::vector<int>{1, -1, -1, 1, -1}));
    EXPECT_EQ(names, (Texts{"Növbədən (Z)", "Götürülüb", "Xərc", "Mədaxil", "Götürülüb"}));
    EXPECT_EQ(r["in"], 2.88);
    EXPECT_EQ(r["out"], 40.2);
    EXPECT_EQ(r["closing"], 62.68);
    // Compared as text, so it also fixes the order of kinds, by first appearance in the rows, and
    // clean sums: out is 30 + 0.1 = 30.1.
    EXPECT_EQ(r["by_kind"].dump(), R"({"z_in":2.68,"out":30.1,"expense":10.1,"in":0.2})");
    // The current balance ignores the period and includes the later 1000.
    EXPECT_EQ(r["balance_now"], 1062.68);
    EXPECT_EQ(r["rows"][0]["created_at"], "2026-03-01");
    EXPECT_TRUE(r["rows"][2].contains("ref"));

    // The balance before a moment counts only earlier moves.
    EXPECT_EQ(store->safe_balance("2026-03-01"), 100.0);
    // The expense made at this very second is left out: 100 - 30 + 2.68 = 72.68.
    EXPECT_EQ(store->safe_balance("2026-03-05T10:00:00"), 72.68);
}

TEST_F(Safe, ShiftsNotInSafeWithinWindow) {
    closed_shift("recent", "2026-03-14T20:00:00");
    closed_shift("newest", "2026-03-15T11:00:00");
    closed_shift("in-safe", "2026-03-13T20:00:00");
    closed_shift("old", "2026-02-28T11:00:00");   // 15 days ago
    closed_shift("edge", "2026-03-01T12:00:00");  // exactly 14 days ago
    // Opened today but not closed, so it must appear in none of the lists.
    sql("INSERT INTO shifts(id, username, full_name, opened_at, status) "
        "VALUES ('open', 'k', 'K', '2026-03-15T08:00:00', 'open')");
    store->safe_from_shift("in-safe", 40, "", "", nullptr);

    Texts ids;
    for (const Record& s : store->shifts_not_in_safe(14)) ids.push_back(s["id"]);
    // Latest closing first; a shift closed exactly at the window's edge still counts, and one
    // already in the safe is dropped.
    EXPECT_EQ(ids, (Texts{"newest", "recent", "edge"}));

    ids.clear();
    for (const Record& s : store->shifts_not_in_safe(30)) ids.push_back(s["id"]);
    EXPECT_EQ(ids, (Texts{"newest", "recent", "edge", "old"}));

    ids.clear();
    // A fraction of a day works too: twelve hours back from noon leaves out the shift closed at
    // 20:00 yesterday.
    for (const Record& s : store->shifts_not_in_safe(0.5)) ids.push_back(s["id"]);
    EXPECT_EQ(ids, (Texts{"newest"}));  // since 00:00 today
}

}  // namespace
