#include "store/rounding/money_rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varokan {

namespace {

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
    // cut from that text and raised by one when the third decimal is 5 or more. Room for
    // the 309 integer digits of the largest double.
    char buf[352];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    char* first = buf[0] == '-' ? buf + 1 : buf;
    char* point = std::strchr(first, '.');
    char* end = point + 3;
    if (point[3] >= '5') end = bump_digits(first, point + 2);
    *end = '\0';
    return std::strtod(buf, nullptr) + 0.0;  // + 0.0 turns -0.0 into 0.0
}

}  // namespace varokan
