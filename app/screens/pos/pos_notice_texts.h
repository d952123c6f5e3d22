// The texts of the sale screen's notices and header sub line: how long the shift has been
// open, the running promotion, and the shift line. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/clock.h"

namespace varokan::app {

// How many characters of a product's name the till's short confirmations show.
inline constexpr std::size_t FLASH_NAME_CHARS = 30;

// Whole days a shift opened at `opened_at` (local ISO text) has been open at `at`, when it
// has been open 24 hours or more; none under a day, for a time in the future, and for a
// text that does not read as a time.
std::optional<int> shift_open_days(const std::string& opened_at, TimePoint at);
// "⚠  Növbə 2 gündür açıqdır — Z hesabatını vurun"
std::string shift_age_text(int days);
// "🏷  Aksiya: −12.5%"
std::string promo_text(double pct);
// The shift line: "növbə 09:05-dən", then "  ·  12 çek" when the count is known. An
// opening time that does not read gives an empty time.
std::string shift_line_text(const std::string& opened_at, std::optional<long long> sales);
// A fiscal failure as the message line shows it: whole up to 48 characters, else its first
// 46 without the blanks at their end, and "…".
std::string fiscal_notice_text(const std::string& text);
// The shift line without an open shift.
inline constexpr const char* SHIFT_CLOSED_LINE = "növbə bağlıdır";

}  // namespace varokan::app
