// The written forms the analyses share: amounts as their tables and sentences show them,
// fixed-point numbers, capitalised names and short dates.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::analytics {

// A money cell: the amount rounded to 2 decimals half up, as the till rounds (0 whole).
Record money_cell(double v);
// An amount in a sentence or note: two decimals, a point, no grouping ("1234.50").
std::string amount_text(double v);
// `v` fixed-point with `decimals` places; `sign` writes "+" before a positive or zero value.
std::string fixed_text(double v, int decimals, bool sign = false);
// The first character upper-cased, the rest lower-cased (default Unicode mapping).
std::string capitalized(const std::string& text);
// "dd.mm" of the day.
std::string day_month(Day d);
// A stock quantity written in full: up to 3 decimals, no trailing zeros.
std::string stock_text(double v);

}  // namespace varokan::analytics
