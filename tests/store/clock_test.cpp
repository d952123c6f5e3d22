/*
 * Tests the conversions between stored texts, typed days, local times, calendar days, day numbers
 * and wall-clock microseconds. The readers differ in strictness: is_iso_datetime takes one form
 * with seconds, read_wall_time and parse_iso_local take several shorter ones, and the display
 * functions hand back text they cannot read. Tables of cases pair good input with near misses, and
 * reverse conversions are checked against each other. set_fake_now is state shared by the whole
 * program, so a test that sets it must clear it before it ends.
 */
#include "store/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "store/errors.h"

namespace varokan {
namespace {

TEST(ClockTest, DateTimesInTheStoresOwnFormOnly) {
    struct Case {
        std::string text;
        bool ok;
    };
    // Accepted texts have the T, two-digit fields, seconds and, if there is a point, one to six
    // digits after it. The day must exist too: 29 February passes for 2024 and fails for 2025.
    const std::vector<Case> cases = {
        {"2025-03-01T12:30:15", true},
        {"2025-03-01T12:30:15.5", true},
        {"2025-03-01T12:30:15.123456", true},
        {"2024-02-29T23:59:59", true},
        {"2025-03-01T12:30:15.1234567", false},  // more than microseconds
        {"2025-03-01T12:30:15.", false},
        {"2025-03-01T12:30:15Z", false},
        {"2025-03-01 12:30:15", false},
        {"2025-03-01", false},
        {"2025-02-29T10:00:00", false},  // no such day
        {"2025-13-01T10:00:00", false},
        {"2025-03-01T24:00:00", false},
        {"2025-03-01T12:60:00", false},
        {"2025-03-01T12:30:60", false},
        {"2025-3-01T12:30:15", false},
        {"20x5-03-01T12:30:15", false},
        {"yesterday", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_iso_datetime(c.text), c.ok) << c.text;
}

TEST(ClockTest, AGivenTimeIsKeptAndNoTimeIsNow) {
    set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
    EXPECT_EQ(time_or_now(nullptr), "2025-03-01T12:30:15");
    EXPECT_EQ(time_or_now(""), "2025-03-01T12:30:15");
    EXPECT_EQ(time_or_now("2024-05-01T10:00:00.123456"), "2024-05-01T10:00:00.123456");
    // A lone space is not taken as no time, and the number 20250301 is refused although its digits
    // look like a day.
    for (const Record& bad :
         {Record("2025-03-01"), Record(" "), Record(20250301), Record::object(), Record(true)}) {
        try {
            time_or_now(bad);
            ADD_FAILURE() << bad.dump();
        } catch (const ValidationError& e) {
            // Finding the text at position 0 means the message begins with it; what follows is
            // left open.
            EXPECT_EQ(std::string(e.what()).rfind("Vaxt düzgün yazılmayıb", 0), 0u) << e.what();
        }
    }
    // Puts the real clock back, or later tests in the same process would still see March 2025.
    set_fake_now(std::nullopt);
}

// A read local time as "YYYY-MM-DD HH:MM:SS.ffffff" (or "YYYY-MM-DD" for a day alone), or
// "none".
std::string wall_shown(const std::optional<WallTime>& t) {
    if (!t) return "none";
    // A day alone is shown without a time, so it cannot pass for a reading of midnight.
    if (!t->has_time) return iso_text(t->day);
    char buf[48];
    // The microseconds are padded to six digits, so 42 shows as .000042 and cannot be confused
    // with .42.
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d.%06d", t->hour, t->minute, t->second,
                  t->micros);
    return iso_text(t->day) + buf;
}

Day civil_day(int y, unsigned m, unsigned d) {
    return Day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(ClockTest, StoredLocalTimesReadInEveryFormTheDataHolds) {
    struct Case {
        std::string text, read;
    };
    // The fraction is read by place: .5 is 500000 microseconds and .000042 is 42. Missing minutes
    // and seconds count as zero, so T09 is nine o'clock.
    const std::vector<Case> cases = {
        {"2025-03-01", "2025-03-01"},
        {"2025-03-01T12:30:15", "2025-03-01 12:30:15.000000"},
        {"2025-03-01 12:30:15", "2025-03-01 12:30:15.000000"},
        {"2025-03-01T12:30:15.5", "2025-03-01 12:30:15.500000"},
        {"2025-03-01T12:30:15.000042", "2025-03-01 12:30:15.000042"},
        {"2025-03-01 12:30", "2025-03-01 12:30:00.000000"},
        {"2025-03-01T09", "2025-03-01 09:00:00.000000"},
        {"2024-02-29T23:59:59", "2024-02-29 23:59:59.000000"},  // leap day
        {"2025-12-31T23:59:59.999999", "2025-12-31 23:59:59.999999"},
        {"2000-02-29", "2000-02-29"},
        // Not a time: the wrong day, fields out of range or of the wrong width, signs and
        // blanks where digits belong, anything after the time, short and empty texts.
        {"2025-02-29", "none"},
        {"1900-02-29", "none"},
        {"2025-04-31", "none"},
        {"2025-13-01", "none"},
        {"2025-00-10", "none"},
        {"0000-01-01", "none"},
        {"2025-3-01", "none"},
        {"+025-03-01", "none"},
        {" 2025-03-01", "none"},
        {"2025-03-01T 1: 2: 3", "none"},
        {"2025-03-01T+1:+2:+3", "none"},
        {"2025-03-01T24:00:00", "none"},
        {"2025-03-01T12:60", "none"},
        {"2025-03-01T12:30:60", "none"},
        {"2025-03-01T12:3", "none"},
        {"2025-03-01X12:30", "none"},
        {"2025-03-01T12:30:15.", "none"},
        {"2025-03-01T12:30:15.1234567", "none"},
        {"2025-03-01T12:30:15Z", "none"},
        {"2025-03-01T", "none"},
        {"2025-03", "none"},
        {"abcdefghij", "none"},
        {"", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wall_shown(read_wall_time(c.text)), c.read) << '"' << c.text << '"';
        // Both readers must accept exactly the same texts.
        EXPECT_EQ(parse_iso_local(c.text).has_value(), c.read != "none") << c.text;
    }
    EXPECT_EQ(parse_iso_local("2025-03-01T12:30:15.25"),
              local_time(2025, 3, 1, 12, 30, 15) + std::chrono::milliseconds(250));
    // A day alone gives local midnight.
    EXPECT_EQ(parse_iso_local("2025-03-01"), local_time(2025, 3, 1));
    EXPECT_EQ(iso_day("2025-03-01T12:30:15"), std::nullopt);  // exactly a day
    EXPECT_EQ(iso_day("2024-02-29"), civil_day(2024, 2, 29));
    // The prefix form looks at the day in front and allows a time after it, which iso_day above
    // refuses.
    EXPECT_EQ(iso_day_prefix("2024-02-29T10:00:00"), civil_day(2024, 2, 29));
}

TEST(ClockTest, DayFirstFormOfStoredTextsNeverCutsGarbage) {
    struct Case {
        std::string text, day, day_and_time;
    };
    // The two forms can differ for one text. With T1x:00 the day is readable but the hour is not,
    // so the day form converts and the form with a time leaves the text whole. A day without a
    // time also stays as it is in the second form.
    const std::vector<Case> cases = {
        {"2026-03-05", "05.03.2026", "2026-03-05"},
        {"2026-03-05T14:07:31.250000", "05.03.2026", "05.03.2026 14:07"},
        {"2026-03-05 04:07", "05.03.2026", "05.03.2026 04:07"},
        {"2024-02-29T00:00:00", "29.02.2024", "29.02.2024 00:00"},
        {"2025-12-31T23:59:59", "31.12.2025", "31.12.2025 23:59"},
        {"0987-01-01", "01.01.0987", "0987-01-01"},
        // What does not begin with a day shows as it is.
        {"2026-02-30T10:00:00", "2026-02-30T10:00:00", "2026-02-30T10:00:00"},
        {"not a date", "not a date", "not a date"},
        {"abcdefghijklmnop", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"2026-03-05T1x:00", "05.03.2026", "2026-03-05T1x:00"},
        {"2026-03", "2026-03", "2026-03"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dmy_text(c.text), c.day) << '"' << c.text << '"';
        EXPECT_EQ(dmy_hm_text(c.text), c.day_and_time) << '"' << c.text << '"';
    }
    // The second argument is shown in place of a text that cannot be read; it is unused when the
    // day is good, as in the next line.
    EXPECT_EQ(dmy_text("2026-03", ""), "");
    EXPECT_EQ(dmy_text("2026-03-05", "—"), "05.03.2026");
    // Here the second argument is what goes between day and time, two spaces in this case.
    EXPECT_EQ(dmy_hm("2026-03-05T14:07", "  "), "05.03.2026  14:07");
    EXPECT_EQ(dmy_hm("2026-03-05"), std::nullopt);
    EXPECT_EQ(dm_hm_text(*read_wall_time("2026-03-05T14:07:31")), "05.03 14:07");
    EXPECT_EQ(dm_hm_text(*read_wall_time("2026-12-31")), "31.12 00:00");
}

TEST(ClockTest, TypedDaysReadInTheDayFirstForm) {
    struct Case {
        std::string text;
        std::optional<Day> day;
    };
    // One-digit days and months and blanks around the text are accepted, but the year needs four
    // digits and the year-first form is refused.
    const std::vector<Case> cases = {
        {"05.03.2026", civil_day(2026, 3, 5)}, {" 5.3.2026 ", civil_day(2026, 3, 5)},
        {"29.02.2024", civil_day(2024, 2, 29)}, {"29.02.2025", std::nullopt},
        {"31.04.2026", std::nullopt},           {"05.03.26", std::nullopt},
        {"05.03.2026x", std::nullopt},          {"2026-03-05", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_day(c.text), c.day) << '"' << c.text << '"';
    EXPECT_EQ(day_text(civil_day(2026, 12, 31)), "31.12.2026");
}

TEST(ClockTest, OneCalendarForMonthEndsLeapYearsAndWeeks) {
    struct Month {
        int y, m, days;
    };
    // Months 13 and 0 have 0 days, which marks them as no month. 1900 is not a leap year although
    // it divides by 4; 2000 is, as it divides by 400.
    for (const Month& c : std::vector<Month>{{2024, 2, 29}, {2025, 2, 28}, {1900, 2, 28},
                                             {2000, 2, 29}, {2025, 1, 31}, {2025, 4, 30},
                                             {2025, 12, 31}, {2025, 13, 0}, {2025, 0, 0}}) {
        EXPECT_EQ(days_in_month(c.y, c.m), c.days) << c.y << "-" << c.m;
        // Without real days there is no month end to build, so the invalid months stop here.
        if (c.days > 0) {
            const Day first = civil_day(c.y, unsigned(c.m), 1);
            EXPECT_EQ(month_end(first), civil_day(c.y, unsigned(c.m), unsigned(c.days)));
            // For December this crosses the year: 31.12.2025 plus one day must be 01.01.2026.
            EXPECT_EQ(add_days(month_end(first), 1), next_month(first));
            EXPECT_EQ(next_month(prev_month(first)), first);
        }
    }
    EXPECT_TRUE(is_leap_year(2024));
    EXPECT_FALSE(is_leap_year(2100));
    EXPECT_TRUE(is_leap_year(2000));

    struct Week {
        Day day;
        int index;
        Day monday;
    };
    // Index 0 is Monday, and the week starts that many days back. Sunday 03.01.2027 has index 6,
    // which leads to 28.12.2026. The first case steps back past 1970, where day numbers are
    // negative.
    for (const Week& c : std::vector<Week>{
             {civil_day(1970, 1, 1), 3, civil_day(1969, 12, 29)},  // a Thursday
             {civil_day(2026, 12, 28), 0, civil_day(2026, 12, 28)},
             {civil_day(2027, 1, 3), 6, civil_day(2026, 12, 28)},  // over the year end
             {civil_day(2024, 3, 1), 4, civil_day(2024, 2, 26)}}) {  // over a leap day
        EXPECT_EQ(weekday_index(c.day), c.index) << iso_text(c.day);
        EXPECT_EQ(week_start(c.day), c.monday) << iso_text(c.day);
    }
    // The charts' short day names, Monday first; nothing outside the week.
    EXPECT_STREQ(weekday_short_name(weekday_index(civil_day(1970, 1, 1))), "C.a");
    EXPECT_STREQ(weekday_short_name(0), "B.e");
    EXPECT_STREQ(weekday_short_name(6), "Baz");
    EXPECT_STREQ(weekday_short_name(7), "");
    EXPECT_STREQ(weekday_short_name(-1), "");
    EXPECT_EQ(add_days(civil_day(2025, 12, 31), 1), civil_day(2026, 1, 1));
    EXPECT_EQ(add_days(civil_day(2024, 3, 1), -1), civil_day(2024, 2, 29));
    EXPECT_EQ(prev_month(civil_day(2026, 1, 1)), civil_day(2025, 12, 1));

    // Day numbers count from 1970-01-01 and the int forms agree with them.
    for (const auto& [y, m, d, n] : std::vector<std::tuple<int, int, int, long>>{
             {1970, 1, 1, 0}, {1969, 12, 31, -1}, {2000, 3, 1, 11017}, {1899, 12, 30, -25569},
             {9999, 12, 31, 2932896}}) {
        EXPECT_EQ(days_from_civil(y, m, d), n);
        EXPECT_EQ(day_number(civil_day(y, unsigned(m), unsigned(d))), n);
        // The number is turned back into a date as well, so both directions are held to the same
        // table, including days before 1970.
        int ry = 0, rm = 0, rd = 0;
        civil_from_days(n, ry, rm, rd);
        EXPECT_EQ(std::tuple(ry, rm, rd), std::tuple(y, m, d)) << n;
        EXPECT_EQ(day_of_number(n), civil_day(y, unsigned(m), unsigned(d)));
    }
    EXPECT_TRUE(valid_date(2024, 2, 29));
    EXPECT_FALSE(valid_date(2025, 2, 29));
    // Year 10000 is out of range; the table above ends on the last valid day.
    EXPECT_FALSE(valid_date(10000, 1, 1));
}

TEST(ClockTest, ShopsDayAndWallClockMicros) {
    // One second before the new year, today must still be 31 December while the next day already
    // starts in 2027.
    set_fake_now(local_time(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(local_today(), civil_day(2026, 12, 31));
    EXPECT_EQ(day_start_iso(add_days(local_today(), 1)), "2027-01-01T00:00:00");
    set_fake_now(std::nullopt);

    // The time before 1970 is -500000 microseconds and must come back as the last half second of
    // 1969, so the split into days has to round down. The fraction is written with six digits, or
    // not at all when it is zero.
    for (const std::string& t : {"2026-03-05T14:07:31", "2026-03-05T14:07:31.000250",
                                 "1969-12-31T23:59:59.500000", "2024-02-29T00:00:00"})
        EXPECT_EQ(iso_of_wall_micros(*wall_micros(t)), t);
    EXPECT_EQ(*wall_micros("1970-01-02"), 86400LL * 1000000);
    // The same clock time on two neighbouring days is exactly 24 hours apart, whichever separator
    // is used and whether or not the seconds are written.
    EXPECT_EQ(*wall_micros("2026-03-05 14:07") - *wall_micros("2026-03-04T14:07:00"),
              86400LL * 1000000);
    EXPECT_EQ(wall_micros("2026-03"), std::nullopt);
}

}  // namespace
}  // namespace varokan
