// The one rule that turns a typed quantity, count or price into a number: the stock
// documents editor reads every line value through it, and the return, reorder and label
// screens read their typed quantities the same way. A comma is a decimal point, an empty
// text gives the caller's default, a text that is not a plain number gives none.
//
// Pure; any thread.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// `text` (a text, a number or null) read as a number: blanks at both ends dropped (any
// Unicode blank), every "," read as "."; then empty gives `default_`; otherwise the whole
// text must be an optional sign, digits with an optional point and more digits (or a point
// and digits), and an optional exponent; digits of any script count, and one "_" may stand
// between two digits. Infinity, not-a-number and values beyond a double give none; a value
// too small for a double gives 0. Never throws.
std::optional<double> _sd_num(const Record& text, std::optional<double> default_ = 0.0);
std::optional<double> _sd_num(const std::string& text, std::optional<double> default_ = 0.0);

}  // namespace varokan::app
