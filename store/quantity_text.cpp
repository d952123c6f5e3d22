// Quantities in their compact written form and decimal numbers read from text.
#include "store/quantity_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace varokan {
namespace {

std::string qty_printf(const char* format, double v) {
    char buf[400];  // the widest double in fixed notation has 309 digits
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

// A decimal number as text: blanks around it, an optional sign, digits with an
// optional point and exponent, or inf / infinity / nan in any letter case.
std::optional<double> read_number(const std::string& s) {
    const char* blanks = " \t\n\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    const size_t last = s.find_last_not_of(blanks);
    const char* p = s.data() + first;
    const char* end = s.data() + last + 1;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-') return std::nullopt;
    for (const char* c = p; c != end; ++c)
        if (*c == '(') return std::nullopt;  // "nan(...)" is no number here
    double value = 0;
    auto [stop, err] = std::from_chars(p, end, value, std::chars_format::general);
    if (stop != end) return std::nullopt;
    if (err == std::errc::result_out_of_range) {
        // Too large is infinite, too small is zero, as a decimal reader rounds them.
        const std::string body(p, end);
        const size_t e = body.find_first_of("eE");
        const bool huge = e != std::string::npos && body.find('-', e) == std::string::npos;
        value = huge ? HUGE_VAL : 0.0;
    } else if (err != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string fmt_qty(double q) {
    std::string text = qty_printf("%g", q);
    // The exponent form of large values ("1.23457e+06") misreads as a count: write out
    // the whole number instead.
    if (text.find("e+") != std::string::npos) return qty_printf("%.0f", q);
    return text;
}

std::string fmt_qty(const Record& q) {
    if (q.is_number()) return fmt_qty(q.get<double>());
    if (q.is_boolean()) return fmt_qty(q.get<bool>() ? 1.0 : 0.0);
    if (q.is_string()) {
        const std::string& s = q.get_ref<const std::string&>();
        if (auto v = read_number(s)) return fmt_qty(*v);
        return s;
    }
    if (q.is_null()) return "";
    return q.dump();
}

}  // namespace varokan
