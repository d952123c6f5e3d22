#include "store/clock.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

std::mutex fake_mutex;
std::optional<TimePoint> fake_now;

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

std::string format_local(TimePoint t, const char* fmt) {
    std::tm tm = local_tm(t);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}

std::string iso_seconds(TimePoint t) { return format_local(t, "%Y-%m-%dT%H:%M:%S"); }

std::string iso_micro(TimePoint t) {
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

// The number written by `count` digits of `text` from `at`, or -1 when one is not a digit.
int digits_at(const std::string& text, size_t at, size_t count) {
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

bool fraction_ok(const std::string& text) {
    if (text.size() == 19) return true;
    return text[19] == '.' && text.size() >= 21 && text.size() <= 26 &&
           digits_at(text, 20, text.size() - 20) >= 0;
}

}  // namespace

bool is_iso_datetime(const std::string& text) {
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const int hour = digits_at(text, 11, 2), minute = digits_at(text, 14, 2),
              second = digits_at(text, 17, 2);
    return valid_date(digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2)) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           fraction_ok(text);
}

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
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

long days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civil_from_days(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool valid_date(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int limit = days[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= limit;
}

}  // namespace varokan
