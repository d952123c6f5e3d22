/*
 * Reads a number out of a table cell's text and prints numbers back as short text. Reading runs in
 * three steps: the cell is reduced to digits and separators, the separators' positions decide
 * which is the decimal mark, and the normalised text is parsed. A step that cannot accept its
 * input gives an empty result, which ends the reading with no number.
 */
#include "pdf/order_numbers.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <vector>

#include "pdf/text_units.h"

namespace varokan::pdf {

namespace {

constexpr double LARGEST = 1e9;

// Marks and units that may stand beside a number in a cell, folded.
bool is_mark_word(const std::string& w) {
    static const std::vector<std::string> marks = {
        "usd", "eur", "cny", "rmb", "try", "tl", "rub", "azn", "gbp", "aed", "us", "pcs", "pc", "шт", "əd",
        "ədəd", "adet", "ad", "units", "unit", "pairs", "pair", "件", "个", "条", "套", "руб", "manat"};
    return std::find(marks.begin(), marks.end(), w) != marks.end();
}

bool is_symbol(char32_t cp) {
    return cp == U'$' || cp == U'€' || cp == U'¥' || cp == U'￥' || cp == U'£' || cp == U'₺' || cp == U'₽' ||
           cp == U'₼' || cp == U'元';
}

// The digits and separators of the cell, or empty text when something else is in it.
std::string numeric_core(std::string_view cell) {
    std::string core, letters;
    // Checks the letters gathered so far as one whole word, so it must run wherever a run of
    // letters ends: in "US$12" the "$" triggers the check of "us". No letters pending counts as
    // success.
    auto flush_letters = [&]() {
        if (letters.empty()) return true;
        const bool ok = is_mark_word(letters);
        letters.clear();
        return ok;
    };
    for (char32_t cp : utf8_points(cell)) {
        const char32_t f = fold_point(cp);
        if (is_digit(f) || f == U'.' || f == U',') {
            if (!flush_letters()) return {};
            core += static_cast<char>(f);
        } else if (is_letter(f)) {
            append_utf8(letters, f);
        } else if (is_blank(f) || is_symbol(f) || f == U'\'') {
            if (!flush_letters()) return {};
        } else {
            return {};
        }
    }
    // A unit at the end of the cell, as in "120 pcs", has no later character to trigger its check.
    if (!flush_letters()) return {};
    return core;
}

// Drops the group separators and turns the decimal mark into ".".
std::optional<std::string> decimal_text(std::string core) {
    const size_t dot = core.rfind('.'), comma = core.rfind(',');
    char decimal = 0;
    if (dot != std::string::npos && comma != std::string::npos) {
        decimal = dot > comma ? '.' : ',';
    } else if (comma != std::string::npos) {
        // In "1,200" the comma is at index 1 with three digits after it, so it groups; in
        // "1234,567" it is at index 4, too far right for a first group, so it is decimal.
        const bool one = core.find(',') == comma;
        // "0,375" cannot group thousands.
        const bool grouping = !one || (core.size() - comma - 1 == 3 && comma > 0 && comma <= 3 && core[0] != '0');
        decimal = grouping ? 0 : ',';
    } else if (dot != std::string::npos) {
        // A single point is decimal even before three digits: "1.234" stays 1.234, while
        // "1.234.567" becomes 1234567.
        decimal = core.find('.') == dot ? '.' : 0;
    }
    std::string out;
    for (char c : core) {
        if (c == decimal) out += '.';
        else if (c != '.' && c != ',') out += c;
    }
    // "1,234.5.6" would become "1234.5.6", whose second point rules it out.
    if (out.empty() || out == "." || std::count(out.begin(), out.end(), '.') > 1) return std::nullopt;
    return out;
}

}  // namespace

std::optional<double> cell_number(std::string_view cell) {
    std::string core = numeric_core(cell);
    if (std::none_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const auto text = decimal_text(std::move(core));
    if (!text) return std::nullopt;
    // from_chars reads "." whatever locale the program runs in.
    double v = 0;
    const auto [end, err] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (err != std::errc() || end != text->data() + text->size() || !std::isfinite(v) || v > LARGEST)
        return std::nullopt;
    return v;
}

std::string plain_number(double v) {
    // Fixed notation of the largest double takes 309 digits before the point, so 400 characters
    // hold any value.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, res.ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // -0.0001 rounds to "-0.000" and is trimmed to "-0".
    return s == "-0" ? "0" : s;
}

}  // namespace varokan::pdf
