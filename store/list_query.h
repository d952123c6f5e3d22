// Pieces that the document lists and numbers of the store share: the next number of a
// numbered kind of document, a search text made a literal LIKE pattern, the stored form of
// a date-time bound and the row limit of a list.
//
// Threads: any thread; pure functions of their arguments.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan {

// The number after the highest of `numbers`: each is read by its decimal digits alone (of
// any script; A-17 is 17, 2024/5 is 20245), however many digits it has; numbers without
// a digit are skipped. "1" when none counts.
std::string next_number(const Records& numbers);

// `text` made a pattern for LIKE ... ESCAPE '\' that matches it literally anywhere: "%"
// and "_" in it are plain characters.
std::string contains_pattern(const std::string& text);

// A date-time argument in the stored form: a space between date and time becomes "T".
std::string stored_time(const Record& v);

// A list's row limit as a whole number from 0 to a billion; not a number is refused with a
// ValidationError.
int64_t list_limit(const Record& limit);

}  // namespace varokan
