/*
 * Converts between moments, calendar days and their written forms. Stored texts are read in
 * layers: `number_at` takes fixed-width digits, `iso_day_prefix` builds a checked day from them,
 * `read_wall_time` adds the time of day, and `parse_iso_local`, `wall_micros` and
 * `parse_iso_moment` turn that into a number or a moment. The system's time zone enters through
 * `local_tm` and `local_time`, while the calendar functions work on plain day counts. The one
 * piece of changing shared state is the pinned time, which `now` consults before the real clock.
 */
#include "store/clock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// Held both by `now` and by `set_fake_now`, so that no thread reads the optional while another
// replaces it.
std::mutex fake_mutex;
std::optional<TimePoint> fake_now;

// Flooring rather than truncating puts a moment before 1970 into its own second: half a second
// before the epoch becomes -1, not 0. `localtime_r` fills the caller's struct, so threads share no
// buffer here.
std::tm local_tm(TimePoint t) {
    std::time_t secs =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

}  // namespace

TimePoint now() {
    std::lock_guard<std::mutex> lock(fake_mutex);
    return fake_now ? *fake_now : std::chrono::system_clock::now();
}

void set_fake_now(std::optional<TimePoint> t) {
    std::lock_guard<std::mutex> lock(fake_mutex);
    fake_now = t;
}

// `strftime` returns 0 when the result with its terminator does not fit in the 64 bytes, so an
// overlong format gives an empty text.
std::string format_local(TimePoint t, const char* fmt) {
    std::tm tm = local_tm(t);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}

std::string iso_seconds(TimePoint t) { return format_local(t, "%Y-%m-%dT%H:%M:%S"); }

std::string iso_micro(TimePoint t) {
    // The floor keeps the remainder between 0 and 999999 for moments before 1970 as well, so the
    // fraction never carries a minus sign.
    auto secs = std::chrono::floor<std::chrono::seconds>(t);
    long micros =
        static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(t - secs).count());
    std::string out = iso_seconds(t);
    if (micros != 0) {
        char buf[24];  // room for any long, though micros is below a million
        std::snprintf(buf, sizeof buf, ".%06ld", micros);
        out += buf;
    }
    return out;
}

namespace {

// The number written by `count` ASCII digits of `text` from `at`, or -1 when the text is
// shorter or one is not a digit.
int number_at(std::string_view text, size_t at, size_t count) {
    // The length is checked before the loop so that it cannot index past the end. The -1 lets
    // callers pass the number straight into a range check, which then refuses it.
    if (at + count > text.size()) return -1;
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// Needs at least 19 characters, which `is_iso_datetime` has checked before calling. Lengths 21 to
// 26 are the point plus one to six digits; a bare point makes 20 and is refused.
bool fraction_ok(const std::string& text) {
    if (text.size() == 19) return true;
    return text[19] == '.' && text.size() >= 21 && text.size() <= 26 &&
           number_at(text, 20, text.size() - 20) >= 0;
}

}  // namespace

bool is_iso_datetime(const std::string& text) {
    // The size test must stand first, since the positions after it are indexed unchecked.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const int hour = number_at(text, 11, 2), minute = number_at(text, 14, 2),
              second = number_at(text, 17, 2);
    return valid_date(number_at(text, 0, 4), number_at(text, 5, 2), number_at(text, 8, 2)) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           fraction_ok(text);
}

// A valid time is returned exactly as given, without adding or dropping a fraction. The refusal
// quotes at most 40 characters of the input, so that a long value does not swamp the message.
std::string time_or_now(const Record& given) {
    if (given.is_null() || (given.is_string() && given.get_ref<const std::string&>().empty()))
        return iso_micro(now());
    if (!given.is_string() || !is_iso_datetime(given.get_ref<const std::string&>()))
        throw ValidationError("Vaxt düzgün yazılmayıb (məsələn 2025-03-01T12:30:15): " +
                              cut_chars(text_of(given), 40));
    return given.get<std::string>();
}

std::string iso_date(TimePoint t) { return format_local(t, "%Y-%m-%d"); }

TimePoint local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // `tm` counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value makes `mktime` work out whether daylight saving applies on that date; 0
    // would claim standard time and shift summer times by an hour in zones that have it.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

namespace {

using std::chrono::sys_days;

Day civil(int y, int m, int d) {
    return Day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
               std::chrono::day{static_cast<unsigned>(d)}};
}

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

int year_of(Day d) { return static_cast<int>(d.year()); }
int month_of(Day d) { return static_cast<int>(static_cast<unsigned>(d.month())); }
int mday_of(Day d) { return static_cast<int>(static_cast<unsigned>(d.day())); }

// 86400000000 does not fit in 32 bits, hence the 64-bit arithmetic wherever it is used.
constexpr int64_t MICROS_PER_DAY = 86400LL * 1000000;

}  // namespace

