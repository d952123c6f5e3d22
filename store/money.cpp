#include "store/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/errors.h"

namespace varokan {

namespace {

// Room for "%.*f" of the largest double (309 integer digits) with up to 30 decimals.
constexpr int FIXED_BUF = 352;

// Raises the decimal magnitude written in s[first..last] by one unit of its last digit,
// skipping the point; a carry out of the first digit puts a "1" in front (the buffer has
// room for it). Returns the new end of the text.
char* bump_digits(char* first, char* last) {
    for (char* p = last;; --p) {
        if (*p == '.') continue;
        if (*p != '9') {
            ++*p;
            return last + 1;
        }
        *p = '0';
        if (p == first) break;
    }
    std::memmove(first + 1, first, static_cast<size_t>(last + 1 - first));
    *first = '1';
    return last + 2;
}

}  // namespace

double checked_amount(double rounded) {
    if (!std::isfinite(rounded) || std::fabs(rounded) > MAX_AMOUNT)
        throw ValidationError("Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər");
    return rounded;
}

double checked_quantity(double rounded) {
    if (!std::isfinite(rounded) || std::fabs(rounded) > MAX_QUANTITY)
        throw ValidationError("Say düzgün deyil: ən çoxu 1000000000 ola bilər");
    return rounded;
}

double read_amount(const Record& v) {
    const double d = number_of(v, NAN);
    if (!std::isfinite(d)) throw ValidationError("Məbləğ rəqəmlə yazılmalıdır");
    return d;
}

double read_money(const Record& v) { return checked_amount(money(read_amount(v))); }

double round_places(double v, int places) {
    if (!std::isfinite(v)) return v;
    const double scale = std::pow(10.0, places);
    // A decimal of at most 15 significant digits survives the trip through a double, so
    // writing the scaled value with 15 digits drops the binary noise of the arithmetic
    // and gives back the decimal it stands for.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v * scale);
    const double scaled = std::strtod(buf, nullptr);
    return std::round(scaled) / scale;
}

double money(double v) {
    if (!std::isfinite(v)) return 0.0;
    // "%.6f" is the exact binary value correctly rounded to 6 decimals; the cents are then
    // cut from that text and raised by one when the third decimal is 5 or more.
    char buf[FIXED_BUF];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    char* first = buf[0] == '-' ? buf + 1 : buf;
    char* point = std::strchr(first, '.');
    char* end = point + 3;
    if (point[3] >= '5') end = bump_digits(first, point + 2);
    *end = '\0';
    return std::strtod(buf, nullptr) + 0.0;  // + 0.0 turns -0.0 into 0.0
}

double money(const Record& v) {
    if (!v.is_number() && !v.is_string()) return 0.0;
    return money(number_of(v, 0.0));
}

double py_round(double v, int places) {
    if (!std::isfinite(v)) return v;
    char buf[FIXED_BUF];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(places, 0, 30), v);
    return std::strtod(buf, nullptr);
}

}  // namespace varokan
