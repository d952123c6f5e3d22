// What the cashier types into the cart's dialogs, read as the dialogs need it: decimal
// numbers with a comma or a point, a line's new quantity, a new unit price and a count of
// pieces or boxes. Each reading gives the value or the Azerbaijani text of what is wrong.
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// A plain decimal number: blanks around it ignored, a comma read as the point, an optional
// sign, digits and at most one point ("1,5", " 1.5 ", "-2", ".5", "3."). None for anything
// else: empty text, words, exponent forms, digit separators, infinities.
std::optional<double> read_typed_decimal(const std::string& typed);

// Whether the product may be sold in fractions: it is weighed, or its unit (lower-cased,
// not trimmed) is a unit of weight, volume or length.
bool sold_in_fractions(const Record& product);

// A typed value, or what is wrong with the text.
struct TypedValue {
    std::optional<double> value;
    std::string error;  // "" when the value is there
};

// A line's new quantity, rounded to three decimals: "Rəqəm yazın" for text that is no number,
// "Mənfi ola bilməz" below 0, "Bu mal ədədlə satılır" for a fraction where only whole units
// sell, "Miqdar çox böyükdür" beyond the store's largest quantity. 0 is a quantity (the line
// leaves the cart).
TypedValue read_cart_qty(const std::string& typed, bool fractions);

// A new unit price, taken to money: "Rəqəm yazın" for text that is no number, "Qiymət
// 0-dan böyük olmalıdır" for 0 and below, "Qiymət çox böyükdür" beyond the largest amount.
TypedValue read_cart_price(const std::string& typed);

// A count of pieces or boxes: the number's whole part toward zero (2,7 is 2, -0,5 is 0);
// none for text that is no number, a count below 0 or beyond the largest quantity.
std::optional<long long> read_box_count(const std::string& typed);

// A price as the price entry starts with it: every digit it has, no trailing zeros, never
// an exponent (2.5, 3, 12345.67).
std::string price_entry_text(double price);

// Whether two unit prices count as the same price (half a cent apart or less).
bool same_price(double a, double b);

}  // namespace varokan::app
