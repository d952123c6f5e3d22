/*
 * Reads a typed number in three steps: ascii_form trims the text and maps it to a small ASCII
 * alphabet, grammar checks its shape and strips the underscores, and c_strtod converts what is
 * left. Each step may refuse the text, which gives none; only an empty text gives the caller's
 * default. The conversion can ignore where strtod stopped because grammar has already accounted
 * for every character.
 */
#include "app/screens/stockdocs/typed_number.h"

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "store/text_fold.h"

namespace varokan::app {

namespace {

// A zero-width space (0x200B) lies outside these ranges, so a text holding one is refused rather
// than trimmed.
bool is_blank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// The zeros of the decimal digit runs of Unicode; each run holds ten digits.
constexpr char32_t DIGIT_ZEROS[] = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,
    0xC66,   0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC,
    0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0};

// The distance from the run's zero is the value: 0x663 is 3 above 0x660, so it gives 3. Anything
// outside the runs gives -1.
int digit_value(char32_t c) {
    for (char32_t zero : DIGIT_ZEROS)
        if (c >= zero && c < zero + 10) return static_cast<int>(c - zero);
    return -1;
}

// The text in ASCII: blanks at both ends gone, digits of any script as 0-9, "," as ".";
// none when a character outside the number's alphabet stands in it.
std::optional<std::string> ascii_form(const std::string& s) {
    std::u32string cps;
    for (std::size_t i = 0; i < s.size();) cps.push_back(next_code_point(s, i));
    // The kept part is [a, b). A text of blanks alone ends with a == b and comes out empty, which
    // later means the default, not an error.
    std::size_t a = 0, b = cps.size();
    while (a < b && is_blank(cps[a])) ++a;
    while (b > a && is_blank(cps[b - 1])) --b;
    std::string out;
    for (std::size_t i = a; i < b; ++i) {
        const char32_t c = cps[i];
        // Blanks are trimmed only at the ends, so "1 000" is refused here. Since a comma becomes a
        // point, "1,5" is 1.5 and "1,000" is 1, while "1,000.5" has two points and fails in
        // grammar.
        if (const int d = digit_value(c); d >= 0)
            out.push_back(static_cast<char>('0' + d));
        else if (c == ',' || c == '.')
            out.push_back('.');
        else if (c == '+' || c == '-' || c == 'e' || c == 'E' || c == '_')
            out.push_back(static_cast<char>(c));
        else
            return std::nullopt;
    }
    return out;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// A run of digits at `i` with single "_" between digits, appended to `out` without them;
// false when the run is empty or an "_" is misplaced.
bool digit_run(const std::string& t, std::size_t& i, std::string& out) {
    const std::size_t start = i;
    while (i < t.size() && (digit(t[i]) || t[i] == '_')) {
        // "1_000" gives "1000"; "1__0" and "1_" are refused. The test of `start` stands first so
        // that t[i - 1] is never read before the run.
        if (t[i] == '_' &&
            (i == start || i + 1 >= t.size() || !digit(t[i - 1]) || !digit(t[i + 1])))
            return false;
        if (t[i] != '_') out.push_back(t[i]);
        ++i;
    }
    return i > start;
}

// The plain decimal text of `t` when it follows the number grammar.
std::optional<std::string> grammar(const std::string& t) {
    // `out` gathers the text without underscores: "-1_0.5e3" becomes "-10.5e3".
    std::string out;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.push_back(t[i++]);
    bool whole = false, fraction = false;
    if (i < t.size() && digit(t[i])) {
        if (!digit_run(t, i, out)) return std::nullopt;
        whole = true;
    }
    if (i < t.size() && t[i] == '.') {
        out.push_back(t[i++]);
        if (i < t.size() && digit(t[i])) {
            if (!digit_run(t, i, out)) return std::nullopt;
            fraction = true;
        }
    }
    // One side of the point is enough: "5." and ".5" pass, while "." or a lone sign does not.
    if (!whole && !fraction) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.push_back(t[i++]);
        if (i >= t.size() || !digit(t[i]) || !digit_run(t, i, out)) return std::nullopt;
    }
    // Leftovers refuse the whole text, such as the second point of "1.2.3".
    if (i != t.size()) return std::nullopt;
    return out;
}

double c_strtod(const std::string& text) {
    // The fixed "C" locale keeps the point as decimal sign; under a process locale with a decimal
    // comma, strtod would stop at the point and lose the fraction. It is made once and kept for
    // the life of the process.
    static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

std::optional<double> _sd_num(const std::string& text, std::optional<double> default_) {
    const std::optional<std::string> ascii = ascii_form(text);
    if (!ascii) return std::nullopt;
    // Tested before grammar, which would refuse an empty text.
    if (ascii->empty()) return default_;
    const std::optional<std::string> plain = grammar(*ascii);
    if (!plain) return std::nullopt;
    const double v = c_strtod(*plain);
    // An exponent can pass the grammar and still overflow: "1e999" becomes infinity and gives
    // none.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Only null or a blank text takes the default. A record that is neither number nor text gives
// none, so the caller can tell it from an empty cell.
std::optional<double> _sd_num(const Record& text, std::optional<double> default_) {
    if (text.is_null()) return default_;
    if (text.is_number()) {
        const double v = text.get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (text.is_string()) return _sd_num(text.get<std::string>(), default_);
    return std::nullopt;
}

}  // namespace varokan::app
