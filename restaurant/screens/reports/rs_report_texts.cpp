/*
 * Turns period labels and typed days into ranges of days, and timestamps and figures into short
 * texts. Both ways of choosing a period end in the same RsPeriod, whose end is the day after the
 * last one covered.
 */
#include "restaurant/screens/reports/rs_report_texts.h"

#include <cstdio>

#include "app/fixed_tables/tables.h"
#include "restaurant/restaurant_tables.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

std::optional<RsPeriod> rs_preset_period(const std::string& name, Day today) {
    bool listed = false;
    for (const std::string& p : RS_PERIODS()) listed = listed || p == name;
    if (!listed) return std::nullopt;
    // The range may come back with an open bound; a report needs both days, so such a range counts
    // as none.
    const std::optional<app::DayRange> range = app::report_range(name, day_number(today));
    if (!range || !range->start || !range->end) return std::nullopt;
    return RsPeriod{day_of_number(*range->start), day_of_number(*range->end), name};
}

std::string rs_range_name(Day start, Day end) {
    // `end` is excluded, so 1 March to 8 March reads "01.03" to "07.03" with the year.
    return day_text(start) + " \u2013 " + day_text(add_days(end, -1));
}

std::variant<RsPeriod, std::string> rs_typed_period(std::string_view from, std::string_view to) {
    const std::optional<Day> first = parse_day(from), last = parse_day(to);
    if (!first || !last) return std::string(RS_DATE_FORMAT_ERROR);
    const Day end = add_days(*last, 1);
    // The same day typed twice is a valid period of one day. A last day just before the first
    // makes `end` equal to it and is refused.
    if (day_number(end) <= day_number(*first)) return std::string(RS_DATE_ORDER_ERROR);
    return RsPeriod{*first, end, rs_range_name(*first, end)};
}

std::string rs_dt(const Record& iso) {
    const std::string text = iso.is_string() ? iso.get<std::string>() : iso.is_null() ? "" : text_of(iso);
    if (text.empty()) return "\u2014";
    if (const std::optional<WallTime> t = read_wall_time(cut_chars(text, 19))) {
        char out[32];
        std::snprintf(out, sizeof out, "%02u.%02u  %02d:%02d", static_cast<unsigned>(t->day.day()),
                      static_cast<unsigned>(t->day.month()), t->hour, t->minute);
        return out;
    }
    return cut_chars(text, 16);
}

std::string rs_signed(double v) {
    char out[40];
    // Adding 0.0 turns a negative zero into a positive one, so zero prints as "+0" and not "-0".
    std::snprintf(out, sizeof out, "%+.6g", v + 0.0);
    return out;
}

std::string rs_signed_money(double v) {
    char out[48];
    std::snprintf(out, sizeof out, "%+.2f", money(v) + 0.0);
    return out;
}

}  // namespace varokan::restaurant
