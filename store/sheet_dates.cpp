/*
 * Sorts number formats into plain, date and elapsed ones, by id or by scanning the format code,
 * and converts between serial day counts and calendar text. A caller first finds the kind of a
 * format, then passes the number with that kind to serial_cell, which builds a duration, a time or
 * a date-time cell. iso_serial goes the other way, from ISO text to a serial. Both directions
 * share the same day 0 and the same one-day shift for early 1900 dates, so a change to one has to
 * be matched in the other. No state is kept between calls.
 */
#include "store/sheet_dates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "store/clock.h"

namespace varokan {

namespace {

constexpr int64_t kDaySeconds = 86400;

// Day 0 of the serial count in days from 1970-01-01.
int64_t epoch_days(bool date1904) {
    // 1899-12-30 makes serials from 61 on come out right despite the extra leap day: 61 days after
    // it is 1900-03-01.
    return date1904 ? days_from_civil(1904, 1, 1) : days_from_civil(1899, 12, 30);
}

// Serials below 60 of the 1900 system count from 1899-12-31, since that system holds a
// 29 February 1900 that never was.
constexpr double kFictitiousLeapDay = 60;

std::string clock_text(int64_t seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buf;
}

// Expects 0 <= serial < 1. Rounding can still reach 86400 seconds, which would read "24:00:00", so
// the text stops at "23:59:59"; `number` keeps the serial as given.
CellValue time_cell(double serial) {
    CellValue v;
    v.kind = CellValue::Kind::Time;
    v.number = serial;
    v.text = clock_text(std::min<int64_t>(std::llround(serial * kDaySeconds), kDaySeconds - 1));
    return v;
}

CellValue date_time_cell(double serial, bool date1904) {
    const int64_t last_day = days_from_civil(9999, 12, 31) - epoch_days(date1904);
    CellValue v;
    // Written as a negated range so that NaN, which fails every comparison, also ends up as
    // "#VALUE!".
    if (!(serial >= 0 && serial < static_cast<double>(last_day + 1))) {
        v.kind = CellValue::Kind::Text;
        v.text = "#VALUE!";
        return v;
    }
    // Rounds the whole serial to seconds before splitting it, so that a carry reaches the date:
    // 1.9999999 becomes 172800 seconds, that is day 2 at 00:00:00, not day 1 at "24:00:00".
    int64_t total = std::llround(serial * kDaySeconds);
    // The same rounding could step past 9999-12-31, so it is held at that day's last second.
    if (total >= (last_day + 1) * kDaySeconds) total = (last_day + 1) * kDaySeconds - 1;
    int64_t day = total / kDaySeconds;
    // Serial 1 becomes day 2 after 1899-12-30, which is 1900-01-01. Serial 59 gives 1900-02-28,
    // and so does 60, the day that never was.
    if (!date1904 && serial < kFictitiousLeapDay) day += 1;
    int y = 0, m = 0, d = 0;
    civil_from_days(static_cast<long>(epoch_days(date1904) + day), y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT", y, m, d);
    v.kind = CellValue::Kind::DateTime;
    v.number = serial;
    v.text = buf + clock_text(total % kDaySeconds);
    return v;
}

// Reads `count` digits at `at` into `out`; false when they are not all digits.
bool digits(std::string_view s, size_t at, size_t count, int& out) {
    // Checked before any character is read, so callers may ask for digits beyond the end of a
    // short text.
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "HH:MM[:SS[.fff]]" at the start of `s` as seconds of the day; nothing otherwise.
std::optional<double> clock_seconds(std::string_view s) {
    int h = 0, m = 0, sec = 0;
    // The size test has to come before s[2] is read, because the first digits call only proves two
    // characters.
    if (!digits(s, 0, 2, h) || s.size() < 5 || s[2] != ':' || !digits(s, 3, 2, m)) return {};
    double frac = 0;
    size_t end = 5;
    if (s.size() > 5 && s[5] == ':') {
        if (!digits(s, 6, 2, sec)) return {};
        end = 8;
        // The fraction may have any number of digits, each weighing a tenth of the one before:
        // ".25" adds 0.2 and 0.05.
        if (end < s.size() && s[end] == '.') {
            double scale = 0.1;
            for (++end; end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])); ++end) {
                frac += (s[end] - '0') * scale;
                scale /= 10;
            }
        }
    }
    // A zone designator after the time is left aside: the cell shows the local time.
    if (end < s.size() && s[end] != 'Z' && s[end] != '+' && s[end] != '-') return {};
    // "24:00" and a leap second "23:59:60" are refused, so the result stays below 86400.
    if (h > 23 || m > 59 || sec > 59) return {};
    return h * 3600.0 + m * 60.0 + sec + frac;
}

}  // namespace

