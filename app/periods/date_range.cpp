#include "app/periods/date_range.h"

#include <cstdio>

#include "app/kits/text_format.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/text_fold.h"

namespace varokan::app {

using std::chrono::days;
using std::chrono::sys_days;

namespace {

unsigned month_of(Day d) { return static_cast<unsigned>(d.month()); }
unsigned day_of(Day d) { return static_cast<unsigned>(d.day()); }
int year_of(Day d) { return static_cast<int>(d.year()); }

std::string month_name(Day d) { return AZ_MONTHS().at(month_of(d) - 1); }

}  // namespace

std::string long_day(Day d) {
    return std::to_string(day_of(d)) + " " + month_name(d) + " " + std::to_string(year_of(d));
}

std::string month_title(Day d) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", year_of(d));
    return az_cap(month_name(d)) + " " + year;
}

DayRange period_of(const DaySpan& span) {
    DayRange p;
    if (span.first) p.start = day_number(*span.first);
    if (span.second) p.end = day_number(*span.second) + 1;
    return p;
}

std::optional<DayRange> read_period(std::string_view first, std::string_view last) {
    DaySpan span;
    for (auto [text, side] : {std::pair{first, &span.first}, std::pair{last, &span.second}}) {
        if (trim(std::string(text)).empty()) continue;
        *side = parse_day(text);
        if (!*side) return std::nullopt;
    }
    return period_of(span);
}

std::vector<Day> month_grid(Day month) {
    const Day first = month_start(month);
    Day d = week_start(first);
    std::vector<Day> grid;
    grid.reserve(42);
    for (int i = 0; i < 42; ++i, d = add_days(d, 1)) grid.push_back(d);
    return grid;
}

std::vector<ReadyPeriod> ready_periods(Day today) {
    const Day yesterday = add_days(today, -1);
    const Day this_month = month_start(today);
    const Day last_of_prev = add_days(this_month, -1);
    return {
        {"Bu gün", {today, today}},
        {"Dünən", {yesterday, yesterday}},
        {"Son 7 gün", {add_days(today, -6), today}},
        {"Bu ay", {this_month, today}},
        {"Keçən ay", {month_start(last_of_prev), last_of_prev}},
        {"Hamısı", {std::nullopt, std::nullopt}},
    };
}

DaySpan bar_preset_days(std::string_view key, Day today) {
    if (key == "today") return {today, today};
    if (key == "month") return {month_start(today), today};
    return {std::nullopt, std::nullopt};
}

RangePickState open_state(std::optional<Day> d1, std::optional<Day> d2, Day today) {
    RangePickState s;
    s.a = d1.value_or(today);
    s.b = d2.value_or(s.a);
    s.f = 'a';
    s.m = month_start(s.a);
    return s;
}

void day_click(RangePickState& s, Day d) {
    if (s.f == 'a') {
        s.a = d;
        if (s.b < d) s.b = d;
        s.f = 'b';
        return;
    }
    const Day old_start = s.a;
    s.b = d;
    if (d < old_start) {
        s.a = d;
        s.b = old_start;
    }
}

void activate_field(RangePickState& s, char field) {
    s.f = field == 'b' ? 'b' : 'a';
    s.m = month_start(s.f == 'a' ? s.a : s.b);
}

std::pair<Day, Day> ordered(Day a, Day b) { return b < a ? std::pair{b, a} : std::pair{a, b}; }

DayMark day_mark(const RangePickState& s, Day d, Day today) {
    const auto [lo, hi] = ordered(s.a, s.b);
    DayMark mark;
    mark.end = d == lo || d == hi;
    mark.inside = lo <= d && d <= hi;
    mark.shown_month = d.year() == s.m.year() && d.month() == s.m.month();
    mark.today = d == today;
    return mark;
}

std::string range_text(const DaySpan& span, Day today) {
    const auto& [first, last] = span;
    if (!first && !last) return "Bütün tarixlər";
    if (!first) return "– " + long_day(*last);
    if (!last) return long_day(*first) + " –";
    const Day a = *first, b = *last;
    if (a == b) {
        std::string text = long_day(a) + ", " + pylower(AZ_DAYS().at(weekday_index(a)));
        const auto ago = (sys_days{today} - sys_days{a}).count();
        if (ago == 0)
            text += "  —  bu gün";
        else if (ago == 1)
            text += "  —  dünən";
        return text;
    }
    if (a.year() == b.year() && a.month() == b.month())
        return std::to_string(day_of(a)) + " – " + long_day(b);
    if (a.year() == b.year())
        return std::to_string(day_of(a)) + " " + month_name(a) + " – " + long_day(b);
    return long_day(a) + " – " + long_day(b);
}

}  // namespace varokan::app
