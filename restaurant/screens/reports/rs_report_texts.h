// The texts and periods the restaurant's report screens share: the short date-and-time of
// a stored timestamp, signed figures, and the report period chosen on the period bar (a
// ready-made period of RS_PERIODS, or two typed days). Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::restaurant {

// The name remembered for a typed range; it is no segment of the bar.
inline constexpr const char* RS_CUSTOM_PERIOD = "Xüsusi";
// The bar's two messages for a typed range that is refused.
inline constexpr const char* RS_DATE_FORMAT_ERROR = "Tarix: gg.aa.iiii";
inline constexpr const char* RS_DATE_ORDER_ERROR = "Son tarix əvvəlkindən kiçikdir";

// A report period: 00:00 of `start` (included) to 00:00 of `end` (excluded), and its name.
struct RsPeriod {
    Day start;
    Day end;
    std::string name;
    // The bounds as the store's reports take them, "YYYY-MM-DDT00:00:00".
    std::string start_iso() const { return day_start_iso(start); }
    std::string end_iso() const { return day_start_iso(end); }
    bool operator==(const RsPeriod&) const = default;
};

// A ready-made period of RS_PERIODS on `today`, named by its label; none for any other name.
std::optional<RsPeriod> rs_preset_period(const std::string& name, Day today);
// Two typed days (blanks around them ignored, dd.mm.yyyy): the period from the first to the
// day after the second, named "dd.mm.yyyy – dd.mm.yyyy"; otherwise the bar's message.
std::variant<RsPeriod, std::string> rs_typed_period(std::string_view from, std::string_view to);
// The name of a typed range: its first and last day with an en dash between.
std::string rs_range_name(Day start, Day end);

// A stored timestamp as "dd.mm  HH:MM" (its first 19 characters read as a local date or
// date-time); "—" for nothing or an empty text; a text that does not read, cut to 16
// characters.
std::string rs_dt(const Record& iso);
// A quantity with an explicit sign in the general form: six significant digits, no
// trailing zeros (+2, -0.25, +0, +1e+06).
std::string rs_signed(double v);
// An amount with an explicit sign and two decimals, no currency sign (+0.00, -12.50).
std::string rs_signed_money(double v);

}  // namespace varokan::restaurant
