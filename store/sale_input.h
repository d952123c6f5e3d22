// The form a sale must have before the store records it: its lines, its amounts, its
// payment word and its time. A sale arrives from the till, from an offline till replaying
// its queue and from other computers over the LAN, so none of it is taken on trust.
//
// Threads: any thread; the checks read only the sale record.
#pragma once

#include <cstddef>

#include "store/record.h"

namespace varokan {

// The payment words a sale may be recorded with: "Nəğd" (the retail tills' cash), "Nağd"
// (the restaurant's and the phone tills' cash), "Kart", "Kartdan karta", "Nisyə" (credit)
// and "Qarışıq" (mixed).
extern const Texts PAYMENT_METHODS;
bool is_payment_method(const std::string& word);

// Refuses, with a ValidationError and before anything is written, a sale record (as
// `add_sale` builds it, with the caller's extra fields merged in) that the store could not
// keep whole and right: an id that is not a text; lines that are not a list of records
// each with a name, a price and a quantity; a price, quantity or amount that is not a
// number or lies beyond the bounds of money.h once rounded; a payment word not in
// PAYMENT_METHODS; a time not in the store's form; a list or record where a column
// takes a single value.
void check_sale_input(const Record& sale);
// The same refusals for one line of a sale, `index` counting from 0 (the message counts
// from 1).
void check_sale_line(const Record& line, size_t index);

}  // namespace varokan
