// Percents that staff type: see percents.h.
#include "restaurant/store/percents.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

std::string with_points(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

}  // namespace

std::optional<double> decimal_number(const std::string& raw) {
    const std::string text = trim(raw);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot read, so "12abc" leaves `end` short of the
    // text's end and is refused whole instead of passing as 12. The finiteness test turns away
    // "inf", "nan" and an overflow such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

double checked_percent(const Record& given, double low, double high, const std::string& not_number,
                       const std::string& out_of_range, int digits) {
    const std::optional<double> n = decimal_number(with_points(text_of(given)));
    if (!n) throw ValidationError(not_number);
    const double rounded = py_round(*n, digits);
    // The limits apply to the rounded value: with two digits and a high of 100, 100.004 passes as
    // 100, while 100.006 becomes 100.01 and is refused.
    if (rounded < low || rounded > high) throw ValidationError(out_of_range);
    return rounded;
}

std::string short_form(double v) {
    char buf[32];
    // Negative zero compares equal to 0.0, so it prints without a sign. The two fixed decimals
    // guarantee a point, which stops the zero stripping below: 10 goes "10.00", "10.", "10".
    std::snprintf(buf, sizeof buf, "%.2f", v == 0.0 ? 0.0 : v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace varokan::restaurant
