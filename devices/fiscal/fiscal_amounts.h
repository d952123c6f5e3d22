// The numbers of a fiscal document: reading values as numbers, the two roundings of fiscal
// amounts, the register lines of an API v2 document, their VAT groups and the split of a
// document's sum into cash, cashless and credit shares. Pure functions, safe on any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// Any value as a number: numbers as they are (true is 1), text in plain decimal notation
// with white space around it allowed ("1e3" is 1000; "1,5", "inf" and "0x10" are not
// numbers); anything else, and anything unreadable, gives 0. Never fails.
double _num(const Record& v);

// `_num` of the value rounded to 2 decimals on its exact binary value, halves to even:
// 9.625 → 9.62, 2.675 → 2.67 (held as 2.67499…), 0.375 → 0.38. Never fails.
double _r2(const Record& v);

// An amount rounded half up to the qəpik, the way the shop's scales round: first taken to
// 6 decimals, then 0.005 goes away from zero (9.625 → 9.63, 2.675 → 2.68, −9.625 → −9.63).
// A value that is neither a number nor numeric text raises std::invalid_argument.
double _money(const Record& v);
double _money(double v);

// The VAT percent of a setting or argument: a number, or text with a point or a comma as
// the decimal sign ("18,5" is 18.5). Anything else, or a percent outside 0..100, raises a
// FiscalError.
double vat_percent_of(const Record& v);

// The API v2 register lines of sale lines, in their order (field order: itemName,
// itemCodeType, itemCode, itemQuantityType, itemQuantity, itemPrice, itemSum,
// itemVatPercent, discount). Lines without a positive quantity are left out; a box line
// (`fiscal` with a positive `qty`) goes as boxes at the box price. A line whose amount
// after discount (`net`) is above its gross amount, or below zero, is refused with a
// FiscalError naming the product: the register would otherwise get a document that does
// not agree with the sale.
Record doc_items(const Record& items, const Record& vat_pct, int code_type = 1);

// The VAT groups of register lines: one {vatSum, vatPercent} per percent, in the order in
// which each percent first occurs, each sum rounded to 2 decimals at every step.
Record vat_amounts(const Record& items);

// A document's sum divided into shares that add up to it exactly.
struct PaySplit {
    double cash = 0.0;
    double card = 0.0;
    double credit = 0.0;
};

// Splits `total` (rounded to 2 decimals) into cash, card and credit shares. A null `card`
// means no card share was recorded: then the whole total is cashless when `method` is
// "Kart" or "Kartdan karta", else none of it. The card share is kept within 0..total and
// the credit share within 0..(total − card); cash is the remainder, so a qəpik lost in
// rounding lands in cash and the shares never add up to more than the total. `cash` is
// accepted and not read. A total below zero is all cash.
PaySplit pay_split(const Record& total, const Record& cash = nullptr, const Record& card = nullptr,
                   const Record& credit = nullptr, const std::string& method = "");

}  // namespace varokan::fiscal
