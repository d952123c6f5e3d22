// A front-office evening for the shift and report tests: bills written straight into the
// order tables as opening, voiding and paying leave them, and the sales their payments
// recorded under the shift.
#pragma once

#include <string>

#include "tests/restaurant/store/restoran_fixture.h"

namespace varokan::testing {

class FoShiftTest : public RestoranTest {
  protected:
    void SetUp() override;

    // Pins the clock at 2025-03-01 `hh`:`mm`:`ss`.
    void at(int hh, int mm, int ss = 0);
    // A bill of `waiter` opened at 17:30, open; the columns of `more` are added or replace
    // these. Returns its id.
    std::string bill(const std::string& waiter, const Record& more = Record::object());
    // A bill paid in `shift_id` with the stored figures of `paid` (guests, subtotal,
    // discount, service, total, payment, cash_part, card_part, closed_at), and the sale its
    // payment recorded under the shift. Returns its id.
    std::string paid_bill(const std::string& shift_id, const std::string& waiter,
                          const Record& paid);
    // One line of bill `oid`, sent; voided at `void_at` when that is given.
    void add_line(const std::string& oid, const std::string& name, double price, double qty,
                  const Record& void_at = nullptr);

    // The evening of 2025-03-01: Leyla (cashier) opens the shift at 18:00 with 50.00.
    // Aysel's two bills (44.00 cash, 59.40 card with a 10% discount), Rəşad's mixed bill
    // (13.00 cash, 20.00 card); a Kabab voided at 19:10 on a paid bill, half a Kabab and
    // half a Şorba (12.25) voided on a bill left with void lines only; Rəşad's bill still
    // open with two teas; a Plov voided at 17:59:59 on a bill of an earlier shift. Returns
    // the open shift; the clock stands at 22:00.
    Record evening();

    Record leyla;           // cashier, logged in
    Record kamran;          // manager, logged in
    std::string open_bill;  // Rəşad's bill with a live line
};

}  // namespace varokan::testing
