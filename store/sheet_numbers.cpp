#include "store/sheet_numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "store/text_fold.h"

namespace varokan {
namespace {

// Signs of the currency a money cell may carry before or after its digits.
const std::string_view CURRENCY[] = {"\xE2\x82\xBC", "azn", "AZN", "man.", "man"};

bool strip_prefix(std::string& s, std::string_view p) {
    if (s.compare(0, p.size(), p) != 0) return false;
    s.erase(0, p.size());
    return true;
}

bool strip_suffix(std::string& s, std::string_view p) {
    if (s.size() < p.size() || s.compare(s.size() - p.size(), p.size(), p) != 0) return false;
    s.erase(s.size() - p.size());
    return true;
}

// The text without white space of any kind and without a currency sign at either end.
std::string bare_digits(const std::string& text) {
    std::string s;
    for (char ch : collapse_spaces(text))
        if (ch != ' ') s += ch;
    for (std::string_view c : CURRENCY)
        if (strip_suffix(s, c) || strip_prefix(s, c)) break;
    return s;
}

// Digits groups after the thousands separator `sep` all have three digits, and the head
// before the first one has one to three.
bool grouped(std::string_view digits, char sep) {
    size_t at = digits.find(sep);
    if (at == 0 || at > 3) return false;
    while (at != std::string_view::npos) {
        const size_t next = digits.find(sep, at + 1);
        const size_t len = (next == std::string_view::npos ? digits.size() : next) - at - 1;
        if (len != 3) return false;
        at = next;
    }
    return true;
}

// `s` in the plain form from_chars reads ("1234.5"), or "" when its separators do not
// make one of the two styles.
std::string plain_form(std::string s) {
    std::string sign;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-') sign = "-";
        s.erase(0, 1);
    }
    if (s.empty() || s.find_first_not_of("0123456789.,") != std::string::npos) return "";
    const size_t dot = s.rfind('.'), comma = s.rfind(',');
    char decimal = 0, thousands = 0;
    if (dot != std::string::npos && comma != std::string::npos) {
        decimal = dot > comma ? '.' : ',';
        thousands = dot > comma ? ',' : '.';
    } else if (dot != std::string::npos || comma != std::string::npos) {
        const char sep = dot != std::string::npos ? '.' : ',';
        const bool repeated = s.find(sep) != s.rfind(sep);
        (repeated ? thousands : decimal) = sep;
    }
    std::string whole = s, frac;
    if (decimal) {
        const size_t at = s.rfind(decimal);
        whole = s.substr(0, at);
        frac = s.substr(at + 1);
        if (frac.find_first_not_of("0123456789") != std::string::npos) return "";
    }
    if (thousands) {
        if (!grouped(whole, thousands)) return "";
        std::erase(whole, thousands);
    }
    if (whole.empty() && frac.empty()) return "";
    return sign + (whole.empty() ? "0" : whole) + (frac.empty() ? "" : "." + frac);
}

SheetNumber of_double(double v) {
    if (!std::isfinite(v)) return {std::nullopt, true};
    return {v, false};
}

}  // namespace

SheetNumber read_sheet_number(const CellValue& cell) {
    switch (cell.kind) {
        case CellValue::Kind::Empty:
            return {};
        case CellValue::Kind::Integer:
            return of_double(static_cast<double>(cell.integer));
        case CellValue::Kind::Decimal:
            return of_double(cell.number);
        case CellValue::Kind::Text:
            break;
        default:
            return {std::nullopt, true};
    }
    const std::string bare = bare_digits(cell.text);
    if (bare.empty()) return trim(cell.text).empty() ? SheetNumber{} : SheetNumber{std::nullopt, true};
    const std::string plain = plain_form(bare);
    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (plain.empty() || ec != std::errc() || end != plain.data() + plain.size())
        return {std::nullopt, true};
    return of_double(v);
}

}  // namespace varokan
