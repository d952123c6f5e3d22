// Numbers as orders print them: "1,234.50", "1.234,50", "1 234,50", "12,5", "$12.50",
// "12.50 USD", "¥88", "120 pcs".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varokan::pdf {

// The number a table cell holds, or nothing when the cell holds anything but one number
// with, at most, a currency mark or a unit of pieces around it. Where both "," and "."
// appear the later one is the decimal mark; a lone "," before exactly three digits groups
// thousands (1,200, but 0,375 is a decimal), any other lone "," is a decimal comma (12,5);
// blanks between digit groups are dropped. Negative numbers and numbers beyond a billion
// give nothing.
std::optional<double> cell_number(std::string_view cell);

// A count or price for a short text: 12, 12.5, 0.375 (at most three decimals, no exponent).
std::string plain_number(double v);

}  // namespace varokan::pdf
