// Local wall-clock time as the store writes it: ISO text with the letter T between
// date and time. Tests can pin "now" so that dates and periods are repeatable.
// The one home of dates and times: reading and writing the stored ISO texts, the shop's
// day, the "dd.mm.yyyy" form people read and type, and the calendar (<chrono>'s
// proleptic Gregorian days).
//
// Threads: any thread; the time a test pins is guarded by a mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/record.h"

namespace varokan {

using TimePoint = std::chrono::system_clock::time_point;

// The present moment (or the pinned one in tests).
TimePoint now();

// Pins "now" for tests; nullopt returns to the real clock.
void set_fake_now(std::optional<TimePoint> t);

// "YYYY-MM-DDTHH:MM:SS" in local time.
std::string iso_seconds(TimePoint t);
// As `iso_seconds`, followed by ".ffffff" when the fraction of a second is not zero.
std::string iso_micro(TimePoint t);
// Is `text` a date-time in the store's own form: "YYYY-MM-DDTHH:MM:SS", a real calendar
// day and time of day, optionally followed by "." and one to six digits of the second?
bool is_iso_datetime(const std::string& text);
// The time a caller gives for a new record, or now (`iso_micro`) when it gives none (null
// or empty text). A given time must be in the store's own form, since periods, shifts and
// reports compare stored times as text; anything else is refused with a ValidationError.
std::string time_or_now(const Record& given);

// "YYYY-MM-DD" of the local date.
std::string iso_date(TimePoint t);
// strftime-style formatting in local time.
std::string format_local(TimePoint t, const char* fmt);

// Local time point of a civil date and time.
TimePoint local_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Days since 1970-01-01 of a civil date, and back: `day_number` and `day_of_number` of the
// calendar below for callers that hold year, month and day apart.
long days_from_civil(int y, int m, int d);
void civil_from_days(long z, int& y, int& m, int& d);
// A real calendar day of the years 1 to 9999.
bool valid_date(int y, int m, int d);

// ---- The calendar
using Day = std::chrono::year_month_day;

bool is_leap_year(int y);
// 28 to 31; 0 when `m` is no month.
int days_in_month(int y, int m);
// Days since 1970-01-01, and back.
long day_number(Day d);
Day day_of_number(long n);
// Day arithmetic; `n` may be negative.
Day add_days(Day d, long n);
// 0 for Monday ... 6 for Sunday.
int weekday_index(Day d);
// The short Azerbaijani name of week day `index` (0 Monday: "B.e" ... 6 Sunday: "Baz"), as
// the dashboard's charts label their days; "" for an index outside 0..6.
const char* weekday_short_name(int index);
// The Monday on or before the day.
Day week_start(Day d);
Day month_start(Day d);
Day month_end(Day d);
// The first day of the month before / after the month that starts on `first`.
Day prev_month(Day first);
Day next_month(Day first);

// ---- The shop's day: the local date of a moment, and of now (tests pin it).
Day local_day(TimePoint t);
Day local_today();

// ---- Reading stored texts. Digits are ASCII digits only, the day must exist.
// Exactly "YYYY-MM-DD"; none for anything else.
std::optional<Day> iso_day(std::string_view text);
// The day a text begins with, "YYYY-MM-DD" followed by anything (a time); none when it
// does not begin with a day.
std::optional<Day> iso_day_prefix(std::string_view text);

// A local date and time read from text.
struct WallTime {
    Day day;
    int hour = 0, minute = 0, second = 0;
    int micros = 0;
    bool has_time = false;  // the text held a time of day, not the day alone
};
// The local times the store, its users and older data write: "YYYY-MM-DD", then
// optionally "T" or a space and "HH", "HH:MM" or "HH:MM:SS", the seconds optionally
// followed by "." and one to six digits. None for anything else, nothing after them
// included.
std::optional<WallTime> read_wall_time(std::string_view text);
// The moment of a local time in a form `read_wall_time` reads; nullopt when it does not
// read as one.
std::optional<TimePoint> parse_iso_local(const std::string& text);
// Local times reckoned as wall-clock microseconds from 1970-01-01T00:00:00 of the same
// calendar, so that "days before" moves the date and keeps the time of day; none when
// the text does not read. And back, as "YYYY-MM-DDTHH:MM:SS", ".ffffff" added when the
// fraction is not zero.
std::optional<int64_t> wall_micros(std::string_view text);
std::string iso_of_wall_micros(int64_t micros);

// ---- Writing
// "YYYY-MM-DD" of the day; 00:00 of the day, "YYYY-MM-DDT00:00:00", as the store
// compares times.
std::string iso_text(Day d);
std::string day_start_iso(Day d);

// ---- The "dd.mm.yyyy" form
// The day as "dd.mm.yyyy" (two-digit day and month).
std::string day_text(Day d);
// Reads a typed day: blanks at both ends are ignored, then day, month and year separated
// by points, day and month of one or two digits, a year of exactly four digits and
// nothing after it; the day must exist in that month and year. None for anything else.
std::optional<Day> parse_day(std::string_view text);
// "dd.mm.yyyy" of a stored text that begins with a day ("2026-03-05T14:30:00" gives
// "05.03.2026"); a text that does not gives itself, or `otherwise` when that is given.
std::string dmy_text(std::string_view iso);
std::string dmy_text(std::string_view iso, std::string_view otherwise);
// "dd.mm.yyyy HH:MM" of a stored time that begins "YYYY-MM-DD HH:MM" (T or a space
// between, anything after); `gap` stands between day and time. None for a text that does
// not begin so (a day alone included); the `_text` form gives such a text itself.
std::optional<std::string> dmy_hm(std::string_view iso, std::string_view gap = " ");
std::string dmy_hm_text(std::string_view iso, std::string_view gap = " ");
// The short form of lists within a year, "dd.mm HH:MM".
std::string dm_hm_text(const WallTime& t);

// ---- Moments sent by other devices
// A moment in ISO 8601: a local time as `read_wall_time` reads it, optionally followed by a
// zone, "Z" or "+HH:MM" / "-HH:MM" (also "+HHMM" and "+HH"); a time with a zone is that
// moment, one without is local time. None for anything else.
std::optional<TimePoint> parse_iso_moment(std::string_view text);

}  // namespace varokan