long days_from_civil(int y, int m, int d) { return day_number(civil(y, m, d)); }

void civil_from_days(long z, int& y, int& m, int& d) {
    const Day day = day_of_number(z);
    y = year_of(day);
    m = month_of(day);
    d = mday_of(day);
}

// The upper bound keeps the year within the four digits that the written forms have room for. A -1
// from `number_at` or `read_number` fails here, so callers need no check of their own.
bool valid_date(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

bool is_leap_year(int y) { return std::chrono::year{y}.is_leap(); }

int days_in_month(int y, int m) {
    if (m < 1 || m > 12) return 0;
    const std::chrono::year_month_day_last last{
        std::chrono::year{y}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(m)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

long day_number(Day d) { return static_cast<long>(sys_days{d}.time_since_epoch().count()); }

Day day_of_number(long n) { return Day{sys_days{std::chrono::days{n}}}; }

Day add_days(Day d, long n) { return Day{sys_days{d} + std::chrono::days{n}}; }

// `iso_encoding` counts Monday as 1 to Sunday as 7, so one is taken off to match the order of the
// names below.
int weekday_index(Day d) {
    return static_cast<int>(std::chrono::weekday{sys_days{d}}.iso_encoding()) - 1;
}

const char* weekday_short_name(int index) {
    static const char* const NAMES[] = {"B.e", "Ç.a", "Çər", "C.a", "Cüm", "Şən", "Baz"};
    return index >= 0 && index < 7 ? NAMES[index] : "";
}

// For Thursday 2026-03-05 the index is 3, and three days back is Monday 2026-03-02.
Day week_start(Day d) { return add_days(d, -weekday_index(d)); }

Day month_start(Day d) { return Day{d.year(), d.month(), std::chrono::day{1}}; }

Day month_end(Day d) { return Day{d.year() / d.month() / std::chrono::last}; }

// Stepping back one day from the first lands in the previous month whatever its length: 2026-03-01
// gives 2026-02-28, then 2026-02-01. It also crosses the year from January.
Day prev_month(Day first) { return month_start(add_days(month_start(first), -1)); }

Day next_month(Day first) { return add_days(month_end(first), 1); }

Day local_day(TimePoint t) {
    const std::tm tm = local_tm(t);
    return civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Day local_today() { return local_day(now()); }

std::optional<Day> iso_day_prefix(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int y = number_at(text, 0, 4), m = number_at(text, 5, 2), d = number_at(text, 8, 2);
    if (!valid_date(y, m, d)) return std::nullopt;
    return civil(y, m, d);
}

std::optional<Day> iso_day(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return iso_day_prefix(text);
}

namespace {

// The time of day after the day: " HH" or "THH", optionally ":MM", ":SS" and a fraction.
bool read_time_of_day(std::string_view rest, WallTime& out) {
    // The text may stop after the hour, minute or second, at lengths 3, 6 and 9; a length between
    // them fails the next size check. On failure `out` may be partly filled, so callers drop it.
    if (rest.size() < 3 || (rest[0] != 'T' && rest[0] != ' ')) return false;
    out.hour = number_at(rest, 1, 2);
    if (out.hour < 0 || out.hour > 23) return false;
    out.has_time = true;
    if (rest.size() == 3) return true;
    if (rest.size() < 6 || rest[3] != ':') return false;
    out.minute = number_at(rest, 4, 2);
    if (out.minute < 0 || out.minute > 59) return false;
    if (rest.size() == 6) return true;
    if (rest.size() < 9 || rest[6] != ':') return false;
    out.second = number_at(rest, 7, 2);
    if (out.second < 0 || out.second > 59) return false;
    if (rest.size() == 9) return true;
    const std::string_view fraction = rest.substr(10);
    if (rest[9] != '.' || fraction.empty() || fraction.size() > 6) return false;
    const int digits = number_at(fraction, 0, fraction.size());
    if (digits < 0) return false;
    out.micros = digits;
    // The digits are a decimal fraction, so missing places are filled on the right: ".5" reads as
    // 5 and becomes 500000, ".05" becomes 50000.
    for (size_t i = fraction.size(); i < 6; ++i) out.micros *= 10;
    return true;
}

}  // namespace

std::optional<WallTime> read_wall_time(std::string_view text) {
    const std::optional<Day> day = iso_day_prefix(text);
    if (!day) return std::nullopt;
    // With a day alone the time stays at midnight and `has_time` stays false. Anything after the
    // day must read as a time, so even one trailing space makes the text unreadable.
    WallTime out{*day};
    if (text.size() > 10 && !read_time_of_day(text.substr(10), out)) return std::nullopt;
    return out;
}

std::optional<TimePoint> parse_iso_local(const std::string& text) {
    const std::optional<WallTime> t = read_wall_time(text);
    if (!t) return std::nullopt;
    return local_time(year_of(t->day), month_of(t->day), mday_of(t->day), t->hour, t->minute,
                      t->second) +
           std::chrono::microseconds(t->micros);
}

std::optional<int64_t> wall_micros(std::string_view text) {
    const std::optional<WallTime> t = read_wall_time(text);
    if (!t) return std::nullopt;
    const int64_t seconds = t->hour * 3600 + t->minute * 60 + t->second;
    // No time zone takes part, so each day counts exactly 24 hours: "1970-01-02T00:00:01" gives
    // 86401000000.
    return day_number(t->day) * MICROS_PER_DAY + seconds * 1000000 + t->micros;
}

std::string iso_of_wall_micros(int64_t micros) {
    int64_t day = micros / MICROS_PER_DAY;
    // Division truncates towards zero, so a negative remainder must move the day back by one. For
    // -1 the day becomes -1 and the rest 86399999999, which is written as
    // 1969-12-31T23:59:59.999999.
    if (micros % MICROS_PER_DAY < 0) --day;
    const int64_t of_day = micros - day * MICROS_PER_DAY;
    const int secs = static_cast<int>(of_day / 1000000);
    std::string out = iso_text(day_of_number(static_cast<long>(day))) + "T" + two(secs / 3600) +
                      ":" + two(secs / 60 % 60) + ":" + two(secs % 60);
    if (of_day % 1000000) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%06d", static_cast<int>(of_day % 1000000));
        out += buf;
    }
    return out;
}

std::string iso_text(Day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year_of(d), month_of(d), mday_of(d));
    return buf;
}

std::string day_start_iso(Day d) { return iso_text(d) + "T00:00:00"; }

std::string day_text(Day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", mday_of(d), month_of(d), year_of(d));
    return buf;
}

namespace {

// Reads 1 to `most` ASCII digits at `pos` (exactly `most` when `exact`); -1 when there
// are none or too many. `pos` moves past them.
int read_number(std::string_view s, size_t& pos, size_t most, bool exact) {
    size_t n = 0;
    int v = 0;
    while (pos + n < s.size() && s[pos + n] >= '0' && s[pos + n] <= '9') {
        // Stopping at the first digit too many refuses the number instead of splitting it, and
        // bounds `v` however long the run of digits is.
        if (++n > most) return -1;
        v = v * 10 + (s[pos + n - 1] - '0');
    }
    if (n == 0 || (exact && n != most)) return -1;
    pos += n;
    return v;
}

bool read_point(std::string_view s, size_t& pos) {
    if (pos >= s.size() || s[pos] != '.') return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<Day> parse_day(std::string_view text) {
    const std::string trimmed = trim(std::string(text));
    const std::string_view s = trimmed;
    size_t pos = 0;
    const int d = read_number(s, pos, 2, false);
    if (d < 0 || !read_point(s, pos)) return std::nullopt;
    const int m = read_number(s, pos, 2, false);
    if (m < 0 || !read_point(s, pos)) return std::nullopt;
    const int y = read_number(s, pos, 4, true);
    // A year that failed to read is -1 and is refused by `valid_date`; the position test refuses
    // anything left after the year.
    if (pos != s.size() || !valid_date(y, m, d)) return std::nullopt;
    return civil(y, m, d);
}

std::string dmy_text(std::string_view iso) { return dmy_text(iso, iso); }

std::string dmy_text(std::string_view iso, std::string_view otherwise) {
    const std::optional<Day> day = iso_day_prefix(iso);
    return day ? day_text(*day) : std::string(otherwise);
}

std::optional<std::string> dmy_hm(std::string_view iso, std::string_view gap) {
    const std::optional<Day> day = iso_day_prefix(iso);
    WallTime t{};
    // Only the six characters after the day are handed on, such as "T14:30", so seconds, a
    // fraction or a zone after them are neither checked nor shown.
    if (!day || iso.size() < 16 || !read_time_of_day(iso.substr(10, 6), t)) return std::nullopt;
    return day_text(*day) + std::string(gap) + two(t.hour) + ":" + two(t.minute);
}

std::string dm_hm_text(const WallTime& t) {
    // The first five characters of "05.03.2026" are "05.03", the day and month without the year.
    return day_text(t.day).substr(0, 5) + " " + two(t.hour) + ":" + two(t.minute);
}

std::string dmy_hm_text(std::string_view iso, std::string_view gap) {
    return dmy_hm(iso, gap).value_or(std::string(iso));
}

namespace {

// The zone at the end of `text` in seconds east of UTC, with the length it takes; none when
// the text ends in no zone.
std::optional<std::pair<int, size_t>> zone_suffix(std::string_view text) {
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) return std::pair{0, size_t{1}};
    // The lengths are those of "+04:00", "+0400" and "+04".
    for (size_t len : {size_t{6}, size_t{5}, size_t{3}}) {
        // More than the ten characters of a day must precede the zone. Without this the "-05" that
        // ends "2026-03-05" would be taken for a zone five hours west.
        if (text.size() <= len + 10) continue;
        const std::string_view z = text.substr(text.size() - len);
        if (z[0] != '+' && z[0] != '-') continue;
        std::string digits;
        for (size_t i = 1; i < z.size(); ++i)
            if (!(len == 6 && i == 3)) digits += z[i];
        if (len == 6 && z[3] != ':') continue;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int hours = std::stoi(digits.substr(0, 2));
        const int minutes = digits.size() > 2 ? std::stoi(digits.substr(2, 2)) : 0;
        // With no zone reported, `parse_iso_moment` reads the whole text as local time, and the
        // leftover "+25:00" makes that fail too, so the text is refused.
        if (hours > 23 || minutes > 59) return std::nullopt;
        const int east = (hours * 3600 + minutes * 60) * (z[0] == '-' ? -1 : 1);
        return std::pair{east, len};
    }
    return std::nullopt;
}

}  // namespace

std::optional<TimePoint> parse_iso_moment(std::string_view text) {
    const auto zone = zone_suffix(text);
    if (!zone) return parse_iso_local(std::string(text));
    const std::optional<WallTime> t = read_wall_time(text.substr(0, text.size() - zone->second));
    if (!t) return std::nullopt;
    // The offset is seconds east of UTC, so subtracting it gives UTC: 14:30 with "+04:00" takes
    // off 14400 seconds and becomes 10:30. The system's own zone plays no part on this path.
    const int64_t seconds = int64_t{day_number(t->day)} * 86400 + t->hour * 3600 + t->minute * 60 +
                            t->second - zone->first;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::seconds(seconds) + std::chrono::microseconds(t->micros)));
}

}  // namespace varokan
