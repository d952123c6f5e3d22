#include <gtest/gtest.h>

#include "restaurant/store/fo_shift.h"
#include "store/clock.h"
#include "tests/restaurant/store/fo_evening.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RS_FO_USER;

namespace {

using ShiftReport = FoShiftTest;

// A front-office shift row written straight into `shifts`; the columns of `more` are added
// or replace these.
void insert_fo_shift(DataStore& store, const std::string& id, const Record& more) {
    Record row = {{"id", id},
                  {"username", RS_FO_USER},
                  {"full_name", "Leyla"},
                  {"opened_at", "2025-03-01T18:00:00.250000"},
                  {"opening_cash", 0.0},
                  {"status", "closed"},
                  {"closed_at", "2025-03-01T23:00:00.500000"}};
    for (const auto& [key, value] : more.items()) row[key] = value;
    insert_row(store, "shifts", row);
}

TEST_F(ShiftReport, NoReportWithoutAShift) {
    EXPECT_TRUE(rs().rs_shift_report().is_null());
    EXPECT_TRUE(rs().rs_shift_report(Record::object()).is_null());
    EXPECT_TRUE(rs().rs_shift_report(Record{{"id", "nosuchshift"}}).is_null());
}

TEST_F(ShiftReport, XReportOfTheEveningAddsTheRestaurantFiguresToTheCoreSummary) {
    const Record shift = evening();
    const Record x = rs().rs_shift_report();
    ASSERT_TRUE(x.is_object());
    // The core figures of the sales booked under the shift.
    EXPECT_EQ(x["total"], 136.4);
    EXPECT_EQ(x["cash"], 57.0);
    EXPECT_EQ(x["card"], 79.4);
    EXPECT_EQ(x["opening_cash"], 50.0);
    EXPECT_EQ(x["expected_cash"], 107.0);
    EXPECT_EQ(x["sales_count"], 3);
    // The restaurant's own, on the shift's three paid bills only.
    EXPECT_EQ(x["orders"], 3);
    EXPECT_EQ(x["guests"], 9);
    EXPECT_EQ(x["service"], 12.4);
    EXPECT_EQ(x["rs_discount"], 6.0);
    EXPECT_EQ(x["gross"], 130.0);
    EXPECT_EQ(x["avg_check"], 45.47);
    // Voids by time from the opening on: the Plov voided a second before it is not there,
    // and half a Şorba at 12.25 is 6.125, which the money rounding takes up to 6.13.
    EXPECT_EQ(x["voids"], Record::parse(R"([{"name": "Kabab", "qty": 1.5, "sum": 30.0},
                                             {"name": "Şorba", "qty": 0.5, "sum": 6.13}])"));
    EXPECT_EQ(x["void_total"], 36.13);
    EXPECT_EQ(x["waiters"],
              Record::parse(R"([{"name": "Aysel", "orders": 2, "total": 103.4, "guests": 5},
                                {"name": "Rəşad", "orders": 1, "total": 33.0, "guests": 4}])"));
    EXPECT_EQ(x["open_orders"], 1);
    EXPECT_EQ(x["opened_by"], "Leyla");
    EXPECT_EQ(x["opened_at"], "2025-03-01T18:00:00");
    EXPECT_TRUE(x["closed_at"].is_null());
    EXPECT_EQ(x["z_no"], 1);
    EXPECT_FALSE(x.contains("closed_by"));
    // The same report for the shift record itself, and it is computed live.
    EXPECT_EQ(rs().rs_shift_report(shift), x);
    add_line(open_bill, "Çay", 4.0, 1, "2025-03-01T21:59:00");
    EXPECT_EQ(rs().rs_shift_report()["void_total"], 40.13);
}

TEST_F(ShiftReport, AClosedShiftShowsTheReportItsZStored) {
    const Record shift = evening();
    sql("DELETE FROM rs_order_items WHERE order_id = ?", {open_bill});
    at(22, 30);
    const Record z = rs().rs_close_fo_shift(kamran, 90)["summary"];
    // Later rows of the same shift and window, and a new open bill, change nothing of it.
    paid_bill(text_of(shift["id"]), "Aysel",
              {{"guests", 6},
               {"subtotal", 80.0},
               {"total", 80.0},
               {"payment", "Nağd"},
               {"cash_part", 80.0},
               {"card_part", 0.0},
               {"closed_at", "2025-03-01T22:30:00"}});
    add_line(bill("Rəşad"), "Plov", 12.0, 1, "2025-03-01T22:30:00");
    add_line(bill("Rəşad"), "Plov", 12.0, 1);
    at(23, 0);
    for (const Record& given : {Record(shift), rs().rs_z_list().at(0), Record{{"id", shift["id"]}}})
        EXPECT_EQ(rs().rs_shift_report(given), z);
    EXPECT_EQ(z["closed_by"], "Kamran");
    EXPECT_EQ(z["counted_cash"], 90.0);
    EXPECT_EQ(z["difference"], -17.0);
    EXPECT_EQ(z["orders"], 3);
    EXPECT_EQ(z["open_orders"], 0);
    EXPECT_EQ(z["closed_at"], "2025-03-01T22:30:00");
    // No front-office shift is open now: the report without a shift is none.
    EXPECT_TRUE(rs().rs_shift_report().is_null());
}

TEST_F(ShiftReport, AClosedShiftWithoutStoredSummaryGetsTheRestaurantFiguresAlone) {
    insert_fo_shift(*store, "bare", {{"summary", nullptr}});
    paid_bill("bare", "Aysel",
              {{"guests", 2},
               {"subtotal", 20.0},
               {"total", 20.0},
               {"payment", "Nağd"},
               {"cash_part", 20.0},
               {"card_part", 0.0},
               {"closed_at", "2025-03-01T19:00:00"}});
    const Record r = rs().rs_shift_report(Record{{"id", "bare"}});
    EXPECT_FALSE(r.contains("total"));
    EXPECT_EQ(r["orders"], 1);
    EXPECT_EQ(r["gross"], 20.0);
    EXPECT_EQ(r["avg_check"], 0.0);  // no summary total to divide
    EXPECT_EQ(r["waiters"].size(), 1u);
    EXPECT_EQ(r["z_no"], 1);
    EXPECT_EQ(r["closed_at"], "2025-03-01T23:00:00.500000");
}

TEST_F(ShiftReport, VoidWindowRunsFromTheOpeningSecondToTheClosingSecond) {
    insert_fo_shift(*store, "window", {{"summary", R"({"total": 0.0, "counted_cash": 5.0})"}});
    const std::string b = bill("Aysel");
    const std::vector<std::pair<std::string, double>> voided = {
        {"2025-03-01T17:59:59", 1},     // before the opening
        {"2025-03-01T18:00:00", 10},    // the opening second, though the shift opened later in it
        {"2025-03-01T23:00:00", 100},   // the closing second
        {"2025-03-01T23:00:01", 1000},  // a second after the close
    };
    for (const auto& [when, price] : voided) add_line(b, "Plov", price, 1, when);
    const Record r = rs().rs_shift_report(Record{{"id", "window"}});
    EXPECT_EQ(r["voids"], Record::parse(R"([{"name": "Plov", "qty": 2.0, "sum": 110.0}])"));
    EXPECT_EQ(r["void_total"], 110.0);
    EXPECT_EQ(r["counted_cash"], 5.0);  // the stored base is kept
    EXPECT_EQ(r["orders"], 0);
    EXPECT_EQ(r["guests"], 0);
    EXPECT_EQ(r["service"], 0.0);
    EXPECT_EQ(r["avg_check"], 0.0);
    EXPECT_EQ(r["waiters"], Record::array());
}

TEST_F(ShiftReport, ZNumberCountsFrontOfficeShiftsOpenedUpToThisOne) {
    at(9, 0);
    const Record first = rs().rs_open_fo_shift(leyla, 0);
    EXPECT_EQ(rs().rs_shift_report()["z_no"], 1);
    at(10, 0);
    EXPECT_EQ(rs().rs_close_fo_shift(leyla, 0)["summary"]["z_no"], 1);
    store->open_shift("kassir1", "Kassir Bir", 0);  // a real user's shift does not count
    at(11, 0);
    rs().rs_open_fo_shift(leyla, 0);
    // The open shift's X shows the number its Z will carry; the first keeps its own.
    EXPECT_EQ(rs().rs_shift_report()["z_no"], 2);
    EXPECT_EQ(rs().rs_shift_report(first)["z_no"], 1);
    at(12, 0);
    EXPECT_EQ(audit_details("Front office: Z").size(), 1u);
    EXPECT_EQ(rs().rs_close_fo_shift(kamran, "0")["summary"]["z_no"], 2);
    EXPECT_EQ(audit_details("Front office: Z").back(), "Z №2, cəmi 0.00, bağladı Kamran");
}

}  // namespace
