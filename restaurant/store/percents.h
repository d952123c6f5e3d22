// Percents that staff type (the service charge, a bill's discount, the target food cost):
// read from a number or a text with a point or a comma, kept to two decimals, and written
// back in their short form.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::restaurant {

// A decimal number with a point, blanks around it allowed; std::nullopt for anything else,
// infinities included.
std::optional<double> decimal_number(const std::string& text);

// `given` (a number, or a text with "." or "," as decimal mark, blanks around it allowed)
// rounded to `digits` decimals, the exact tie going to the even digit. A value that does not
// read as a finite number is refused with `not_number`, one whose rounded value lies outside
// low..high (both ends allowed) with `out_of_range`; both as a ValidationError.
double checked_percent(const Record& given, double low, double high, const std::string& not_number,
                       const std::string& out_of_range, int digits = 2);

// A percent as it is stored and shown: its value to two decimals without trailing zeros
// (10, 12.5, 33.33).
std::string short_form(double v);

}  // namespace varokan::restaurant
