// The X (interim) and Z (closing) report of a shift as plain text for the receipt printer:
// always 40 characters a line, whatever receipt template the shop uses. Its body is the
// report parts of z_report_parts.h, so paper and screen carry the same lines in the same
// order. Widths, cuts and pads count characters (code points), never bytes.
//
// Threads: any thread; pure functions of the summary.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

inline constexpr size_t REPORT_WIDTH = 40;

// The whole report: `final` true gives the Z report, false the X report. `shift` is the
// shift record (`full_name`, `opened_at`, `closed_at`), `summ` its summary, shown as it is
// and never computed again; `business_name` is the shop's name from its settings. The X
// report prints the present moment (the store's clock) as its time. The lines are joined
// with "\n", with no line break after the last one.
// The summary must hold `total` and `expected_cash` as numbers, the shift `full_name` and
// `opened_at`, and a Z summary holding `counted_cash` must hold `difference` too; without
// one of them, or with a stored time that is not the store's date-time text, a
// ValidationError is thrown and no text is made. Empty values are no failure: an empty
// name prints empty, an empty time as "—".
std::string shift_report_text(const Record& shift, const Record& summ, bool final,
                              const std::string& business_name);

// One report line: the label on the left, cut so that at least one space is left before
// the value, and the value at the right edge of the 40 columns. A value of 39 characters
// keeps one character of the label and no space; a longer one makes the line longer.
std::string report_line(const std::string& label, const std::string& value);

// The text centred in 40 characters, the odd space on the right; a text of 40 characters
// or more is left as it is.
std::string report_centred(const std::string& text);

// A stored time as "05.03.2025 09:07" (seconds and fractions dropped); nothing or empty
// text gives "—". Anything else than the store's date-time text is refused.
std::string report_time(const Record& v);

// An amount on the report: two decimals, a point, no grouping and no currency sign
// ("1234.50", "-3.20"), after the till's money rounding.
std::string report_amount(double v);
// The same with its sign always written ("+0.00", "+12.50", "-3.20").
std::string report_signed_amount(double v);

}  // namespace varokan
