// The money of a restaurant bill: its four totals and its chargeable part. The store, the
// front-office screens and the terminals (also offline, on their own copy of a bill) all
// compute a bill through these two functions, so that a table tile, the printed bill and
// the recorded sale show the same amount.
//
// Every amount is rounded with the till's one money rounding (`money`), the rounding the
// recorded sale uses too; percents that are missing count as 0. Neither function reads the
// database.
#pragma once

#include "store/record.h"

namespace varokan::restaurant {

struct BillTotals {
    double subtotal = 0.0;
    double discount = 0.0;
    double service = 0.0;
    double total = 0.0;
};

// A percent as a bill holds it: a number or a numeric text; nothing (or anything else) is 0.
double bill_percent(const Record& pct);

// The totals of a bill from its raw line sum: subtotal = the sum rounded; discount = its
// share of `discount_pct`; service = `service_pct` of what is left after the discount;
// total = subtotal − discount + service. Each step is rounded before the next uses it.
BillTotals rs_totals(double subtotal, const Record& discount_pct = nullptr,
                     const Record& service_pct = nullptr);

// The chargeable part of a bill record (its `items`, `discount_pct`, `service_pct`): the
// lines that are not void, merged by (product id, name, price) in the order each first
// appears, each with its share of the bill discount (`discount`) and what is left (`net`);
// the last merged line takes the rest of the discount, so the shares add up to it. Beside
// them the bill's `subtotal`, `discount`, `discount_pct`, `service`, `service_pct` and
// `total`, computed afresh from the lines (stored totals are never read).
Record rs_charge(const Record& order);

}  // namespace varokan::restaurant
