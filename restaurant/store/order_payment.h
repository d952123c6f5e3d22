// Paying a bill: the payment methods, and the cash and card parts a payment splits its
// total into. The payment itself is `RestoranStore::rs_pay`.
#pragma once

#include <string>

#include "store/payment_methods.h"
#include "store/record.h"

namespace varokan::restaurant {

// Cash, card, and mixed (part card, the rest cash): the exact texts a payment stores in
// `sales.payment_method` and `rs_orders.payment`.
inline const Texts RS_PAY_METHODS = {payment_method_text(PaymentMethod::CashPlain),
                                     payment_method_text(PaymentMethod::Card),
                                     payment_method_text(PaymentMethod::Mixed)};

struct PayParts {
    double cash = 0.0;
    double card = 0.0;
};

// The parts of `total` (already rounded) paid by `method`, one of RS_PAY_METHODS: all cash,
// all card, or for "Qarışıq" the typed `card_part` and the rest in cash. The card part is a
// number or a text of a decimal number with a point (blanks around it allowed; a comma is
// refused), nothing or 0 counting as 0; it is rounded with the one money rounding and must
// lie strictly between 0 and the total. Refusals are ValidationErrors.
PayParts pay_parts(const std::string& method, double total, const Record& card_part);

}  // namespace varokan::restaurant
