#include "app/kits/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace varokan::app {

namespace {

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

// Whether a value counts as empty: null, false, zero, "" and empty lists and maps.
bool empty_value(const Record& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return v.empty();
    return false;
}

std::string printf_text(const char* format, double v) {
    char buf[400];  // the widest double in fixed notation has 309 digits
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

std::string fmt_qty(double q) {
    std::string text = printf_text("%g", q);
    // The exponent form of large values ("1.23457e+06") misreads as a count: write out
    // the whole number instead.
    if (text.find("e+") != std::string::npos) return printf_text("%.0f", q);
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

std::string fmt_cost(double v) {
    if (v == 0) v = 0;  // negative zero too
    if (!std::isfinite(v)) return printf_text("%g", v);
    std::string four = printf_text("%.4f", v);
    while (!four.empty() && four.back() == '0') four.pop_back();
    const size_t point = four.find('.');
    if (point != std::string::npos && four.size() - point - 1 > 2) return four;
    return printf_text("%.2f", v);
}

std::string fmt_cost(const Record& v) {
    if (empty_value(v)) return fmt_cost(0.0);
    if (v.is_number()) return fmt_cost(v.get<double>());
    if (v.is_boolean()) return fmt_cost(1.0);
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (auto d = read_number(s)) return fmt_cost(*d);
        return s;
    }
    return v.dump();
}

const std::map<std::string, std::string>& PAY_LABELS() {
    static const std::map<std::string, std::string> labels = {{"Kartdan karta", "KA"}};
    return labels;
}

std::string pay_lbl(const std::string& m) {
    auto hit = PAY_LABELS().find(m);
    return hit == PAY_LABELS().end() ? m : hit->second;
}

std::string az_ord(long long n) {
    static const char* const units[10] = {"", "ci", "ci", "cü", "cü", "ci", "cı", "ci", "ci", "cu"};
    static const char* const tens[10] = {"cü", "cu", "ci", "cu", "cı",
                                         "ci", "cı", "ci", "ci", "cı"};
    // The suffix follows the spoken number, so a negative number takes that of its size.
    const unsigned long long size =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const unsigned d = size % 10;
    const char* suffix = d != 0 ? units[d] : tens[(size / 10) % 10];
    return std::to_string(n) + "-" + suffix;
}

std::string az_ord(double n) {
    if (!std::isfinite(n) || std::fabs(n) >= 9.2e18)
        throw std::invalid_argument("Tam ədəd deyil: " + printf_text("%g", n));
    return az_ord(static_cast<long long>(std::trunc(n)));
}

namespace {

// Simple upper-case mapping of one code point for the Latin, Greek, Cyrillic, Armenian
// and Georgian letters; other characters are their own capitals.
char32_t upper_of(char32_t c) {
    auto pair_even = [&](char32_t lo, char32_t hi) {  // upper at even, lower at odd
        return c >= lo && c <= hi && (c - lo) % 2 == 1;
    };
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c == 0xB5) return 0x39C;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    if (pair_even(0x100, 0x137) || pair_even(0x14A, 0x177) || pair_even(0x1DE, 0x1EF) ||
        pair_even(0x1F8, 0x21F) || pair_even(0x222, 0x233) || pair_even(0x1E00, 0x1E95) ||
        pair_even(0x1EA0, 0x1EFF) || pair_even(0x460, 0x481) || pair_even(0x48A, 0x4BF) ||
        pair_even(0x4D0, 0x52F))
        return c - 1;
    // Upper at odd, lower at even.
    if ((c >= 0x139 && c <= 0x148 && c % 2 == 0) || (c >= 0x179 && c <= 0x17E && c % 2 == 0) ||
        (c >= 0x1CD && c <= 0x1DC && c % 2 == 0) || (c >= 0x4C1 && c <= 0x4CE && c % 2 == 0))
        return c - 1;
    switch (c) {
        case 0x259:
            return 0x18F;  // ə
        case 0x1DD:
            return 0x18E;
        case 0x180:
            return 0x243;
        case 0x1C5:
        case 0x1C6:
            return 0x1C4;
        case 0x1C8:
        case 0x1C9:
            return 0x1C7;
        case 0x1CB:
        case 0x1CC:
            return 0x1CA;
        case 0x1F2:
        case 0x1F3:
            return 0x1F1;
        case 0x3AC:
            return 0x386;
        case 0x3C2:
            return 0x3A3;
        case 0x3CC:
            return 0x38C;
        case 0x3CD:
            return 0x38E;
        case 0x3CE:
            return 0x38F;
        case 0x4CF:
            return 0x4C0;
        default:
            break;
    }
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x561 && c <= 0x586) return c - 48;
    if ((c >= 0x10D0 && c <= 0x10FA) || (c >= 0x10FD && c <= 0x10FF)) return c + 0xBC0;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The first code point of UTF-8 text and its length in bytes; length 0 when the text
// does not begin with a well-formed character.
std::pair<char32_t, size_t> first_char(const std::string& s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return {0, 0};
    const unsigned char lead = b(0);
    size_t len = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    if (len == 0 || s.size() < len) return {0, 0};
    char32_t c = len == 1   ? lead
                 : len == 2 ? (lead & 0x1F)
                 : len == 3 ? (lead & 0x0F)
                            : (lead & 0x07);
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (b(i) & 0x3F);
    }
    return {c, len};
}

}  // namespace

std::string az_cap(const Record& t) {
    if (empty_value(t)) return "";
    const std::string text = text_of(t);
    auto [c, len] = first_char(text);
    if (len == 0) return text;
    std::string out;
    if (c == U'i')
        out = "İ";
    else if (c == 0xDF)
        out = "SS";  // ß has a two-letter capital
    else
        append_utf8(out, upper_of(c));
    return out + text.substr(len);
}

std::string bullet_names(const Texts& names, std::size_t shown) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) out += (i ? "\n• " : "") + names[i];
    return out;
}

}  // namespace varokan::app
