// The texts of the shifts screen and of closing a shift that need no window: shown times
// and durations, the cash line of the open shift, the closed shifts' differences, the fiscal
// register button, the typed amounts and the closing questions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// A stored local time as "28.12 09:05" (day.month hour:minute, no year); "" when it does
// not read as one.
std::string shift_time(const Record& iso);

// Whole minutes from `opened_at` to `at` as "26 saat 5 dəq"; hours are not capped and
// seconds are dropped. A time that does not read, or lies ahead, counts as no time.
std::string shift_duration(const Record& opened_at, TimePoint at);

// The open shift's cash line: the cash put in ("＋ Kassaya mədaxil: …") and the cash
// paid out ("−  Kassadan ödəniş: …"), each only when present and not 0, joined by five
// spaces; "" when neither.
std::string shift_cash_line(const Record& summ);

// A closed shift's stored difference as shown: "0.00 ₼" below 0.01, "+" and the amount
// when more cash was counted, the amount (with its "-") when less.
std::string difference_text(double d);
// Its row tag: "" below 0.01, "plus" for more, "minus" for less.
std::string difference_tag(double d);

// The fiscal register button: "🗎  Vergi kassası" and the unsent count, or "all sent".
std::string fiscal_button_text(size_t unsent);

// A typed amount of cash (the opening cash, the counted cash): trimmed, "," read as ".",
// nothing counts as 0; none for anything but digits with at most one separator (signs,
// exponents, words) and for an amount above the largest the store keeps.
std::optional<double> typed_cash(const std::string& text);

// The count prompt's text with the cash that should be in the drawer.
std::string count_prompt_text(double expected_cash);
// The question for a difference d = counted − expected (asked when |d| ≥ 0.01).
std::string difference_question(double d);
// Whether a difference is worth the question.
bool difference_asked(double d);
// The question when `unsent` fiscal receipts have not reached the register.
std::string unsent_question(size_t unsent);
// The safe prompt's text after the close, and its initial value: the counted cash with
// exactly two decimals, a point and no thousands separator (1234.5 gives "1234.50").
std::string safe_prompt_text(double counted);
std::string typed_amount_text(double v);

}  // namespace varokan::app
