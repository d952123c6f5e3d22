/*
 * Builds the data that the front-office shift tests start from. SetUp creates the two staff
 * members, bill() and add_line() write order rows directly, and paid_bill() adds to a bill the
 * sale its payment would have recorded. evening() combines them into one fixed evening whose
 * amounts the tests know in advance. Bills carry their own written timestamps, so the pinned clock
 * matters for opening the shift and for whatever a test does afterwards.
 */
#include "tests/restaurant/store/fo_evening.h"

#include "store/clock.h"
#include "store/editions.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

void FoShiftTest::SetUp() {
    RestoranTest::SetUp();
    leyla = staff("Leyla", "cashier");
    kamran = staff("Kamran", "manager");
}

void FoShiftTest::at(int hh, int mm, int ss) { set_fake_now(local_time(2025, 3, 1, hh, mm, ss)); }

std::string FoShiftTest::bill(const std::string& waiter, const Record& more) {
    const std::string id = uid();
    // The number is one more than the count of bills already stored, so it follows the order of
    // insertion.
    Record row = {{"id", id},
                  {"number", 1 + count("rs_orders")},
                  {"table_name", "Masa"},
                  {"hall_name", "Zal"},
                  {"waiter_name", waiter},
                  {"guests", 1},
                  {"status", "open"},
                  {"opened_at", "2025-03-01T17:30:00"}};
    // Copied last, so a key in `more` wins over the default; this is how paid_bill() turns an open
    // bill into a paid one.
    for (const auto& [key, value] : more.items()) row[key] = value;
    insert_row(*store, "rs_orders", row);
    return id;
}

std::string FoShiftTest::paid_bill(const std::string& shift_id, const std::string& waiter,
                                   const Record& paid) {
    // Status, shift and closer are set after the copy, so they replace any values given for them
    // in `paid`.
    Record row = paid;
    row["status"] = "paid";
    row["shift_id"] = shift_id;
    row["closed_by"] = "Leyla";
    const std::string id = bill(waiter, row);
    // A single line at the bill's total makes the sale add up to what was paid, 59.40 for the
    // discounted bill, whatever lines the bill itself has. total, payment, cash_part, card_part
    // and closed_at are read from here on, so a caller has to give them all; guests may be left
    // out and stays 1.
    const Record item = {{"name", "Hesab"}, {"price", paid["total"]}, {"quantity", 1}};
    // closed_at is passed along because the clock does not follow the bills: evening() records one
    // closed at 19:30 while the clock stands at 18:00.
    store->add_sale(Record::array({item}), paid["total"], paid["payment"], "Leyla",
                    "rs:" + text_of(leyla["id"]), shift_id,
                    Record{{"cash_part", paid["cash_part"]}, {"card_part", paid["card_part"]}},
                    nullptr, paid["closed_at"], false);
    return id;
}

void FoShiftTest::add_line(const std::string& oid, const std::string& name, double price,
                           double qty, const Record& void_at) {
    // The void flag is derived from void_at, so a line is flagged exactly when it has a time.
    insert_row(*store, "rs_order_items",
               Record{{"order_id", oid},
                      {"name", name},
                      {"price", price},
                      {"qty", qty},
                      {"sent", 1},
                      {"void", void_at.is_null() ? 0 : 1},
                      {"void_at", void_at},
                      {"uid", uid()}});
}

Record FoShiftTest::evening() {
    // "earlier" is just an id written on the bill. The Plov is voided one second before the shift
    // opens at 18:00, so it must stay out of that shift's voids.
    const std::string earlier = paid_bill("earlier", "Aysel",
                                          {{"subtotal", 12.0},
                                           {"total", 12.0},
                                           {"payment", "Nağd"},
                                           {"cash_part", 12.0},
                                           {"card_part", 0.0},
                                           {"closed_at", "2025-03-01T17:59:00"}});
    add_line(earlier, "Plov", 12.0, 1, "2025-03-01T17:59:59");

    at(18, 0);
    const Record shift = rs().rs_open_fo_shift(leyla, 50);
    const std::string s = text_of(shift["id"]);
    // 40.00 plus 10% service is 44.00, all of it cash.
    paid_bill(s, "Aysel",
              {{"guests", 2},
               {"subtotal", 40.0},
               {"service_pct", 10.0},
               {"service", 4.0},
               {"total", 44.0},
               {"payment", "Nağd"},
               {"cash_part", 44.0},
               {"card_part", 0.0},
               {"closed_at", "2025-03-01T19:30:00"}});
    // Service is taken after the discount: 60.00 - 6.00 = 54.00, 10% of that is 5.40, and 59.40 is
    // paid.
    const std::string discounted = paid_bill(s, "Aysel",
                                             {{"guests", 3},
                                              {"discount_pct", 10.0},
                                              {"subtotal", 60.0},
                                              {"discount", 6.0},
                                              {"service_pct", 10.0},
                                              {"service", 5.4},
                                              {"total", 59.4},
                                              {"payment", "Kart"},
                                              {"cash_part", 0.0},
                                              {"card_part", 59.4},
                                              {"closed_at", "2025-03-01T20:15:00"}});
    // The live line matches the subtotal, 3 x 20.00 = 60.00; the voided one below it counts only
    // as a void.
    add_line(discounted, "Kabab", 20.0, 3);
    add_line(discounted, "Kabab", 20.0, 1, "2025-03-01T19:10:00");
    // The two parts make up the total, 13.00 + 20.00 = 33.00. With this bill the shift has taken
    // 57.00 in cash and 79.40 by card, 136.40 in all.
    paid_bill(s, "Rəşad",
              {{"guests", 4},
               {"subtotal", 30.0},
               {"service_pct", 10.0},
               {"service", 3.0},
               {"total", 33.0},
               {"payment", "Qarışıq"},
               {"cash_part", 13.0},
               {"card_part", 20.0},
               {"closed_at", "2025-03-01T21:00:00"}});

    // Kept in a member so that a test can void its lines and clear the way for a Z.
    open_bill = bill("Rəşad", {{"guests", 2}});
    add_line(open_bill, "Çay", 4.0, 2);
    const std::string emptied = bill("Aysel");
    add_line(emptied, "Kabab", 20.0, 0.5, "2025-03-01T20:40:00");
    // Half of 12.25 is 6.125, which puts the rounding of the void total to the test: 20.00 + 10.00
    // + 6.125 = 36.125.
    add_line(emptied, "Şorba", 12.25, 0.5, "2025-03-01T20:45:00");
    at(22, 0);
    return rs().rs_fo_shift();
}

}  // namespace varokan::testing
