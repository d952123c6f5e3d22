/*
 * Turns records into checked amounts and amounts into text. `read_money` chains the strict path:
 * `read_amount` refuses what is not a finite number, `money` brings it to a money value, and
 * `checked_amount` applies the limit. `money` on a record is the lenient path, giving 0 instead of
 * throwing. The text functions differ only in the MoneyForm they pass to `money_text`.
 */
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

}  // namespace

// The limit itself passes, and negative amounts are held to the same size.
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

double money(const Record& v) {
    if (!v.is_number() && !v.is_string()) return 0.0;
    return money(number_of(v, 0.0));
}

std::string money_text(double v, const MoneyForm& form) {
    char buf[FIXED_BUF];
    std::snprintf(buf, sizeof buf, "%.2f", money(v));
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    // 12.50 becomes 12.5 and 12.00 becomes 12; the point stops the loop, so 100.00 keeps its whole
    // zeros.
    if (form.trim) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    const size_t point = std::min(s.find('.'), s.size());
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < point; ++i) {
        // Counts digits left before the point: 1234567.50 has 7, so separators go before indexes 1
        // and 4, giving 1,234,567.50.
        if (form.group && i > 0 && (point - i) % 3 == 0) out += form.group;
        out += s[i];
    }
    out += s.substr(point);
    return form.manat ? out + " ₼" : out;
}

std::string fmt_money(double n) { return money_text(n, {.group = ',', .manat = true}); }

std::string fmt_money(const Record& n) { return fmt_money(n.is_number() ? n.get<double>() : number_of(n, 0.0)); }

std::string plain_money(double v) { return money_text(v, {}); }

std::string spaced_money(double v) { return money_text(v, {.group = ' '}); }

std::string short_money(double v) { return money_text(v, {.trim = true}); }

// Rounds the exact binary value through decimal text: 2.675 is stored slightly lower, so two
// places give 2.67. Negative `places` act as 0.
double py_round(double v, int places) {
    if (!std::isfinite(v)) return v;
    char buf[FIXED_BUF];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(places, 0, 30), v);
    return std::strtod(buf, nullptr);
}

}  // namespace varokan
