#include "store/list_query.h"

#include <algorithm>
#include <cmath>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The value of a decimal digit (of any script that Unicode gives decimal digits in the
// ranges shops meet: ASCII, Arabic-Indic, extended Arabic-Indic, Devanagari, full-width),
// or -1 for any other character.
int digit_value(char32_t c) {
    static constexpr char32_t ZEROS[] = {U'0', 0x0660, 0x06F0, 0x0966, 0x09E6, 0xFF10};
    for (char32_t zero : ZEROS)
        if (c >= zero && c <= zero + 9) return static_cast<int>(c - zero);
    return -1;
}

// The decimal digits of `text` in their order, leading zeros dropped ("" when none).
std::string digits_of(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        const int d = digit_value(c);
        if (d >= 0 && !(out.empty() && d == 0)) out += static_cast<char>('0' + d);
    }
    return out;
}

// Compares two whole numbers written without leading zeros, of any length.
bool less_number(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string plus_one(std::string n) {
    for (size_t i = n.size(); i-- > 0;) {
        if (n[i] != '9') {
            ++n[i];
            return n;
        }
        n[i] = '0';
    }
    return "1" + n;
}

}  // namespace

std::string next_number(const Records& numbers) {
    std::string top = "0";
    for (const Record& no : numbers) {
        const std::string digits = digits_of(text_of(no));
        if (!digits.empty() && less_number(top, digits)) top = digits;
    }
    return top == "0" ? "1" : plus_one(top);
}

std::string contains_pattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

std::string stored_time(const Record& v) {
    std::string text = text_of(v);
    if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
    return text;
}

int64_t list_limit(const Record& limit) {
    const double v = number_of(limit, NAN);
    if (!std::isfinite(v)) throw ValidationError("Sətir sayı rəqəm olmalıdır");
    return std::max<int64_t>(0, static_cast<int64_t>(std::min(v, 1e9)));
}

}  // namespace varokan
