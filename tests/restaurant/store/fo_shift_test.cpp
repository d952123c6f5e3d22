/*
 * Tests the front-office shift from opening to Z: which amounts are accepted, who may open and
 * close, what blocks a close, what the close stores, and how closed shifts and today's paid bills
 * are listed. Most tests call the store directly, and the last one goes through call_operation as
 * a terminal does. Refusals are checked together with the rows or audit lines they must not leave
 * behind. Only one front-office shift is open at a time, so a test that opens several closes or
 * deletes the previous one first.
 */
#include "restaurant/store/fo_shift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "store/clock.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/fo_evening.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RS_FO_USER;

namespace {

using FoShift = FoShiftTest;

// Opening and closing word this refusal differently, so each set of cases names its own message.
const char* const NOT_A_NUMBER = "Kassadakı pul rəqəm olmalıdır";
const char* const COUNT_NOT_A_NUMBER = "Sayılan pul rəqəm olmalıdır";

// An empty, blank or null amount counts as zero, and a comma works as the decimal point. Rounding
// to two decimals goes by the decimal value: 2.675 is held in binary as slightly less, yet must
// give 2.68, and 0,125 rounds up to 0.13.
TEST_F(FoShift, OpeningTakesTheTypedCashWithTheMoneyRounding) {
    const std::vector<std::pair<Record, double>> cases = {
        {"", 0.0},      {nullptr, 0.0},   {0, 0.0},    {"  ", 0.0},
        {"12,5", 12.5}, {" 7.25 ", 7.25}, {40, 40.0},  {"1e2", 100.0},
        {2.675, 2.68},  {"0,125", 0.13},  {"-0", 0.0}, {"+3", 3.0},
    };
    for (const auto& [typed, want] : cases) {
        // Opening while a shift is open hands back that shift with its old cash, so each case
        // needs an empty table.
        sql("DELETE FROM shifts");
        const Record shift = rs().rs_open_fo_shift(leyla, typed);
        EXPECT_EQ(shift["opening_cash"], want) << typed.dump();
        EXPECT_EQ(shift["username"], RS_FO_USER);
        EXPECT_EQ(shift["status"], "open");
    }
    // The last case typed +3. Audit lines are kept apart from the shifts, so the deletes above do
    // not remove them.
    EXPECT_EQ(audit_details("Front office: növbə açıldı").back(), "Leyla, kassada 3.00");
}

// Text such as nan, inf or 0x10 is refused although the C library's number parsing would take it,
// and so is true, which could pass for 1. The sign is judged by value: -0,5 is negative, while the
// -0 of the test above is accepted as zero.
TEST_F(FoShift, OpeningRefusesWhatIsNoAmountAndWritesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<Record, std::string>> cases = {
        {"-1", "Mənfi ola bilməz"},   {-0.01, "Mənfi ola bilməz"},
        {"-0,5", "Mənfi ola bilməz"}, {"abc", NOT_A_NUMBER},
        {"12 manat", NOT_A_NUMBER},   {"1,2,3", NOT_A_NUMBER},
        {"nan", NOT_A_NUMBER},        {"inf", NOT_A_NUMBER},
        {"-Infinity", NOT_A_NUMBER},  {"0x10", NOT_A_NUMBER},
        {NAN, NOT_A_NUMBER},          {inf, NOT_A_NUMBER},
        {true, NOT_A_NUMBER},         {Record::array({5}), NOT_A_NUMBER},
    };
    // dump() writes NaN and infinity as null, so a failure message showing null belongs to one of
    // those two cases.
    for (const auto& [typed, message] : cases)
        EXPECT_EQ(refusal([&] { rs().rs_open_fo_shift(leyla, typed); }), message) << typed.dump();
    EXPECT_EQ(count("shifts"), 0);
    EXPECT_TRUE(audit_details("Front office: növbə açıldı").empty());
}

TEST_F(FoShift, OpenerIsTheSessionsStaffMemberNeverTheNameWritten) {
    // Only the name is changed; the rest of the record is still Leyla's, and both the shift and
    // the audit line must name her.
    Record forged = leyla;
    forged["name"] = "Kamran";
    const Record shift = rs().rs_open_fo_shift(forged, "10");
    EXPECT_EQ(shift["full_name"], "Leyla");
    EXPECT_EQ(audit_details("Front office: növbə açıldı"), Texts{"Leyla, kassada 10.00"});

    // One record is null and the other has just a name and a role, with nothing from a login.
    // Closing is refused for them too, although a shift is open at this point.
    for (const Record& nobody : {Record(nullptr), Record{{"name", "Leyla"}, {"role", "cashier"}}}) {
        EXPECT_THROW(rs().rs_open_fo_shift(nobody, 10), PermissionError);
        EXPECT_THROW(rs().rs_close_fo_shift(nobody, 10), PermissionError);
    }
    // A waiter works no shift, even one who writes the cashier's role into the record, and
    // even with every front-office rule switched on.
    store->set_meta("rs_waiter_pay", "1");
    Record waiter = staff("Aysel", "waiter");
    // The role written into the record must not count; the login behind it is still a waiter's.
    waiter["role"] = "manager";
    for (const auto& work :
         std::vector<std::function<void()>>{[&] { rs().rs_open_fo_shift(waiter, 10); },
                                            [&] { rs().rs_close_fo_shift(waiter, 10); }})
        EXPECT_THROW(work(), PermissionError);
    // Leyla's shift from the start of the test is still open, and hers is the only opening
    // audited.
    EXPECT_EQ(rs().rs_fo_shift()["status"], "open");
    EXPECT_EQ(audit_details("Front office: növbə açıldı").size(), 1u);
    EXPECT_TRUE(audit_details("Front office: Z").empty());
}

TEST_F(FoShift, OpeningWhileOpenHandsBackTheOpenShiftAndStillAudits) {
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    const Record first = rs().rs_open_fo_shift(leyla, "25");
    at(13, 0);
    // The second opening leaves opener and cash as they were, 25.00 by Leyla; what Kamran typed,
    // 99.90, shows up only in the audit.
    const Record again = rs().rs_open_fo_shift(kamran, "99,9");
    EXPECT_EQ(again["id"], first["id"]);
    EXPECT_EQ(again["full_name"], "Leyla");
    EXPECT_EQ(again["opening_cash"], 25.0);
    EXPECT_EQ(rs().rs_fo_shift()["id"], first["id"]);
    EXPECT_EQ(count("shifts"), 1);
    EXPECT_EQ(audit_details("Front office: növbə açıldı"),
              (Texts{"Leyla, kassada 25.00", "Kamran, kassada 99.90"}));
    // A cashier's own shift is a shift of a real user: it is not the front office's.
    store->open_shift("kassir1", "Kassir Bir", 0);
    EXPECT_EQ(rs().rs_fo_shift()["id"], first["id"]);
}

TEST_F(FoShift, ZIsRefusedWithoutAShiftAndWhileBillsHoldLiveLines) {
    // Has to come before evening(), which opens a shift.
    expect_refused([&] { rs().rs_close_fo_shift(leyla, 0); }, "Açıq növbə yoxdur");
    const Record shift = evening();
    // Two bills now hold a live line: the one with the teas and this one, counted once although it
    // also has a voided line. The bill that evening() leaves with voided lines only does not
    // count, hence the 2 in the message.
    const std::string second = bill("Aysel");
    add_line(second, "Dolma", 9.0, 1);
    add_line(second, "Dolma", 9.0, 1, "2025-03-01T21:10:00");
    // Compared again at the end, to show that a refused Z changed no stored row.
    const Record before = all_rows(*store);
    // The open bills come first: even a count that is no number meets that refusal.
    for (const Record& counted : {Record(100), Record("abc")})
        expect_refused([&] { rs().rs_close_fo_shift(kamran, counted); },
                       "2 stolda açıq hesab var — Z-dən əvvəl bağlayın");
    EXPECT_EQ(all_rows(*store), before);
}

TEST_F(FoShift, ZRefusesACountThatIsNoAmountOrNegative) {
    at(18, 0);
    // The shift has no bills on purpose: an open one would be refused first, and the count would
    // not be reached.
    rs().rs_open_fo_shift(leyla, 0);
    const std::vector<std::pair<Record, std::string>> cases = {
        {"abc", COUNT_NOT_A_NUMBER},
        {"nan", COUNT_NOT_A_NUMBER},
        {std::numeric_limits<double>::infinity(), COUNT_NOT_A_NUMBER},
        {"-5", "Sayılan pul mənfi ola bilməz"},
        {-0.01, "Sayılan pul mənfi ola bilməz"},
    };
    const Record before = all_rows(*store);
    for (const auto& [counted, message] : cases)
        EXPECT_EQ(refusal([&] { rs().rs_close_fo_shift(kamran, counted); }), message)
            << counted.dump();
    EXPECT_EQ(all_rows(*store), before);
}

TEST_F(FoShift, ZWithBillsOfVoidLinesOnlyClosesAndStoresTheReport) {
    const Record shift = evening();
    // With its teas voided, this bill no longer blocks the Z. The time lies between the opening at
    // 18:00 and the close at 22:30, so these voids belong to the shift.
    sql("UPDATE rs_order_items SET void = 1, void_at = '2025-03-01T22:20:00' WHERE order_id = ?",
        {open_bill});
    at(22, 30);
    Record forged = kamran;
    forged["name"] = "Leyla";
    // Read as 100.004 and rounded to 100.00. The name in the record is forged here as well, and
    // closed_by below must still be Kamran.
    const Record closed = rs().rs_close_fo_shift(forged, "100,004");

    EXPECT_EQ(closed["id"], shift["id"]);
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_EQ(closed["closed_at"], "2025-03-01T22:30:00");
    EXPECT_EQ(closed["counted_cash"], 100.0);
    const Record& summary = closed["summary"];
    EXPECT_EQ(summary["closed_by"], "Kamran");
    EXPECT_EQ(summary["z_no"], 1);
    EXPECT_EQ(summary["counted_cash"], 100.0);
    // The drawer should hold 107.00, so a count of 100.00 is 7.00 short.
    EXPECT_EQ(summary["difference"], -7.0);  // 50.00 opening + 57.00 cash taken
    // The three bills paid in this shift; the one paid under the earlier shift is left out.
    EXPECT_EQ(summary["orders"], 3);
    // The two unpaid bills have voided lines only, so neither counts as open.
    EXPECT_EQ(summary["open_orders"], 0);
    // 20.00 + 10.00 + 6.125 + 8.00 = 44.125, rounded up to 44.13. With the Plov voided before the
    // opening it would be 56.13.
    EXPECT_EQ(summary["void_total"], 44.13);  // the teas voided at 22:20 are in
    // What is stored is what the Z handed back, and the shift is no longer open.
    EXPECT_EQ(rs().rs_z_list().at(0)["summary"], summary);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    // The total is that of the three paid bills, 44.00 + 59.40 + 33.00.
    EXPECT_EQ(audit_details("Front office: Z"), Texts{"Z №1, cəmi 136.40, bağladı Kamran"});
}

TEST_F(FoShift, AZWhoseReportCannotBeStoredLeavesTheShiftOpen) {
    at(18, 0);
    const Record shift = rs().rs_open_fo_shift(leyla, 20);
    // Makes the write of the final report fail, recognised by the closed_by it contains. In
    // SQLite, RAISE(ABORT) undoes only the statement that hit it, so anything the close wrote in
    // an earlier statement has to be rolled back by the close itself; the null counted_cash
    // checked below depends on that.
    sql("CREATE TRIGGER no_report BEFORE UPDATE OF summary ON shifts "
        "WHEN NEW.summary LIKE '%closed_by%' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    at(23, 0);
    EXPECT_ANY_THROW(rs().rs_close_fo_shift(leyla, 20));
    const Record still = rs().rs_fo_shift();
    ASSERT_FALSE(still.is_null());
    EXPECT_EQ(still["id"], shift["id"]);
    EXPECT_TRUE(still["counted_cash"].is_null());
    EXPECT_TRUE(audit_details("Front office: Z").empty());

    // The same close goes through once the cause is gone, so the failed attempt left nothing in
    // its way.
    sql("DROP TRIGGER no_report");
    EXPECT_EQ(rs().rs_close_fo_shift(leyla, 20)["summary"]["closed_by"], "Leyla");
}

TEST_F(FoShift, ZListHoldsClosedFrontOfficeShiftsNewestCloseFirstWithinBounds) {
    // Three Zs, closed at 10:00, 14:00 and 18:00 on 1 March; then a shift left open.
    for (int hour : {9, 13, 17}) {
        at(hour, 0);
        rs().rs_open_fo_shift(leyla, 0);
        at(hour + 1, 0);
        // Each shift is closed before the next round, since an opening would otherwise return the
        // same shift again.
        rs().rs_close_fo_shift(leyla, 0);
    }
    // Neither this open shift nor the closed till shift after it may appear in the list.
    rs().rs_open_fo_shift(leyla, 0);
    const Record retail = store->open_shift("kassir1", "Kassir Bir", 0);
    store->close_shift(retail["id"], 0);

    auto closes = [&](const Record& start, const Record& end) {
        Texts out;
        for (const Record& s : rs().rs_z_list(start, end)) {
            EXPECT_EQ(s["username"], RS_FO_USER);
            EXPECT_TRUE(s["summary"].is_object());
            // Five characters from position 11 are the hour and minute: 2025-03-01T14:00:00 gives
            // 14:00.
            out.push_back(text_of(s["closed_at"]).substr(11, 5));
        }
        return out;
    };
    // An empty string is no bound, just like null. A bare date works as that day's midnight, so
    // 2025-03-01 to 2025-03-02 holds all three closes. A start of 10:00:01 loses the 10:00 close
    // by one second.
    const std::vector<std::tuple<Record, Record, Texts>> cases = {
        {nullptr, nullptr, {"18:00", "14:00", "10:00"}},
        {"", "", {"18:00", "14:00", "10:00"}},
        {"2025-03-01T14:00:00", nullptr, {"18:00", "14:00"}},  // a close at the start is in
        {nullptr, "2025-03-01T14:00:00", {"10:00"}},           // one at the end is out
        {"2025-03-01T10:00:01", "2025-03-01T18:00:00", {"14:00"}},
        {"2025-03-01", "2025-03-02", {"18:00", "14:00", "10:00"}},
        {"2025-03-02T00:00:00", nullptr, {}},
    };
    for (const auto& [start, end, want] : cases)
        EXPECT_EQ(closes(start, end), want) << start.dump() << " " << end.dump();
}

TEST_F(FoShift, TodaysPaidBillsStartAtLocalMidnight) {
    // Inserted out of order, so the newest-first result cannot come from the order of insertion.
    const std::vector<std::pair<std::string, std::string>> paid = {
        {"2025-02-28T23:59:00", "before midnight"},
        {"2025-03-01T00:00:00", "at midnight"},
        {"2025-03-01T00:01:00", "after midnight"},
        {"2025-03-01T00:00:30", "half a minute in"},
    };
    for (const auto& [closed_at, note] : paid)
        bill("Aysel", {{"status", "paid"}, {"closed_at", closed_at}, {"note", note}});
    // A void bill closed today and a bill still open must both stay out of the list.
    bill("Aysel", {{"status", "void"}, {"closed_at", "2025-03-01T00:01:30"}});
    bill("Aysel");
    set_fake_now(local_time(2025, 3, 1, 0, 2, 0));

    Texts notes;
    for (const Record& row : rs().rs_today_paid()) {
        EXPECT_FALSE(row.contains("items"));
        notes.push_back(text_of(row["note"]));
    }
    EXPECT_EQ(notes, (Texts{"after midnight", "half a minute in", "at midnight"}));
    // At the next midnight all of these closes belong to yesterday.
    set_fake_now(local_time(2025, 3, 2, 0, 0, 0));
    EXPECT_TRUE(rs().rs_today_paid().empty());
}

TEST_F(FoShift, TerminalsReachTheShiftByNameWithTheDefaults) {
    // The flag says this user is no administrator; shift work asks for a staff login, not for
    // administrator rights.
    const Caller terminal{"kassir1", false};
    add_user(terminal.username, "Kassir");  // the terminal's logged-in user works the front office
    auto call = [&](const std::string& name, const Record& kwargs) {
        return call_operation(*store, terminal, name, nullptr, kwargs);
    };
    Record forged = leyla;
    forged["name"] = "Kamran";
    EXPECT_TRUE(call("rs_fo_shift", nullptr).is_null());
    // No cash is given, so the default of 0.00 applies.
    const Record opened = call("rs_open_fo_shift", {{"staff", forged}});
    EXPECT_EQ(opened["opening_cash"], 0.0);
    EXPECT_EQ(opened["full_name"], "Leyla");
    EXPECT_EQ(call("rs_shift_report", nullptr)["opened_by"], "Leyla");
    at(20, 0);
    // Nothing was in the drawer and nothing was sold, so the 0.50 counted is the whole difference.
    const Record closed = call("rs_close_fo_shift", {{"staff", forged}, {"counted_cash", "0,5"}});
    EXPECT_EQ(closed["summary"]["closed_by"], "Leyla");
    EXPECT_EQ(closed["summary"]["difference"], 0.5);
    // The close at exactly 20:00 is inside the inclusive start, and the end is left to its
    // default.
    EXPECT_EQ(call("rs_z_list", {{"start", "2025-03-01T20:00:00"}}).size(), 1u);
    EXPECT_EQ(call("rs_today_paid", nullptr), Record::array());
    // Without a session there is no shift work, and the helpers are no operations.
    EXPECT_THROW(call("rs_open_fo_shift", {{"staff", {{"name", "Leyla"}}}}), PermissionError);
    for (const char* inner : {"_rs_open_bill_count", "_rs_stored_shift"})
        EXPECT_THROW(call(inner, nullptr), PermissionError) << inner;
}

}  // namespace
