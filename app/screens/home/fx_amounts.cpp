/*
 * Converts between amounts and their text, and resolves picker text to a currency code. Numbers go
 * out through fmtv and come back through fx_amount, which drops the blanks fmtv puts between
 * thousands. The functions keep no state; fx_item and fx_pick must agree on the dash between code
 * and name.
 */
#include "app/screens/home/fx_amounts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Room for "%.4f" of the largest double (309 integer digits).
constexpr int FIXED_BUF = 352;

const char* const DASH = "\u2014";

// Whether `s` is an optional sign, digits with at most one point (at least one digit) and
// an optional exponent.
bool plain_number(const std::string& s) {
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." alone
    // fails.
    std::size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp = 0;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++exp;
        if (exp == 0) return false;
    }
    // Leftover characters refuse the text; strtod alone would read "12a" as 12.
    return i == s.size();
}

std::string name_of(const std::map<std::string, std::string>& names, const std::string& code) {
    auto it = names.find(code);
    return it == names.end() ? "" : it->second;
}

}  // namespace

std::string fmtv(double v) {
    if (!std::isfinite(v)) return DASH;
    char buf[FIXED_BUF];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    while (s.back() == '0') s.pop_back();
    while (s.back() == '.') s.pop_back();
    // Grouping starts after the sign and counts from the point: "-1234.5" becomes "-1 234.5", and
    // "-123" gets no blank behind its minus.
    const std::size_t start = s[0] == '-' ? 1 : 0;
    const std::size_t point = std::min(s.find('.'), s.size());
    std::string out = s.substr(0, start);
    for (std::size_t i = start; i < point; ++i) {
        if (i > start && (point - i) % 3 == 0) out += ' ';
        out += s[i];
    }
    return out + s.substr(point);
}

std::string fx_card_text(const std::string& code, double amount) {
    if (code == "AZN") return money_text(amount, {.group = ' ', .trim = true});
    return fmtv(amount);
}

std::optional<double> fx_amount(const std::string& text) {
    std::string s;
    // Only a truly empty text becomes "0"; blanks alone leave `s` empty, which plain_number
    // refuses.
    for (char c : text.empty() ? std::string("0") : text) {
        if (c == ' ') continue;
        s += c == ',' ? '.' : c;
    }
    if (!plain_number(s)) return std::nullopt;
    const double v = std::strtod(s.c_str(), nullptr);
    // A well-formed text can still overflow, as "1e999" does.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string fx_item(const std::string& code, const std::string& name) {
    return code + " " + DASH + " " + name;
}

FxPick fx_pick(const std::string& text, const Texts& codes,
               const std::map<std::string, std::string>& names) {
    // Without a dash, find gives npos and the whole text is tried as a code, so "usd" gives USD
    // before any search.
    const std::string code = pyupper(trim(text.substr(0, text.find(DASH))));
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return {code, {}};
    const std::string q = sfold(text);
    // An empty query would be found in every code, so it stops here.
    if (q.empty()) return {};
    Texts matches;
    for (const std::string& c : codes)
        if (sfold(c).find(q) != std::string::npos ||
            sfold(name_of(names, c)).find(q) != std::string::npos)
            matches.push_back(c);
    if (matches.size() == 1) return {matches[0], {}};
    return {std::nullopt, matches};
}

}  // namespace varokan::app
