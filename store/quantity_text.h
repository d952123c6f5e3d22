// Quantities as screens, receipts, documents and the analyses write them, and the reading
// of a decimal number typed or stored as text.
//
// Threads: any thread; pure functions.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

// A quantity in compact form: six significant digits, no trailing zeros (3 -> "3",
// 1.591 -> "1.591", 123456.7 -> "123457", 0.00001 -> "1e-05"). From a million up the
// whole number is written out (1234567 -> "1234567"). A text is read as a number first;
// what is not a number comes back as its own text (null as "").
std::string fmt_qty(double q);
std::string fmt_qty(const Record& q);

// A decimal number as text: blanks around it, an optional sign, digits with an optional
// point and exponent, or inf / infinity / nan in any letter case; none for anything else.
std::optional<double> read_number(const std::string& s);

}  // namespace varokan
