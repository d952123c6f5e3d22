// Local wall-clock time as the store writes it: ISO text with the letter T between
// date and time. Tests can pin "now" so that dates and periods are repeatable.
//
// Threads: any thread; the time a test pins is guarded by a mutex.
#pragma once

#include <chrono>
#include <optional>
#include <string>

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

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long days_from_civil(int y, int m, int d);
void civil_from_days(long z, int& y, int& m, int& d);
bool valid_date(int y, int m, int d);

}  // namespace varokan