NumberFormatKind builtin_format_kind(int id) {
    // Has to come before the ranges below, since 45 to 47 would make 46 a plain date format.
    if (id == 46) return NumberFormatKind::Elapsed;
    const bool date = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
                      (id >= 50 && id <= 58);
    return date ? NumberFormatKind::Date : NumberFormatKind::Plain;
}

NumberFormatKind format_code_kind(std::string_view code) {
    bool date = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Only the first section decides; later ones, such as that for negative numbers, are not
        // looked at.
        if (c == ';') break;
        if (c == '"') {
            size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These signs take the next character as a literal, a width or a fill, so the "d" of
            // "_d" is no day code.
            ++i;
        } else if (c == '[') {
            size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            std::string_view inside = code.substr(i + 1, close - i - 1);
            const char first = static_cast<char>(
                std::tolower(static_cast<unsigned char>(inside.empty() ? ' ' : inside[0])));
            // The bracket must repeat one letter throughout: "[hh]" is elapsed time, while
            // "[Magenta]" starts with "m" but is a colour.
            bool elapsed = first == 'h' || first == 'm' || first == 's';
            for (char k : inside)
                elapsed = elapsed && std::tolower(static_cast<unsigned char>(k)) == first;
            if (elapsed) return NumberFormatKind::Elapsed;
            i = close;
        } else {
            const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The scan goes on after a date letter, because a later "[h]" still makes the format
            // elapsed.
            if (k == 'd' || k == 'm' || k == 'y' || k == 'h' || k == 's') date = true;
        }
    }
    return date ? NumberFormatKind::Date : NumberFormatKind::Plain;
}

// Any kind but Elapsed is treated as a date, so a caller must keep numbers of plain formats away
// from here.
CellValue serial_cell(double serial, NumberFormatKind kind, bool date1904) {
    if (kind == NumberFormatKind::Elapsed) {
        CellValue v;
        v.kind = CellValue::Kind::Duration;
        v.number = serial;
        return v;
    }
    if (serial >= 0 && serial < 1) return time_cell(serial);
    return date_time_cell(serial, date1904);
}

std::optional<double> iso_serial(std::string_view iso, bool date1904) {
    int y = 0, m = 0, d = 0;
    // The length is tested before iso[4] and iso[7] are read; the order of these conditions
    // matters.
    const bool has_date = digits(iso, 0, 4, y) && iso.size() >= 10 && iso[4] == '-' &&
                          digits(iso, 5, 2, m) && iso[7] == '-' && digits(iso, 8, 2, d);
    if (!has_date) {
        auto secs = clock_seconds(iso);
        if (!secs) return {};
        // A time alone becomes a fraction of a day: "06:00" gives 0.25.
        return *secs / kDaySeconds;
    }
    if (!valid_date(y, m, d)) return {};
    const int64_t days = days_from_civil(y, m, d);
    double serial = static_cast<double>(days - epoch_days(date1904));
    // Undoes the shift of date_time_cell: 1900-02-28 lies 60 days after day 0 and becomes 59,
    // while 1900-03-01 stays 61. Dates before day 0 give negative serials.
    if (!date1904 && serial < kFictitiousLeapDay + 1) serial -= 1;
    if (iso.size() == 10) return serial;
    if (iso[10] != 'T' && iso[10] != ' ') return {};
    // A separator must be followed by a full clock: "2024-01-01T06:00" gives 45292.25, but
    // "2024-01-01T" gives nothing.
    auto secs = clock_seconds(iso.substr(11));
    if (!secs) return {};
    return serial + *secs / kDaySeconds;
}

}  // namespace varokan
