/*
 * Checks the life of a cashier's shift in the store: opening, closing, listing and cash put into
 * the drawer. The clock stands at noon on 15 March 2026 unless a test moves it, and returned
 * records are compared with later reads or plain SQL. Much turns on the difference between a live
 * call, which takes its id and time from the store, and a replay, which brings its own and must
 * not be stored twice. The cash-in tests start from a shift opened with 50, because cash-in is
 * refused without an open one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/errors.h"
#include "store/sale_writer.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using varokan::testing::expect_refused;

namespace {

// The refusal tests pass these texts to expect_refused as the expected message, so rewording one
// in the store means changing it here too.
const char* const CLOSED_SHIFT = "Növbə bağlıdır — kassaya mədaxil üçün növbə açın";
const char* const NOT_POSITIVE = "Məbləğ 0-dan böyük olmalıdır";
const char* const NOT_A_NUMBER = "Məbləğ rəqəmlə yazılmalıdır";

class Shifts : public varokan::testing::StoreTest {
  protected:
    // The base set-up has to run before the store is opened. Noon is then the time the tests
    // expect wherever they pass none, as in "2026-03-15T12:00:00".
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
    }
    // A null id and a null time make this a live opening: the store makes up the id and reads the
    // clock. Tests of replays fill in one or both.
    Record open_for(const std::string& username, double cash = 0, const Record& id = nullptr,
                    const Record& at = nullptr) {
        return store->open_shift(username, "Kassir " + username, cash, id, at);
    }
    // Keeps the order of the records, so one comparison checks both which rows came back and how
    // they were sorted. It serves cash-in rows as well as shifts.
    Texts ids(const Records& shifts) {
        Texts out;
        for (const Record& s : shifts) out.push_back(s["id"]);
        return out;
    }
};

class ShiftsCashIn : public Shifts {
  protected:
    // The base set-up must come first, since opening the shift needs the store and the fixed
    // clock.
    void SetUp() override {
        Shifts::SetUp();
        shift = open_for("kassir1", 50)["id"];
    }
    // Id of kassir1's open shift. Its opening cash of 50 is part of the drawer: after a cash-in of
    // 20 the expected count is 70.
    std::string shift;
};

// ---- opening ----

TEST_F(Shifts, OpeningMakesAnOpenShiftRecordWithNothingOfTheClosing) {
    const Record s = open_for("kassir1", 25.5);
    const std::string id = s["id"];
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The keys are gathered in the order the record yields them, so moving a field fails the test
    // just as adding or dropping one does.
    Texts keys;
    for (const auto& [k, v] : s.items()) keys.push_back(k);
    EXPECT_EQ(keys, (Texts{"id", "username", "full_name", "opened_at", "opening_cash", "closed_at",
                           "counted_cash", "status", "summary"}));
    EXPECT_EQ(s["username"], "kassir1");
    EXPECT_EQ(s["full_name"], "Kassir kassir1");
    EXPECT_EQ(s["opened_at"], "2026-03-15T12:00:00");
    EXPECT_EQ(s["opening_cash"], 25.5);
    EXPECT_EQ(s["status"], "open");
    EXPECT_TRUE(s["closed_at"].is_null());
    EXPECT_TRUE(s["counted_cash"].is_null());
    EXPECT_TRUE(s["summary"].is_null());
    EXPECT_EQ(store->open_shift_for("kassir1"), s);
    // Opening writes no audit row.
    EXPECT_EQ(count("audit_log"), 0);
}

TEST_F(Shifts, OpeningTimeCarriesMicrosecondsWhenThereAreAny) {
    // The fraction is padded to six digits, 120 microseconds becoming ".000120". At a whole second
    // it is left out, as the test above expects.
    set_fake_now(local_time(2026, 3, 15, 9, 30, 5) + std::chrono::microseconds(120));
    EXPECT_EQ(open_for("kassir1")["opened_at"], "2026-03-15T09:30:05.000120");
}

TEST_F(Shifts, UserWithAnOpenShiftGetsItBackUnchanged) {
    const Record first = open_for("kassir1", 50);
    set_fake_now(local_time(2026, 3, 15, 14, 0, 0));
    EXPECT_EQ(open_for("kassir1", 80), first);
    // An empty id does not make a replay, even with a time beside it, so the shift opened at 12:00
    // with 50 comes back and neither 80 nor 15:00 is stored.
    EXPECT_EQ(open_for("kassir1", 80, "", "2026-03-15T15:00:00"), first);
    EXPECT_EQ(count("shifts"), 1);
    // Another user gets a shift of his own.
    EXPECT_NE(open_for("kassir2", 10)["id"], first["id"]);
    EXPECT_EQ(count("shifts"), 2);
}

TEST_F(Shifts, ReplayedShiftIsStoredOnceAndReturnedAsStored) {
    const Record made = open_for("kassir1", 30, "till0000aaaa", "2026-03-15T08:00:00.500000");
    EXPECT_EQ(made["id"], "till0000aaaa");
    EXPECT_EQ(made["opened_at"], "2026-03-15T08:00:00.500000");
    // The stored shift is found by its id, so 99 and 10:00 are ignored and the first values, 30
    // and 08:00, stay.
    EXPECT_EQ(open_for("kassir1", 99, "till0000aaaa", "2026-03-15T10:00:00"), made);
    ASSERT_FALSE(store->close_shift("till0000aaaa", 30, nullptr).is_null());
    // Even after the closing, the replay answers with the stored (closed) shift.
    const Record again = open_for("kassir1", 99, "till0000aaaa", nullptr);
    EXPECT_EQ(again["status"], "closed");
    EXPECT_EQ(again["opening_cash"], 30.0);
    EXPECT_EQ(count("shifts"), 1);
    // A replay with a bad opening cash answers too: nothing new is written.
    EXPECT_EQ(open_for("kassir1", 0, "till0000aaaa")["id"], "till0000aaaa");
    // The text "on" is refused for a new shift, so the id has to be looked up before the cash is
    // parsed.
    EXPECT_EQ(store->open_shift("kassir1", "K", "on", "till0000aaaa", nullptr)["id"],
              "till0000aaaa");
}

TEST_F(Shifts, ReplayedShiftBesideAnOpenOneMakesASecondAndTheLaterOpeningIsCurrent) {
    const Record current = open_for("kassir1", 10);  // 12:00
    // An id the store does not know is not answered with the user's open shift, as a call without
    // an id would be. It becomes a second open shift, so one user can have several.
    const Record earlier = open_for("kassir1", 5, "offline00001", "2026-03-15T07:00:00");
    EXPECT_EQ(earlier["id"], "offline00001");
    EXPECT_EQ(earlier["opened_at"], "2026-03-15T07:00:00");
    EXPECT_EQ(earlier["status"], "open");
    // The current shift is chosen by opening time and not by order of insertion: the 07:00 row was
    // written last, yet the 12:00 one wins until a 13:00 one arrives.
    EXPECT_EQ(store->open_shift_for("kassir1")["id"], current["id"]);
    const Record later = open_for("kassir1", 5, "offline00002", "2026-03-15T13:00:00");
    EXPECT_EQ(store->open_shift_for("kassir1")["id"], later["id"]);
    EXPECT_EQ(count("shifts"), 3);
    EXPECT_TRUE(store->open_shift_for("nobody").is_null());
}

TEST_F(Shifts, OpeningCashIsRoundedAsMoneyAndMustBeANumber) {
    struct Case {
        Record cash;
        double stored;
    };
    // The first two values lie just below the half in binary (10.005 is held as 10.00499...), so
    // plain rounding of the double would give 10.00 and 2.67. The exact half 0.125 goes up to
    // 0.13, where rounding to even would give 0.12. Numeric text and negative cash are accepted.
    const std::vector<Case> cases = {{10.005, 10.01}, {2.675, 2.68}, {0.125, 0.13},
                                     {"12.5", 12.5},  {-3, -3.0},    {0, 0.0}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a user of its own, because a second opening for the same user would
        // return the first shift and ignore the new cash.
        const std::string user = "u" + std::to_string(n++);
        const Record s = store->open_shift(user, "", c.cash, nullptr, nullptr);
        EXPECT_EQ(s["opening_cash"], c.stored) << c.cash;
        EXPECT_EQ(store->conn().scalar("SELECT opening_cash FROM shifts WHERE id = ?", {s["id"]}),
                  c.stored);
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Empty text and null are no numbers here, whereas a cash-in reads them as zero and answers
    // that the amount must be positive.
    for (const Record& bad : {Record("on manat"), Record(""), Record(nullptr), Record(inf)})
        expect_refused([&] { store->open_shift("bad", "", bad, nullptr, nullptr); }, NOT_A_NUMBER);
    // Just the accepted cases left a row, so the refused openings wrote nothing.
    EXPECT_EQ(count("shifts"), static_cast<int64_t>(cases.size()));
}

// ---- closing ----

TEST_F(Shifts, ClosingStoresCountedCashDifferenceAndTheSummary) {
    // There are no sales, so the expected cash is the opening 120.5. The difference is counted
    // minus expected, 100 - 120.5 = -20.5, and a shortage is therefore negative.
    const Record s = open_for("kassir1", 120.5);
    const Record closed = store->close_shift(s["id"], 100, nullptr);
    ASSERT_FALSE(closed.is_null());
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_EQ(closed["closed_at"], "2026-03-15T12:00:00");
    EXPECT_EQ(closed["counted_cash"], 100.0);
    const Record& summary = closed["summary"];
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["expected_cash"], 120.5);
    EXPECT_EQ(summary["counted_cash"], 100.0);
    EXPECT_EQ(summary["difference"], -20.5);
    // The summary's figures come first, the closing's two keys after them.
    EXPECT_EQ(summary.size(), 44u);
    EXPECT_EQ(std::prev(summary.end()).key(), "difference");
    EXPECT_EQ(std::prev(summary.end(), 2).key(), "counted_cash");
    EXPECT_EQ(std::prev(summary.end(), 3).key(), "expected_cash");
    EXPECT_EQ(store->conn().scalar("SELECT counted_cash FROM shifts WHERE id = ?", {s["id"]}),
              100.0);
    EXPECT_TRUE(store->open_shift_for("kassir1").is_null());
    EXPECT_EQ(count("audit_log"), 0);
}

TEST_F(Shifts, ClosingRoundsCountedCashAsMoneyAndTakesTheDifferenceFromIt) {
    // 10.125 goes half up to 10.13, and the difference is that of the figures the Z report
    // shows: 10.13 counted against 10.13 expected is none, 10.115 (10.12) is 0.01 short.
    const Record s = open_for("kassir1", 10.13);
    const Record closed = store->close_shift(s["id"], 10.125, "2026-03-15T20:00:00.250000");
    EXPECT_EQ(closed["counted_cash"], 10.13);
    EXPECT_EQ(closed["summary"]["counted_cash"], 10.13);
    EXPECT_EQ(closed["summary"]["difference"], 0.0);
    const Record short_by = store->close_shift(open_for("kassir2", 10.13)["id"], 10.115, nullptr);
    EXPECT_EQ(short_by["counted_cash"], 10.12);
    EXPECT_EQ(short_by["summary"]["difference"], -0.01);
    // The time passed by the caller is kept to the microsecond in place of the clock's noon.
    EXPECT_EQ(closed["closed_at"], "2026-03-15T20:00:00.250000");
}

TEST_F(Shifts, ClosingWhatIsNotOpenReturnsNothingOrTheStoredShiftForAReplay) {
    EXPECT_TRUE(store->close_shift("nosuchshift0", 10, nullptr).is_null());
    EXPECT_TRUE(store->close_shift("nosuchshift0", 10, "2026-03-15T20:00:00").is_null());
    const Record s = open_for("kassir1", 50);
    const Record first = store->close_shift(s["id"], 55, "2026-03-15T18:00:00");
    set_fake_now(local_time(2026, 3, 15, 22, 0, 0));
    // A second closing without a time, be it null or empty text, is a live one and gets null
    // because the shift is no longer open. With a time it is a replay and gets the stored shift,
    // its 70 and 21:00 being ignored.
    EXPECT_TRUE(store->close_shift(s["id"], 70, nullptr).is_null());
    EXPECT_TRUE(store->close_shift(s["id"], 70, "").is_null());
    EXPECT_EQ(store->close_shift(s["id"], 70, "2026-03-15T21:00:00"), first);
    // Reading the shift back shows that none of the three later calls changed the stored count of
    // 55 or the closing time of 18:00.
    EXPECT_EQ(store->list_shifts(nullptr, nullptr, 100)[0], first);
}

TEST_F(Shifts, ClosingWithACountThatIsNoNumberLeavesTheShiftOpen) {
    const Record s = open_for("kassir1", 50);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Record& bad : {Record("əlli"), Record(nullptr), Record(nan)})
        expect_refused([&] { store->close_shift(s["id"], bad, nullptr); }, NOT_A_NUMBER);
    // The whole record is compared, so the count has to be checked before the status, the closing
    // time or the summary is written.
    EXPECT_EQ(store->open_shift_for("kassir1"), s);
}

TEST_F(Shifts, StoredSummaryIsJsonInKeyOrderWithLettersUnescaped) {
    const Record s = open_for("kassir1", 5);
    // A cash sale of 3 on top of the opening 5 makes the expected cash 8, which the closing below
    // counts exactly. The sale's bonus of 0.3 is listed under its seller, Ləman, and not under the
    // cashier.
    store->conn().transaction([&] {
        write_sale(store->conn(),
                   {{"id", "sale00000001"},
                    {"created_at", "2026-03-15T12:10:00"},
                    {"total", 3},
                    {"payment_method", "Nəğd"},
                    {"shift_id", s["id"]},
                    {"cashier", "Kassir"},
                    {"seller", "Ləman"},
                    {"cashier_bonus", 0.3},
                    {"items", Record::array()}},
                   false);
    });
    store->close_shift(s["id"], 8, nullptr);
    const std::string text =
        store->conn().scalar("SELECT summary FROM shifts WHERE id = ?", {s["id"]});
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    // It fixes the first keys and also the blanks after colons and commas.
    EXPECT_EQ(text.rfind("{\"gift_sold_cash\": 0.0, \"gift_sold_card\": 0.0, ", 0), 0u) << text;
    EXPECT_NE(
        text.find("\"seller_bonus\": [{\"seller\": \"Ləman\", \"count\": 1, \"bonus\": 0.3}]"),
        std::string::npos)
        << text;
    // The closing brace in the searched text makes difference the last key of the object.
    EXPECT_NE(text.find("\"expected_cash\": 8.0, \"counted_cash\": 8.0, \"difference\": 0.0}"),
              std::string::npos)
        << text;
}

TEST_F(Shifts, ShiftRecordIsACopyAndAcceptsAnExtendedSummary) {
    const Record s = open_for("kassir1", 5);
    Record closed = store->close_shift(s["id"], 5, nullptr);
    // The change is made to the returned record alone; the next read builds the summary from the
    // stored text and knows nothing of to_safe.
    closed["summary"]["to_safe"] = 5;
    EXPECT_FALSE(store->list_shifts("closed", nullptr, 100)[0]["summary"].contains("to_safe"));
    // The front office stores its own report keys after the closing.
    sql("UPDATE shifts SET summary = ? WHERE id = ?",
        {R"({"total": 7.0, "rs_tables": 3})", s["id"]});
    EXPECT_EQ(store->shifts()[0]["summary"], Record({{"total", 7.0}, {"rs_tables", 3}}));
    // Empty text in the column reads as no summary instead of failing as broken JSON.
    sql("UPDATE shifts SET summary = '' WHERE id = ?", {s["id"]});
    EXPECT_TRUE(store->shifts()[0]["summary"].is_null());
    EXPECT_TRUE(DataStoreInternals::row_to_shift(*store, nullptr).is_null());
}

// ---- listing ----

TEST_F(Shifts, ListingFiltersOrdersNewestFirstAndCutsToTheLimit) {
    // Ids of their own let the openings be dated freely and let a2 and b2 open while a1 and b1 are
    // still open. Without ids the second call for a user would return the first shift.
    open_for("kassir1", 0, "a1", "2026-03-10T08:00:00");
    open_for("kassir2", 0, "b1", "2026-03-11T08:00:00");
    open_for("kassir1", 0, "a2", "2026-03-12T08:00:00");
    open_for("kassir2", 0, "b2", "2026-03-13T08:00:00.000001");
    store->close_shift("a1", 0, nullptr);
    store->close_shift("b1", 0, nullptr);
    // The filters and the limit are records, not strings and numbers, so that one table can hold
    // null, text and fractions.
    struct Case {
        Record status, username, limit;
        Texts ids;
    };
    // Empty text filters no more than null does. The limit is cut to a whole number, 1.9 giving
    // one row, and may be numeric text; 0 gives no rows, while -1 lifts the limit.
    const std::vector<Case> cases = {
        {nullptr, nullptr, 100, {"b2", "a2", "b1", "a1"}},
        {"", "", 100, {"b2", "a2", "b1", "a1"}},
        {"open", nullptr, 100, {"b2", "a2"}},
        {"closed", nullptr, 100, {"b1", "a1"}},
        {"closed", "kassir1", 100, {"a1"}},
        {nullptr, "kassir2", 100, {"b2", "b1"}},
        {nullptr, nullptr, 2, {"b2", "a2"}},
        {nullptr, nullptr, 1.9, {"b2"}},
        {nullptr, nullptr, "3", {"b2", "a2", "b1"}},
        {"closed", nullptr, 0, {}},
        {nullptr, nullptr, -1, {"b2", "a2", "b1", "a1"}},
        {"open", "nobody", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(store->list_shifts(c.status, c.username, c.limit)), c.ids)
            << c.status << " " << c.username << " " << c.limit;
    EXPECT_EQ(ids(store->shifts()), (Texts{"b2", "a2", "b1", "a1"}));
    EXPECT_TRUE(store->list_shifts("closed", nullptr, 100)[0]["summary"].is_object());
    // A limit that is no number is refused rather than replaced by a default.
    EXPECT_THROW(store->list_shifts(nullptr, nullptr, "many"), ValidationError);
}

// ---- drawer cash-in ----

TEST_F(ShiftsCashIn, RecordsTheRowAndAuditsIt) {
    // The row names the user acting on the store, whatever names the caller sends.
    store->set_actor("kassir1", "Kassir Bir");
    // After the amount come who, note, user, username, time and id. The two admin names passed
    // here must not reach the row or the audit, which show the acting user.
    const Record id =
        store->add_cash_in(shift, 12.5, " Anar ", "  ", "Admin Bir", "admin1", nullptr, nullptr);
    ASSERT_TRUE(id.is_string());
    EXPECT_EQ(id.get<std::string>().size(), 12u);
    const Records rows = store->list_cash_in(shift);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], Record({{"id", id},
                               {"shift_id", shift},
                               {"created_at", "2026-03-15T12:00:00"},
                               {"amount", 12.5},
                               {"who", "Anar"},
                               {"note", ""},
                               {"user", "Kassir Bir"},
                               {"username", "kassir1"}}));
    const Record audit = store->conn().query_one(
        "SELECT username, user, details FROM audit_log WHERE action = 'Kassaya mədaxil'");
    EXPECT_EQ(audit["username"], "kassir1");
    EXPECT_EQ(audit["user"], "Kassir Bir");
    // Who and why go into the details as they were typed.
    EXPECT_EQ(audit["details"], "12.50 ₼ •  Anar  •   ");
}

TEST_F(ShiftsCashIn, AuditDetailsNameWhoAndWhyOnlyWhenGiven) {
    struct Case {
        Record amount, who, note;
        std::string details;
    };
    // The amount in the details is the rounded one, so 0.005 shows as 0.01 and 2.675 as 2.68, in
    // step with the stored rows. Empty or null parts drop out together with their separator.
    const std::vector<Case> cases = {
        {12.5, "Anar", "", "12.50 ₼ • Anar"},
        {3, "", "xırda pul", "3.00 ₼ • xırda pul"},
        {0.005, "Anar", "xırda", "0.01 ₼ • Anar • xırda"},
        {"7.1", "", "", "7.10 ₼"},
        {2.675, nullptr, nullptr, "2.68 ₼"},
    };
    for (const Case& c : cases)
        store->add_cash_in(shift, c.amount, c.who, c.note, "", "", nullptr, nullptr);
    Texts expected;
    for (const Case& c : cases) expected.push_back(c.details);
    EXPECT_EQ(audit_details("Kassaya mədaxil"), expected);
    // The rows share the time 12:00:00, so picking them by case number relies on equal times being
    // listed in the order of insertion.
    Records rows = store->list_cash_in(shift);
    ASSERT_EQ(rows.size(), cases.size());
    EXPECT_EQ(rows[2]["amount"], 0.01);
    EXPECT_EQ(rows[4]["amount"], 2.68);
    EXPECT_EQ(rows[4]["who"], "");
}

TEST_F(ShiftsCashIn, RefusalsWriteNothingAndTheAmountIsCheckedFirst) {
    // The closed shift belongs to another user, which leaves the fixture's own shift open for the
    // cases about the amount.
    const std::string closed = open_for("kassir2", 0)["id"];
    store->close_shift(closed, 0, nullptr);
    struct Case {
        Record shift_id, amount;
        std::string message;
    };
    // The amount is rounded before it is compared with zero: 0.004 becomes 0.00 and is refused,
    // while 0.005 would pass as 0.01. The last row pairs a bad amount with a bad shift, and the
    // message about the amount wins.
    const std::vector<Case> cases = {
        {shift, 0.004, NOT_POSITIVE},      {shift, -5, NOT_POSITIVE},
        {shift, 0, NOT_POSITIVE},          {shift, "", NOT_POSITIVE},
        {shift, nullptr, NOT_POSITIVE},    {shift, "beş", NOT_A_NUMBER},
        {shift, "inf", NOT_A_NUMBER},      {closed, 5, CLOSED_SHIFT},
        {"nosuchshift0", 5, CLOSED_SHIFT}, {nullptr, 5, CLOSED_SHIFT},
        {closed, 0, NOT_POSITIVE},         {"nosuchshift0", -1, NOT_POSITIVE},
    };
    for (const Case& c : cases)
        expect_refused(
            [&] { store->add_cash_in(c.shift_id, c.amount, "", "", "", "", nullptr, nullptr); },
            c.message);
    EXPECT_EQ(count("shift_cash_in"), 0);
    // Opening and closing shifts write no audit rows, so zero here speaks for the refused cash-ins
    // alone.
    EXPECT_EQ(count("audit_log"), 0);
}

TEST_F(ShiftsCashIn, ReplayIsRecordedOnceButNotAfterTheShiftClosed) {
    const std::string at = "2026-03-15T10:15:00.123456";
    const Record first = store->add_cash_in(shift, 20, "Anar", "", "", "", at, "tillcash0001");
    EXPECT_EQ(first, "tillcash0001");
    // The id alone decides: the first entry stays with its 20 and "Anar", the new amount and name
    // are dropped, and no second audit row is written.
    EXPECT_EQ(store->add_cash_in(shift, 35, "Başqa", "", "", "", nullptr, "tillcash0001"), first);
    const Records rows = store->list_cash_in(shift);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["amount"], 20.0);
    EXPECT_EQ(rows[0]["created_at"], at);
    EXPECT_EQ(audit_details("Kassaya mədaxil").size(), 1u);
    EXPECT_EQ(store->shift_summary(store->open_shift_for("kassir1"))["cash_in"], 20.0);
    store->close_shift(shift, 70, nullptr);
    // The open shift is checked before the id is looked up, so even an entry already stored is
    // refused once the shift is closed. A replayed opening behaves the other way and still
    // answers.
    expect_refused([&] { store->add_cash_in(shift, 20, "Anar", "", "", "", at, "tillcash0001"); },
                   CLOSED_SHIFT);
    EXPECT_EQ(count("shift_cash_in"), 1);
}

TEST_F(ShiftsCashIn, WhoAndNoteAreTrimmedAndCutByLettersWhileTheAuditKeepsThemWhole) {
    std::string who;
    // Both letters used here take two bytes in UTF-8, so the limits of 60 and 200 letters are 120
    // and 400 bytes below. A cut by bytes would keep half the letters.
    for (int i = 0; i < 70; ++i) who += "ş";
    std::string note;
    for (int i = 0; i < 210; ++i) note += "ə";
    store->add_cash_in(shift, 1, "  " + who, note + "  ", "", "", nullptr, nullptr);
    const Record row = store->list_cash_in(shift)[0];
    // Trimming comes before cutting: if the two leading blanks were counted, 58 letters would
    // remain instead of 60.
    EXPECT_EQ(row["who"], who.substr(0, 60 * 2));
    EXPECT_EQ(row["note"], note.substr(0, 200 * 2));
    EXPECT_EQ(audit_details("Kassaya mədaxil")[0], "1.00 ₼ •   " + who + " • " + note + "  ");
}

TEST_F(ShiftsCashIn, ListingIsByTimeAndPerShift) {
    const std::string other = open_for("kassir2", 0)["id"];
    // The rows go in as c3, c1, c2 so that order of insertion cannot pass for order of time. The
    // entry c9 is the earliest but belongs to the other shift.
    store->add_cash_in(shift, 3, "", "", "", "", "2026-03-15T11:00:00", "c3");
    store->add_cash_in(shift, 1, "", "", "", "", "2026-03-15T09:00:00", "c1");
    store->add_cash_in(other, 9, "", "", "", "", "2026-03-15T08:00:00", "c9");
    store->add_cash_in(shift, 2, "", "", "", "", "2026-03-15T10:00:00.5", "c2");
    EXPECT_EQ(ids(store->list_cash_in(shift)), (Texts{"c1", "c2", "c3"}));
    EXPECT_EQ(ids(store->list_cash_in(other)), (Texts{"c9"}));
    // Listing an unknown shift gives an empty list, though adding cash to one is refused.
    EXPECT_TRUE(store->list_cash_in("nosuchshift0").empty());
}

}  // namespace
