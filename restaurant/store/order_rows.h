// Small pieces the restaurant's order operations share: the refusal texts, the time a
// write is stamped with, and the line record as a bill hands it out.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::restaurant {

inline constexpr const char* NO_ORDER = "Hesab tapılmadı";
inline constexpr const char* ORDER_CLOSED = "Bu hesab artıq bağlanıb";
inline constexpr const char* NO_LINE = "Sətir tapılmadı";

// Is an optional argument given: not nothing and not the empty text?
bool is_given(const Record& v);

// The time a bill write is stamped with: `at` (a terminal's own time) cut to its first 19
// characters, else now; local ISO text to the second. A given time that is not a date and
// time in that form is refused, since bills and their day numbers compare times as text.
std::string order_time(const Record& at);

// The note of a bill split off the bill numbered `number`: "№12-dən ayrılıb".
std::string split_note(const Record& number);

// A row of rs_order_items as a bill line: `id` is the line's uid (the id terminals use),
// `row` its integer row number.
Record order_line(Record row);

// A quantity given by a caller, to 3 decimals; std::nullopt when it is no finite number or
// beyond the largest quantity the store keeps.
std::optional<double> given_quantity(const Record& qty);

}  // namespace varokan::restaurant
