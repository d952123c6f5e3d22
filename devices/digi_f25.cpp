// DIGI F25 records: packed decimal numbers and the hex of an ASCII name.
#include "devices/digi_f25.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "store/errors.h"
#include "store/scale_items.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

constexpr long long PLU_MAX = 99999;
constexpr long long PRICE_MAX = 99999999;
constexpr long long CODE_MAX = 99999;

// A whole number of a value: an integer as it is, a floating value without its fraction, a
// text read as a decimal number (its fraction dropped). Anything else raises ValidationError.
long long whole_of(const Record& v, const char* what) {
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_float() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < 1e18)
        return static_cast<long long>(v.get<double>());
    if (v.is_string()) {
        const std::string t = trim(v.get<std::string>());
        const bool negative = t.starts_with('-');
        const std::string digits = negative ? t.substr(1) : t;
        if (all_digits(digits) && digits.size() <= 18) return (negative ? -1 : 1) * std::stoll(digits);
    }
    throw ValidationError(std::string(what) + " rəqəm deyil: " + text_of(v));
}

std::string padded(long long n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, n);
    return buf;
}

// The item code: the code's value when it is digits from 1 to 99999, else the PLU.
long long item_code(const Record& code, long long plu) {
    const std::string t = code.is_null() ? std::string() : text_of(code);
    if (!all_digits(t) || t.size() > 18) return plu;
    const long long n = std::stoll(t);
    return n >= 1 && n <= CODE_MAX ? n : plu;
}

// The prefix: digits filled to two, the last two kept; "22" for anything else.
std::string prefix_of(const Record& flag) {
    std::string t = flag.is_null() ? std::string() : text_of(flag);
    if (!all_digits(t)) return "22";
    if (t.size() < 2) t.insert(0, 2 - t.size(), '0');
    return t.substr(t.size() - 2);
}

std::string hex_of_ascii(const std::string& text) {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += DIGITS[c >> 4];
        out += DIGITS[c & 15];
    }
    return out;
}

}  // namespace

std::string ascii_name(const Record& name) {
    const std::string latin = scale_latin(name.is_null() ? std::string() : text_of(name));
    std::string out;
    for (size_t at = 0; at < latin.size();) {
        const char32_t cp = next_code_point(latin, at);
        out += cp >= 32 && cp <= 126 ? static_cast<char>(cp) : ' ';
    }
    const size_t first = out.find_first_not_of(' ');
    out = first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(' ') - first + 1);
    out = out.substr(0, NAME_LEN);
    out.resize(NAME_LEN, ' ');
    return out;
}

std::string f25_record(const Record& plu_in, const Record& name, const Record& price_in, const Record& flag,
                       const Record& code) {
    const long long plu = whole_of(plu_in, "PLU");
    const long long price = whole_of(price_in, "Qiymət");
    const long long item = item_code(code, plu);
    const std::string prefix = prefix_of(flag);
    if (plu < 1 || plu > PLU_MAX) throw ValidationError("PLU " + std::to_string(plu) + ": 1–99999 olmalıdır");
    if (price < 0 || price > PRICE_MAX)
        throw ValidationError("PLU " + std::to_string(plu) + ": qiymət çox böyükdür");
    return padded(plu, 8) + "002F7C000D2004" + padded(price, 8) + "1105" + prefix + padded(item, 5) +
           "00000010000" + "0711" + hex_of_ascii(ascii_name(name)) + "0C00";
}

std::string build_f25(const Records& items) {
    std::string out;
    for (const Record& r : items) {
        const Record& flag = r.contains("flag") ? r["flag"] : Record("22");
        const Record& code = r.contains("code") ? r["code"] : Record();
        out += f25_record(member(r, "plu"), member(r, "name"), member(r, "price_qepik"), flag, code);
    }
    return out;
}

}  // namespace varokan::devices
