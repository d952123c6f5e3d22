// What a return without a receipt writes: the goods of the cart as one sale with negative
// quantities and amounts (unit prices and costs stay positive), the sale's extra fields and
// the text of its audit row. Pure computation over the priced cart; any thread.
#pragma once

#include <cstddef>
#include <string>

#include "app/screens/pos/payment_dialog.h"
#include "store/cart.h"
#include "store/record.h"

namespace varokan::app {

// The sale lines of the return: each priced item (from `build_sale_items`) paired in order
// with the cart line it came from, its quantity, line discount and net turned negative, its
// cost that of the cart line's product record (none when the record has none, so that the
// store takes the product's stored cost).
Records return_lines(const Records& items, const Cart& cart);

// The extra fields of the return: the negatives of the totals' subtotal and discounts, this
// till's name, the seller ("" for none), the negative seller bonus and the negative payment
// parts. Nothing else: no customer, bonus, credit, gift card or discount rule.
Record return_extra(const Record& totals, const PaymentResult& paid, const std::string& terminal,
                    const std::string& seller, double seller_bonus);

// The details of the audit row of a return of `lines` cart lines worth `amount` paid back by
// `method`: "2 mal, 18.00 ₼ • Nəğd", then the discount, the seller and the seller's bonus
// taken back when there are any.
std::string return_audit_text(std::size_t lines, double amount, const std::string& method,
                              double discount, const std::string& seller, double seller_bonus);

}  // namespace varokan::app
