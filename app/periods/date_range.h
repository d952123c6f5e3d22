// Calendar days and periods as the date pickers and list screens use them: month grids,
// the ready periods, the selection rules of the range calendar, periods with an
// exclusive end and the Azerbaijani text of a chosen range.
//
// A day span is (first day, last day), both days included, or (none, none) for all
// dates: what the range calendar hands back. A period is what a list is queried with, a
// DayRange of app/fixed_tables/tables.h: 00:00 of the first day to 00:00 of the day after the last,
// the end itself excluded; a missing side means no limit there.
//
// Pure functions without widgets; any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "store/clock.h"

namespace varokan::app {

// The calendar, the shop's day and the "dd.mm.yyyy" form are the store clock's.
using varokan::add_days;
using varokan::Day;
using varokan::day_number;
using varokan::day_start_iso;
using varokan::day_text;
using varokan::local_today;
using varokan::month_start;
using varokan::next_month;
using varokan::parse_day;
using varokan::prev_month;
using varokan::weekday_index;

// A first and a last day, both included; none on a side for no limit there.
using DaySpan = std::pair<std::optional<Day>, std::optional<Day>>;

// The day as the captions write it: "5 mart 2025".
std::string long_day(Day d);
// The month as the calendar titles it: "Dekabr 2026".
std::string month_title(Day d);

// The period of a day span: 00:00 of the first day to 00:00 of the day after the last.
DayRange period_of(const DaySpan& span);
// The period of two typed days (the period bar's two entries): an empty text leaves
// that side open, both empty give all dates. None when a non-empty text is no day
// (the bar then shows its error; the list must not be read as all dates).
std::optional<DayRange> read_period(std::string_view first, std::string_view last);

// The 42 days of a month page, six weeks from the Monday on or before the 1st of the
// month of `month`.
std::vector<Day> month_grid(Day month);

// A ready period of the range calendar: its button text and the days it hands back.
struct ReadyPeriod {
    std::string label;
    DaySpan days;
};
// "Bu gün", "Dünən", "Son 7 gün", "Bu ay", "Keçən ay", "Hamısı", in that order.
std::vector<ReadyPeriod> ready_periods(Day today);
// The days a preset of the period bar writes into its entries: "today" today in both,
// "month" the 1st of this month to today, any other key (none, none).
DaySpan bar_preset_days(std::string_view key, Day today);

// The selection of an open range calendar: start `a`, end `b` (the last day included),
// the active field `f` ('a' or 'b') and the shown month `m`, always a 1st.
struct RangePickState {
    Day a, b;
    char f = 'a';
    Day m;
};
// Start d1, else today; end d2, else d1, else today; the start active; its month shown.
RangePickState open_state(std::optional<Day> d1, std::optional<Day> d2, Day today);
// A pressed day: with the start active it becomes the start (dragging a
// start-after-end end along) and the end becomes active; with the end active it becomes
// the end, and an end before the start swaps the two.
void day_click(RangePickState& s, Day d);
// A press on a field box: that field becomes active and its day's month is shown.
void activate_field(RangePickState& s, char field);
// Start and end, the earlier first.
std::pair<Day, Day> ordered(Day a, Day b);

// How a day cell of the calendar looks, before colours are chosen.
struct DayMark {
    bool end = false;          // one of the two ends of the range
    bool inside = false;       // within the range, ends included
    bool shown_month = false;  // a day of the shown month (not a neighbouring one)
    bool today = false;
};
DayMark day_mark(const RangePickState& s, Day d, Day today);

// The caption of a day span: "Bütün tarixlər" without days; one day with its weekday
// (and "bu gün" / "dünən" when it is today or yesterday); otherwise the two ends with
// what they share written once: "1 – 16 dekabr 2026", "28 noyabr – 16 dekabr 2026",
// "28 dekabr 2025 – 5 yanvar 2026". A span open on one side shows its one day with a
// dash on the open side.
std::string range_text(const DaySpan& span, Day today);

}  // namespace varokan::app
