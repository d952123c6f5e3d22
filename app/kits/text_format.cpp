/*
 * Turns stored values into display strings, with no state besides tables built once. Functions
 * taking a Record first sort out its kind: empty values are settled up front by one shared test,
 * and the rest is passed on as a number or as text. Numeric overloads narrow to a single worker,
 * so rounding and suffix rules each live in one place.
 */
#include "app/kits/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unicode/utf8.h>

#include "store/payment_methods.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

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

std::string fmt_cost(double v) {
    // Trailing zeros of the four-decimal form decide the width: 2.654 becomes "2.6540", then
    // "2.654", and is returned; 2.5 shrinks to "2.5", has fewer than three decimals and is printed
    // again as "2.50".
    if (v == 0) v = 0;  // negative zero too
    if (!std::isfinite(v)) return printf_text("%g", v);
    std::string four = printf_text("%.4f", v);
    while (!four.empty() && four.back() == '0') four.pop_back();
    const size_t point = four.find('.');
    if (point != std::string::npos && four.size() - point - 1 > 2) return four;
    return printf_text("%.2f", v);
}

std::string fmt_cost(const Record& v) {
    // False ends here, so the boolean branch below sees only true and gives "1.00".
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
    static const std::map<std::string, std::string> labels = [] {
        std::map<std::string, std::string> shorter;
        // Holds only methods whose label differs from the stored text; a lookup that misses means
        // the name is shown as it is.
        for (PaymentMethod m : ALL_PAYMENT_METHODS)
            if (payment_method_label(m) != payment_method_text(m))
                shorter.emplace(payment_method_text(m), payment_method_label(m));
        return shorter;
    }();
    return labels;
}

std::string pay_lbl(const std::string& m) { return shown_payment_method(m); }

std::string az_ord(long long n) {
    static const char* const units[10] = {"", "ci", "ci", "cü", "cü", "ci", "cı", "ci", "ci", "cu"};
    static const char* const tens[10] = {"cü", "cu", "ci", "cu", "cı",
                                         "ci", "cı", "ci", "ci", "cı"};
    // The suffix follows the spoken number, so a negative number takes that of its size.
    const unsigned long long size =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    // The last nonzero digit rule: 23 takes units[3], "cü"; 40 ends in 0 and takes tens[4], "cı";
    // 100 takes tens[0], "cü". The size is negated as unsigned because the lowest long long has no
    // positive counterpart.
    const unsigned d = size % 10;
    const char* suffix = d != 0 ? units[d] : tens[(size / 10) % 10];
    return std::to_string(n) + "-" + suffix;
}

std::string az_ord(double n) {
    // The bound lies just under the long long limit, beyond which the cast would be undefined.
    if (!std::isfinite(n) || std::fabs(n) >= 9.2e18)
        throw std::invalid_argument("Tam ədəd deyil: " + printf_text("%g", n));
    return az_ord(static_cast<long long>(std::trunc(n)));
}

std::string az_cap(const Record& t) {
    if (empty_value(t)) return "";
    const std::string text = text_of(t);
    int32_t len = 0;
    UChar32 c;
    // Moves len past one whole code point, so the two bytes of "ə" stay together. Malformed UTF-8
    // sets c negative and the text is returned unchanged.
    U8_NEXT(text.data(), len, static_cast<int32_t>(text.size()), c);
    if (c < 0) return text;
    return az_upper(text.substr(0, static_cast<size_t>(len))) + text.substr(static_cast<size_t>(len));
}

std::string bullet_names(const Texts& names, std::size_t shown) {
    std::string out;
    // Names past `shown` are dropped without a mark.
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) out += (i ? "\n• " : "") + names[i];
    return out;
}

std::string first_word(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
}

}  // namespace varokan::app
