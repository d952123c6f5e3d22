// Expiry dates: reading a typed date into the stored YYYY-MM-DD form, and the list of
// products in stock whose date has passed or comes within a few days.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The typed forms, tried in this order.
enum class Order { DayMonthYear, YearMonthDay };
struct DateForm {
    char sep;
    Order order;
    size_t year_digits;
};
constexpr DateForm DATE_FORMS[] = {
    {'.', Order::DayMonthYear, 4}, {'.', Order::DayMonthYear, 2}, {'-', Order::YearMonthDay, 4},
    {'/', Order::DayMonthYear, 4}, {'-', Order::DayMonthYear, 4}, {'/', Order::DayMonthYear, 2},
};

// A run of `min`..`max` ASCII digits making up all of `s`.
std::optional<int> digits(std::string_view s, size_t min, size_t max) {
    if (s.size() < min || s.size() > max) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Two-digit years: 00..68 are 2000..2068, 69..99 are 1969..1999.
int full_year(int yy) { return yy < 69 ? 2000 + yy : 1900 + yy; }

std::optional<Day> match_form(std::string_view text, const DateForm& form) {
    const size_t a = text.find(form.sep);
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = text.find(form.sep, a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const std::string_view parts[] = {text.substr(0, a), text.substr(a + 1, b - a - 1),
                                      text.substr(b + 1)};
    const bool ymd = form.order == Order::YearMonthDay;
    const std::string_view year = parts[ymd ? 0 : 2], day = parts[ymd ? 2 : 0];
    auto y = digits(year, form.year_digits, form.year_digits);
    auto m = digits(parts[1], 1, 2);
    auto d = digits(day, 1, 2);
    if (!y || !m || !d) return std::nullopt;
    const int full = form.year_digits == 2 ? full_year(*y) : *y;
    if (!valid_date(full, *m, *d)) return std::nullopt;
    return day_of_number(days_from_civil(full, *m, *d));
}

// The horizon argument as whole days: a number loses its fraction, a text must be a
// whole number; negative counts as 0.
long horizon_days(const Record& days) {
    double n = 0;
    if (days.is_number() || days.is_boolean()) {
        n = number_of(days);
    } else if (days.is_string()) {
        std::string text = trim(days.get<std::string>());
        size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
        if (!digits(std::string_view(text).substr(start), 1, 9))
            throw ValidationError("Gün sayı tam ədəd olmalıdır");
        n = std::stod(text);
    } else {
        throw ValidationError("Gün sayı tam ədəd olmalıdır");
    }
    if (std::isnan(n)) throw ValidationError("Gün sayı tam ədəd olmalıdır");
    // Beyond the last four-digit year the horizon would stop comparing as text.
    return static_cast<long>(std::clamp(std::trunc(n), 0.0, 4000000.0));
}

}  // namespace

std::string DataStore::parse_expiry(const Record& text) {
    const std::string typed = trim(text_of(text));
    if (typed.empty()) return "";
    for (const DateForm& form : DATE_FORMS)
        if (auto date = match_form(typed, form)) return iso_text(*date);
    throw ValidationError("Son tarixi GG.AA.İİİİ şəklində yazın (məs. 25.12.2026)");
}

Records DataStore::expiring_products(const Record& days) {
    const Day today = local_today();
    const long last_day =
        std::min(day_number(today) + horizon_days(days), days_from_civil(9999, 12, 31));
    const std::string horizon_text = iso_text(day_of_number(last_day));
    Records out;
    for (const Record& p : *products()) {
        const std::string expiry = text_of(member(p, "expiry"));
        if (expiry.empty() || expiry > horizon_text) continue;
        if (number_of(member(p, "stock"), 0) <= 0) continue;
        auto date = iso_day(expiry);
        if (!date) continue;
        Record row = p;
        row["left"] = static_cast<int64_t>(day_number(*date) - day_number(today));
        out.push_back(std::move(row));
    }
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        const std::string ea = text_of(a["expiry"]), eb = text_of(b["expiry"]);
        if (ea != eb) return ea < eb;
        return reading_less(text_of(member(a, "name")), text_of(member(b, "name")));
    });
    return out;
}

}  // namespace varokan
