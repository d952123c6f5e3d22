// Calendar days and periods without a window: reading typed days, periods with an
// exclusive end, month pages, ready periods, the calendar's selection rules and the
// Azerbaijani text of a chosen range.
#include "app/periods/date_range.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/clock.h"
#include "tests/app/days.h"

namespace varokan::app {
namespace {

using namespace std::chrono_literals;
using std::nullopt;
using std::optional;

// The show overloads turn results into text, so that a failed comparison prints a readable day or
// period; a missing day becomes "none" and so never looks like a real one.
std::string show(optional<Day> d) { return d ? day_text(*d) : "none"; }
// Keeps two cases apart that are easily mixed up: "bad" is a period that could not be read at all,
// while "-" is a side left open. From 01.03.2026 with no last day shows as "20513..-", and with
// both sides open as "-..-".
std::string show(const optional<DayRange>& r) {
    if (!r) return "bad";
    auto side = [](optional<long> n) { return n ? std::to_string(*n) : std::string("-"); };
    return side(r->start) + ".." + side(r->end);
}

// Every row goes through parse_day and is compared as text by show, so a refused input must come
// out as "none".
TEST(DateRange, TypedDaysReadOnlyInTheirOneForm) {
    struct Case {
        const char* text;
        optional<Day> day;
    };
    // The accepted form is one or two digits for the day and the month and exactly four for the
    // year, with whitespace allowed only around the whole text. The leap-year rows cover the
    // century rule: 2000 has a 29 February, 1900 has not. Year 0000 has four digits and is still
    // refused.
    const Case cases[] = {
        {"05.03.2025", ymd(2025, 3, 5)},
        {"5.3.2025", ymd(2025, 3, 5)},
        {"5.03.2025", ymd(2025, 3, 5)},
        {"05.3.2025", ymd(2025, 3, 5)},
        {"  05.03.2025 ", ymd(2025, 3, 5)},
        {"\t31.12.2026\n", ymd(2026, 12, 31)},
        {"31.01.2026", ymd(2026, 1, 31)},
        {"30.04.2026", ymd(2026, 4, 30)},
        {"29.02.2024", ymd(2024, 2, 29)},
        {"29.02.2000", ymd(2000, 2, 29)},
        {"01.01.0001", ymd(1, 1, 1)},
        // Days the month does not have.
        {"31.04.2026", nullopt},
        {"29.02.2023", nullopt},
        {"29.02.1900", nullopt},
        {"30.02.2024", nullopt},
        {"32.01.2026", nullopt},
        {"00.01.2026", nullopt},
        {"0.1.2026", nullopt},
        {"01.00.2026", nullopt},
        {"01.13.2026", nullopt},
        {"01.01.0000", nullopt},
        // Other forms.
        {"05.03.25", nullopt},
        {"05.03.02025", nullopt},
        {"005.03.2025", nullopt},
        {"05.003.2025", nullopt},
        {"05.03.2025 10:30", nullopt},
        {"05.03.2025x", nullopt},
        {"05.03.2025.", nullopt},
        {"x05.03.2025", nullopt},
        {"05-03-2025", nullopt},
        {"2025-03-05", nullopt},
        {"05/03/2025", nullopt},
        {"05..2025", nullopt},
        {"05.03.", nullopt},
        {"+5.03.2025", nullopt},
        {"5 .03.2025", nullopt},
        {"", nullopt},
        {"   ", nullopt},
        {"gg.aa.iiii", nullopt},
    };
    // The quotes in the failure text make leading, trailing and blank-only inputs visible.
    for (const auto& c : cases)
        EXPECT_EQ(show(parse_day(c.text)), show(c.day)) << '"' << c.text << '"';
}

// day_text writes the form that parse_day reads, so the two must change together; long_day is for
// reading only and puts no zero before the day.
TEST(DateRange, DaysAreWrittenWithTwoDigitDayAndMonth) {
    EXPECT_EQ(day_text(ymd(2025, 3, 5)), "05.03.2025");
    EXPECT_EQ(day_text(ymd(2026, 12, 31)), "31.12.2026");
    // The year is padded to four digits as well: "01.01.987" would not be read back, since
    // parse_day takes only four-digit years.
    EXPECT_EQ(day_text(ymd(987, 1, 1)), "01.01.0987");
    EXPECT_EQ(long_day(ymd(2025, 3, 5)), "5 mart 2025");
    EXPECT_EQ(long_day(ymd(2026, 12, 16)), "16 dekabr 2026");
    // What is written reads back as the same day.
    for (Day d = ymd(2024, 1, 1); d < ymd(2025, 1, 1); d = add_days(d, 1)) {
        // The loop covers the 366 days of a leap year, 29 February included. ASSERT stops at the
        // first wrong day, so one fault does not print hundreds of failures.
        ASSERT_EQ(parse_day(day_text(d)), d) << day_text(d);
    }
}

// Periods are half-open: the start is the number of the first day and the end is the number of the
// last day plus one. The whole of March 2026 is 20513..20544, where 20544 is 1 April, and one
// single day is n..n+1.
TEST(DateRange, PeriodsRunFromMidnightToTheMidnightAfterTheLastDay) {
    const long mar1 = day_number(ymd(2026, 3, 1)), apr1 = day_number(ymd(2026, 4, 1));
    // The result is wrapped in an optional on purpose: range(nullopt, nullopt) is a valid period
    // without limits, whereas a bare nullopt in the table means the text was refused.
    auto range = [](optional<long> a, optional<long> b) {
        return optional<DayRange>(DayRange{a, b});
    };
    struct Case {
        const char* first;
        const char* last;
        optional<DayRange> want;
    };
    // The month-end rows check that adding the one day carries into the next month or year: 28.02
    // ends at 1 March in 2023 but at 29 February in 2024. In the reversed row the start is 20543
    // and the end 20514, so read_period neither swaps nor refuses, and whoever uses the result can
    // meet a start after the end.
    const Case cases[] = {
        {"01.03.2026", "31.03.2026", range(mar1, apr1)},
        {"1.3.2026", " 31.3.2026 ", range(mar1, apr1)},
        {"01.03.2026", "01.03.2026", range(mar1, mar1 + 1)},
        {"31.12.2026", "31.12.2026",
         range(day_number(ymd(2026, 12, 31)), day_number(ymd(2027, 1, 1)))},
        {"28.02.2023", "28.02.2023",
         range(day_number(ymd(2023, 2, 28)), day_number(ymd(2023, 3, 1)))},
        {"28.02.2024", "28.02.2024",
         range(day_number(ymd(2024, 2, 28)), day_number(ymd(2024, 2, 29)))},
        {"29.02.2024", "29.02.2024",
         range(day_number(ymd(2024, 2, 29)), day_number(ymd(2024, 3, 1)))},
        {"30.04.2026", "30.04.2026",
         range(day_number(ymd(2026, 4, 30)), day_number(ymd(2026, 5, 1)))},
        // Open sides.
        {"01.03.2026", "", range(mar1, nullopt)},
        {"", "31.03.2026", range(nullopt, apr1)},
        {"", "", range(nullopt, nullopt)},
        {"  ", "\t", range(nullopt, nullopt)},
        // A first day after the last is handed on as typed.
        {"31.03.2026", "01.03.2026", range(day_number(ymd(2026, 3, 31)), mar1 + 1)},
        // A mistyped side is never read as an open one.
        {"31.04.2026", "", nullopt},
        {"", "29.02.2023", nullopt},
        {"01.03.2026", "31.03.26", nullopt},
        {"01.03.2026 00:00", "31.03.2026", nullopt},
        {"bu gün", "", nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(read_period(c.first, c.last)), show(c.want)) << c.first << " | " << c.last;
    // The day numbers are the store clock's.
    EXPECT_EQ(day_number(ymd(1970, 1, 1)), 0);
    // Both calendars must count from the same day, or a period would select rows of the wrong days
    // in the store.
    EXPECT_EQ(day_number(ymd(2026, 3, 1)), days_from_civil(2026, 3, 1));
    // A span with no days gives the same period as a default DayRange.
    EXPECT_EQ(period_of({nullopt, nullopt}), DayRange{});
}

// The page is 42 cells, six weeks of seven days, whatever the month needs; February 2021 fills
// only four of those weeks and the rest runs on into March.
TEST(DateRange, MonthPagesStartOnTheMondayOnOrBeforeTheFirst) {
    struct Case {
        Day month;
        Day first_cell;
    };
    // The month may be given by any of its days, as the 15th, 31st and 29th here show. For March
    // 2026 the 1st is a Sunday, the last day of a Monday-first week, so the page begins six days
    // earlier, on 23 February.
    const Case cases[] = {
        {ymd(2026, 3, 15), ymd(2026, 2, 23)},  // the 1st is a Sunday
        {ymd(2026, 6, 1), ymd(2026, 6, 1)},    // the 1st is a Monday
        {ymd(2021, 2, 10), ymd(2021, 2, 1)},   // a Monday-first February of 28 days
        {ymd(2026, 1, 31), ymd(2025, 12, 29)}, {ymd(2024, 2, 29), ymd(2024, 1, 29)},
    };
    for (const auto& c : cases) {
        const auto grid = month_grid(c.month);
        // The size is asserted before front() is called, because front() on an empty container is
        // undefined.
        ASSERT_EQ(grid.size(), 42u);
        EXPECT_EQ(grid.front(), c.first_cell) << day_text(c.month);
        EXPECT_EQ(weekday_index(grid.front()), 0);
        // With the first cell known to be right, checking that each cell is one day after the one
        // before proves the whole page, across month and year ends too.
        for (size_t i = 1; i < grid.size(); ++i) ASSERT_EQ(grid[i], add_days(grid[i - 1], 1));
    }
    // Fixed dates tie the numbering to the real calendar: 0 is Monday and 6 is Sunday.
    EXPECT_EQ(weekday_index(ymd(2026, 12, 16)), 2);  // a Wednesday
    EXPECT_EQ(weekday_index(ymd(2024, 1, 7)), 6);    // a Sunday
}

// The steps are given the first of a month and must return the first of its neighbour, so a result
// can be fed straight into the next step.
TEST(DateRange, MonthStepsLandInTheNeighbouringMonth) {
    struct Case {
        Day first, before, after;
    };
    // The rows cross the year's end in both directions and pass months of 28, 29, 30 and 31 days,
    // where a step of a fixed number of days would miss the first.
    const Case cases[] = {
        {ymd(2026, 1, 1), ymd(2025, 12, 1), ymd(2026, 2, 1)},
        {ymd(2026, 12, 1), ymd(2026, 11, 1), ymd(2027, 1, 1)},
        {ymd(2024, 3, 1), ymd(2024, 2, 1), ymd(2024, 4, 1)},
        {ymd(2026, 1, 1) /* 31 days */, ymd(2025, 12, 1), ymd(2026, 2, 1)},
        {ymd(2026, 2, 1) /* 28 days */, ymd(2026, 1, 1), ymd(2026, 3, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prev_month(c.first), c.before) << day_text(c.first);
        EXPECT_EQ(next_month(c.first), c.after) << day_text(c.first);
    }
    // Twelve steps either way come back to the same month a year away.
    Day m = ymd(2026, 5, 1), back = m;
    // The comma joins both assignments into the loop's single statement: m walks forward while
    // back walks backward.
    for (int i = 0; i < 12; ++i) m = next_month(m), back = prev_month(back);
    EXPECT_EQ(m, ymd(2027, 5, 1));
    EXPECT_EQ(back, ymd(2025, 5, 1));
}

TEST(DateRange, MonthTitlesCapitaliseTheAzerbaijaniName) {
    const std::pair<unsigned, const char*> cases[] = {
        {1, "Yanvar 2026"},   {2, "Fevral 2026"},   {3, "Mart 2026"},    {4, "Aprel 2026"},
        {5, "May 2026"},      {6, "İyun 2026"},     {7, "İyul 2026"},    {8, "Avqust 2026"},
        {9, "Sentyabr 2026"}, {10, "Oktyabr 2026"}, {11, "Noyabr 2026"}, {12, "Dekabr 2026"},
    };
    for (const auto& [m, want] : cases) EXPECT_EQ(month_title(ymd(2026, m, 1)), want);
}

// Both days of a DaySpan belong to it, unlike the end of a DayRange, which is the day after.
TEST(DateRange, ReadyPeriodsCountFromTheDayTheCalendarOpened) {
    struct Case {
        Day today;
        DaySpan yesterday, week, month, last_month;
    };
    // The seven days include today, so on 16 December they start on the 10th. This month stops at
    // today rather than at the month's end, while last month is whole. From 31 March 2023 it is 1
    // to 28 February, so it cannot be found by keeping the day number and stepping the month back.
    const Case cases[] = {
        {ymd(2026, 12, 16),
         {ymd(2026, 12, 15), ymd(2026, 12, 15)},
         {ymd(2026, 12, 10), ymd(2026, 12, 16)},
         {ymd(2026, 12, 1), ymd(2026, 12, 16)},
         {ymd(2026, 11, 1), ymd(2026, 11, 30)}},
        // January: last month is December of the year before.
        {ymd(2026, 1, 1),
         {ymd(2025, 12, 31), ymd(2025, 12, 31)},
         {ymd(2025, 12, 26), ymd(2026, 1, 1)},
         {ymd(2026, 1, 1), ymd(2026, 1, 1)},
         {ymd(2025, 12, 1), ymd(2025, 12, 31)}},
        // After a leap February and after a common one.
        {ymd(2024, 3, 1),
         {ymd(2024, 2, 29), ymd(2024, 2, 29)},
         {ymd(2024, 2, 24), ymd(2024, 3, 1)},
         {ymd(2024, 3, 1), ymd(2024, 3, 1)},
         {ymd(2024, 2, 1), ymd(2024, 2, 29)}},
        {ymd(2023, 3, 31),
         {ymd(2023, 3, 30), ymd(2023, 3, 30)},
         {ymd(2023, 3, 25), ymd(2023, 3, 31)},
         {ymd(2023, 3, 1), ymd(2023, 3, 31)},
         {ymd(2023, 2, 1), ymd(2023, 2, 28)}},
    };
    for (const auto& c : cases) {
        const auto p = ready_periods(c.today);
        // Asserted first because the lines below index the six entries directly; the order of the
        // labels is part of what is checked, since each index stands for one period.
        ASSERT_EQ(p.size(), 6u);
        const char* labels[] = {"Bu gün", "Dünən", "Son 7 gün", "Bu ay", "Keçən ay", "Hamısı"};
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i].label, labels[i]);
        EXPECT_EQ(p[0].days, (DaySpan{c.today, c.today})) << day_text(c.today);
        EXPECT_EQ(p[1].days, c.yesterday) << day_text(c.today);
        EXPECT_EQ(p[2].days, c.week) << day_text(c.today);
        EXPECT_EQ(p[3].days, c.month) << day_text(c.today);
        EXPECT_EQ(p[4].days, c.last_month) << day_text(c.today);
        EXPECT_EQ(p[5].days, (DaySpan{nullopt, nullopt}));
    }
}

// The span ends on the given day, so on the 1st "month" covers a single day.
TEST(DateRange, BarPresetsWriteTodayOrThisMonth) {
    const Day t = ymd(2026, 12, 31);
    EXPECT_EQ(bar_preset_days("today", t), (DaySpan{t, t}));
    EXPECT_EQ(bar_preset_days("month", t), (DaySpan{ymd(2026, 12, 1), t}));
    EXPECT_EQ(bar_preset_days("month", ymd(2026, 3, 1)),
              (DaySpan{ymd(2026, 3, 1), ymd(2026, 3, 1)}));
    // Any key other than the two above gives a span open on both sides, the empty text included;
    // an unknown key is not an error.
    for (const char* other : {"all", "custom", "week", ""})
        EXPECT_EQ(bar_preset_days(other, t), (DaySpan{nullopt, nullopt})) << other;
    // "Bu ay" on the 31st of December covers December up to the next year's first midnight.
    EXPECT_EQ(period_of(bar_preset_days("month", t)),
              (DayRange{day_number(ymd(2026, 12, 1)), day_number(ymd(2027, 1, 1))}));
}

TEST(DateRange, TheCalendarOpensOnTheGivenDaysOrToday) {
    const Day t = ymd(2026, 12, 16), d1 = ymd(2026, 3, 5), d2 = ymd(2026, 2, 1);
    struct Case {
        optional<Day> d1, d2;
        Day a, b;
    };
    // Each missing day is replaced by today on its own, without looking at the other. With only 5
    // March given as the end, the calendar therefore opens on 16 December to 5 March, a reversed
    // pair that is kept.
    const Case cases[] = {
        {nullopt, nullopt, t, t},
        {d1, nullopt, d1, d1},
        {nullopt, d1, t, d1},
        {d1, d2, d1, d2},  // a start after the end is shown as given
    };
    for (const auto& c : cases) {
        const RangePickState s = open_state(c.d1, c.d2, t);
        EXPECT_EQ(s.a, c.a);
        EXPECT_EQ(s.b, c.b);
        EXPECT_EQ(s.f, 'a');
        EXPECT_EQ(s.m, month_start(c.a));
    }
    // Opening keeps a reversed pair, so ordered is what puts the earlier day first; the result is
    // the same for either argument order.
    EXPECT_EQ(ordered(d1, d2), std::pair(d2, d1));
    EXPECT_EQ(ordered(d2, d1), std::pair(d2, d1));
}

TEST(DateRange, DayPressesFillTheActiveFieldAndMoveOnToTheEnd) {
    const Day t = ymd(2026, 3, 20);
    auto at = [](unsigned d) { return ymd(2026, 3, d); };
    struct Case {
        const char* what;
        RangePickState before;
        std::vector<Day> presses;
        Day a, b;
        char f;
    };
    // Traced for the three presses: from 20–20 March, the 10th gives 10–20, the 25th gives 10–25
    // and the 15th gives 10–15. The end stays active after it is set, so further presses go on
    // moving the end and do not begin a new range.
    const Case cases[] = {
        {"start inside the period keeps the end",
         {at(1), at(31), 'a', at(1)},
         {at(10)},
         at(10),
         at(31),
         'b'},
        {"start after the end drags it along",
         {at(1), at(5), 'a', at(1)},
         {at(12)},
         at(12),
         at(12),
         'b'},
        {"second press sets the end", {t, t, 'a', at(1)}, {at(10), at(25)}, at(10), at(25), 'b'},
        {"end before the start swaps", {at(10), at(20), 'b', at(1)}, {at(3)}, at(3), at(10), 'b'},
        {"end on the start day", {at(10), at(20), 'b', at(1)}, {at(10)}, at(10), at(10), 'b'},
        {"a third press sets the end again",
         {t, t, 'a', at(1)},
         {at(10), at(25), at(15)},
         at(10),
         at(15),
         'b'},
        {"a day of the next month",
         {at(10), at(20), 'b', at(1)},
         {ymd(2026, 4, 2)},
         at(10),
         ymd(2026, 4, 2),
         'b'},
    };
    for (const auto& c : cases) {
        // day_click changes the state it is given, so each row works on a copy, and all presses of
        // a row build on the same copy.
        RangePickState s = c.before;
        for (Day d : c.presses) day_click(s, d);
        EXPECT_EQ(s.a, c.a) << c.what;
        EXPECT_EQ(s.b, c.b) << c.what;
        EXPECT_EQ(s.f, c.f) << c.what;
        EXPECT_EQ(s.m, at(1)) << c.what << ": a press never changes the shown month";
        // Whatever the order of presses, the days end up in order, by dragging the end along or by
        // swapping. This holds for presses only, as a freshly opened calendar may still hold a
        // reversed pair.
        EXPECT_LE(s.a, s.b) << c.what;
    }
    // A press on the start box: the next day press sets the start, on the start's month.
    RangePickState s{ymd(2026, 1, 5), ymd(2026, 3, 9), 'b', ymd(2026, 3, 1)};
    // Activating a box moves the page as well as the focus: it goes from March to January, the
    // month of the start.
    activate_field(s, 'a');
    EXPECT_EQ(s.f, 'a');
    EXPECT_EQ(s.m, ymd(2026, 1, 1));
    day_click(s, ymd(2026, 1, 20));
    EXPECT_EQ(s.a, ymd(2026, 1, 20));
    EXPECT_EQ(s.b, ymd(2026, 3, 9));
    // The press on 20 January already made the end active but left January on show; only
    // activating the end box brings up March.
    activate_field(s, 'b');
    EXPECT_EQ(s.m, ymd(2026, 3, 1));
}

TEST(DateRange, DayCellsKnowTheirPlaceInTheRange) {
    const Day t = ymd(2026, 3, 20);
    // Opened with a start after the end: the cells mark the days between them.
    const RangePickState s{ymd(2026, 4, 2), ymd(2026, 3, 28), 'a', ymd(2026, 3, 1)};
    struct Case {
        Day d;
        bool end, inside, shown_month, today;
    };
    // The flags are independent of each other. Both end days also count as inside, and a day can
    // be inside without belonging to the shown month, as 1 April is while March is shown. Today,
    // the 20th, is marked although it lies outside the range.
    const Case cases[] = {
        {ymd(2026, 3, 28), true, true, true, false},
        {ymd(2026, 3, 30), false, true, true, false},
        {ymd(2026, 4, 1), false, true, false, false},  // a day of the next month inside
        {ymd(2026, 4, 2), true, true, false, false},
        {ymd(2026, 4, 3), false, false, false, false},
        {ymd(2026, 3, 27), false, false, true, false},
        {ymd(2026, 3, 20), false, false, true, true},
        {ymd(2026, 2, 28), false, false, false, false},
    };
    for (const auto& c : cases) {
        const DayMark m = day_mark(s, c.d, t);
        EXPECT_EQ(m.end, c.end) << day_text(c.d);
        EXPECT_EQ(m.inside, c.inside) << day_text(c.d);
        EXPECT_EQ(m.shown_month, c.shown_month) << day_text(c.d);
        EXPECT_EQ(m.today, c.today) << day_text(c.d);
    }
}

TEST(DateRange, RangeTextsInAzerbaijani) {
    const Day t = ymd(2026, 12, 16);  // a Wednesday
    struct Case {
        DaySpan span;
        const char* text;
    };
    auto one = [](Day d) { return DaySpan{d, d}; };
    // A single day carries its weekday, and only today and yesterday get a remark, so the 14th and
    // the 17th have none. In a range, whatever both ends share is written once: "1 – 16 dekabr
    // 2026" shares month and year, "28 noyabr – 16 dekabr 2026" only the year. An open side leaves
    // the dash standing at that side.
    const Case cases[] = {
        {{nullopt, nullopt}, "Bütün tarixlər"},
        {one(ymd(2026, 12, 16)), "16 dekabr 2026, çərşənbə  —  bu gün"},
        {one(ymd(2026, 12, 15)), "15 dekabr 2026, çərşənbə axşamı  —  dünən"},
        {one(ymd(2026, 12, 14)), "14 dekabr 2026, bazar ertəsi"},
        {one(ymd(2026, 12, 9)), "9 dekabr 2026, çərşənbə"},
        {one(ymd(2026, 12, 17)), "17 dekabr 2026, cümə axşamı"},
        {one(ymd(2026, 12, 18)), "18 dekabr 2026, cümə"},
        {one(ymd(2026, 12, 19)), "19 dekabr 2026, şənbə"},
        {one(ymd(2026, 12, 20)), "20 dekabr 2026, bazar"},
        {{ymd(2026, 12, 1), ymd(2026, 12, 16)}, "1 – 16 dekabr 2026"},
        {{ymd(2026, 11, 28), ymd(2026, 12, 16)}, "28 noyabr – 16 dekabr 2026"},
        {{ymd(2025, 12, 28), ymd(2026, 1, 5)}, "28 dekabr 2025 – 5 yanvar 2026"},
        {{ymd(2025, 12, 31), ymd(2026, 1, 1)}, "31 dekabr 2025 – 1 yanvar 2026"},
        {{ymd(2026, 2, 1), ymd(2026, 8, 31)}, "1 fevral – 31 avqust 2026"},
        {{ymd(2026, 6, 1), ymd(2026, 7, 31)}, "1 iyun – 31 iyul 2026"},
        {{ymd(2026, 3, 1), nullopt}, "1 mart 2026 –"},
        {{nullopt, ymd(2026, 3, 31)}, "– 31 mart 2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(range_text(c.span, t), c.text);
    // "Bu ay" on the first of a month is one day, which reads like any single day.
    EXPECT_EQ(range_text(one(ymd(2026, 12, 1)), ymd(2026, 12, 1)),
              "1 dekabr 2026, çərşənbə axşamı  —  bu gün");
    // Yesterday across a year's end.
    EXPECT_EQ(range_text(one(ymd(2025, 12, 31)), ymd(2026, 1, 1)),
              "31 dekabr 2025, çərşənbə  —  dünən");
}

TEST(DateRange, TodayFollowsTheStoreClock) {
    // The two times lie just before and just after a local midnight, so a day taken from another
    // time zone or rounded to the nearest would show.
    set_fake_now(local_time(2024, 2, 29, 23, 59, 30));
    EXPECT_EQ(local_today(), ymd(2024, 2, 29));
    set_fake_now(local_time(2027, 1, 1, 0, 0, 5));
    EXPECT_EQ(local_today(), ymd(2027, 1, 1));
    // The fake time is shared by the whole process; left set, it would leak into the tests that
    // run after this one.
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::app
