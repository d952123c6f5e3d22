/*
 * Turns text typed in the cart's dialogs into checked numbers. The quantity, price and count
 * readers share one decimal reader, then round or truncate before testing limits, so the limits
 * apply to the value handed back.
 */
#include "app/screens/pos/cart_input.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// The units sold in fractions, as a lower-cased unit name reads.
bool fraction_unit(const std::string& unit) {
    for (const char* u : {"kq", "kg", "q", "l", "litr", "m", "metr"})
        if (unit == u) return true;
    return false;
}

// Whether `t` is an optional sign, digits and at most one point, with a digit somewhere.
bool plain_decimal(const std::string& t) {
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // "", "-" and "." get here without a digit and are refused.
    return digit;
}

}  // namespace

std::optional<double> read_typed_decimal(const std::string& typed) {
    std::string t = trim(typed);
    for (char& c : t)
        if (c == ',') c = '.';
    // Checked first because strtod alone accepts "1e5" and "inf", and stops silently at the tail
    // of "5 kq".
    if (!plain_decimal(t)) return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    // A long enough run of digits passes the shape check yet overflows to infinity.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool sold_in_fractions(const Record& product) {
    if (!product.is_object()) return false;
    if (truth_of(product.value("weighed", Record(false)))) return true;
    return fraction_unit(pylower(text_of(product.value("unit", Record("")))));
}

TypedValue read_cart_qty(const std::string& typed, bool fractions) {
    const std::optional<double> v = read_typed_decimal(typed);
    if (!v) return {std::nullopt, "Rəqəm yazın"};
    // Rounding comes first, so "1,0004" counts as a whole 1 and "0,0004" as 0.
    const double q = round_places(*v, 3);
    if (q < 0) return {std::nullopt, "Mənfi ola bilməz"};
    if (!fractions && q != std::floor(q)) return {std::nullopt, "Bu mal ədədlə satılır"};
    if (q > MAX_QUANTITY) return {std::nullopt, "Miqdar çox böyükdür"};
    // Negative zero equals 0, so "-0" comes back without its sign.
    return {q == 0 ? 0.0 : q, ""};
}

TypedValue read_cart_price(const std::string& typed) {
    const std::optional<double> v = read_typed_decimal(typed);
    if (!v) return {std::nullopt, "Rəqəm yazın"};
    const double p = money(*v);
    if (p <= 0) return {std::nullopt, "Qiymət 0-dan böyük olmalıdır"};
    if (p > MAX_AMOUNT) return {std::nullopt, "Qiymət çox böyükdür"};
    return {p, ""};
}

std::optional<long long> read_box_count(const std::string& typed) {
    const std::optional<double> v = read_typed_decimal(typed);
    if (!v) return std::nullopt;
    const double n = std::trunc(*v);
    // Tested before the cast, since converting a double outside the range of long long is
    // undefined.
    if (n < 0 || n > MAX_QUANTITY) return std::nullopt;
    return static_cast<long long>(n);
}

std::string price_entry_text(double price) {
    if (!std::isfinite(price)) return "0";
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, price, std::chars_format::fixed);
    std::string t(buf, r.ptr);
    return t == "-0" ? "0" : t;
}

// The 1e-9 absorbs binary error in the subtraction; 2.50 and 2.51 still differ.
bool same_price(double a, double b) { return std::fabs(a - b) <= 0.004 + 1e-9; }

}  // namespace varokan::app
