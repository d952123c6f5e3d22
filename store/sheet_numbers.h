// Numbers as spreadsheets and exported tables write them: a number cell as it is, or a text
// in either separator style ("1 234,50", "1.234,50", "1,234.50", "1234.5"), with spaces
// (the no-break ones too) and a manat sign or "AZN" around it allowed.
//
// Uses no store; safe on any thread.
#pragma once

#include <optional>

#include "store/sheet_reader.h"

namespace varokan {

// What a cell gives as a number: nothing for an empty cell (or one of blanks only), a
// value, or `unreadable` for a cell that holds something that is no number.
struct SheetNumber {
    std::optional<double> value;
    bool unreadable = false;
    bool empty() const { return !value && !unreadable; }
};

// Reads a text with the last of "," and "." taken as the decimal point where both occur,
// a single separator of either kind taken as the decimal point, and a separator that is
// repeated taken as the thousands separator when every group after it has three digits.
// Number cells give their value; truth values, dates and times are unreadable as numbers.
// Infinities and NaN are unreadable.
SheetNumber read_sheet_number(const CellValue& cell);

}  // namespace varokan
