/*
 * Turns the cashier's typing into an amount or a reason for refusing it, and works out the round
 * sums offered as quick buttons. A typed text is trimmed, checked for plain decimal form, parsed,
 * limited and rounded, in that order, so the parser only meets text of a known form.
 */
#include "restaurant/front_office/payment_amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant::fo {

namespace {

constexpr int MAX_QUICK = 6;
constexpr double SAME_AMOUNT = 0.001;

// Whether `s` is a plain decimal number: an optional sign, digits with at most one point,
// and at least one digit.
bool plain_decimal(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

}  // namespace

TypedAmount read_typed_amount(const std::string& text) {
    std::string s = trim_ascii(text);
    if (s.empty()) return TypedAmount{0.0, true, ""};
    std::replace(s.begin(), s.end(), ',', '.');
    if (!plain_decimal(s)) return TypedAmount{std::nullopt, false, NOT_A_NUMBER};
    // from_chars takes no "+" and reads the point whatever the process's locale.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
    // Out of range leaves `v` at 0.0, so the error code has to be tested beside the limit.
    const bool huge = ec == std::errc::result_out_of_range || std::fabs(v) > MAX_AMOUNT;
    if (ec != std::errc() && !huge) return TypedAmount{std::nullopt, false, NOT_A_NUMBER};
    try {
        // Infinity is passed in place of the typed number to draw the store's own refusal, which
        // the catch below turns into `error`.
        if (huge) checked_amount(HUGE_VAL);
        return TypedAmount{checked_amount(money(v)), false, ""};
    } catch (const ValidationError& e) {
        return TypedAmount{std::nullopt, false, e.what()};
    }
}

std::vector<std::pair<std::string, double>> quick_amounts(double total) {
    std::vector<std::pair<std::string, double>> out{{"Dəqiq", total}};
    for (const double step : {5.0, 10.0, 20.0, 50.0, 100.0}) {
        // Floor plus one keeps the result above a total that is itself a multiple: 30 gives 35,
        // 40, 40, 50 and 100, and the second 40 is dropped as known.
        const double candidate = (std::floor(total / step) + 1) * step;
        const bool known = std::any_of(out.begin(), out.end(), [&](const auto& q) {
            return std::fabs(q.second - candidate) <= SAME_AMOUNT;
        });
        if (candidate > total && !known) out.emplace_back(short_money(candidate), candidate);
    }
    if (out.size() > MAX_QUICK) out.resize(MAX_QUICK);
    return out;
}

}  // namespace varokan::restaurant::fo
