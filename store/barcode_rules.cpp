// The barcode and PLU rules of the product card.
#include "store/barcode_rules.h"

#include <algorithm>
#include <random>

#include "store/errors.h"
#include "store/product_codes.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

bool digits_only(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// `s` left-filled with zeros to `width` characters, then cut to its last `width`.
std::string fit_digits(const std::string& s, int width) {
    // A prefix and code length that fill the twelve digits leave `make_weight_barcode` a value
    // width of zero or less, which gives no digits here.
    if (width <= 0) return "";
    std::string out = s;
    if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), '0');
    // With width 5, "42" becomes "00042" and "1234567" becomes "34567".
    return out.substr(out.size() - width);
}

std::string id_of(const Record& p) { return text_of(member(p, "id")); }

}  // namespace

// Pads but never cuts: with a length of 5, "7" gives "00007" and "1234567" stays whole. Null or
// text without a digit gives "", and a `code_len` of zero or less takes the current scale format's
// length.
std::string clean_plu(const Record& raw, int code_len) {
    if (raw.is_null()) return "";
    // Adding 0.0 turns a negative zero into plain zero.
    std::string s = trim(text_of(raw.is_number_float() ? Record(raw.get<double>() + 0.0) : raw));
    // A whole number read as "123.0" must lose its ending first, or the digit filter below would
    // make it "1230".
    if (s.size() > 2 && s.ends_with(".0") && digits_only(s.substr(0, s.size() - 2))) s.resize(s.size() - 2);
    std::string digits;
    for (unsigned char c : s)
        if (c >= '0' && c <= '9') digits += static_cast<char>(c);
    if (digits.empty()) return "";
    const int len = code_len > 0 ? code_len : current_scale_format().code_len;
    if (static_cast<int>(digits.size()) < len) digits.insert(0, len - digits.size(), '0');
    return digits;
}

// Digits weigh 1 and 3 in turn from the left, which is right for twelve digits; the length is not
// checked here. "200000000000" sums to 2 and gives '8'.
char ean13_check_digit(const std::string& d12) {
    int sum = 0;
    for (std::size_t i = 0; i < d12.size(); ++i) {
        if (d12[i] < '0' || d12[i] > '9') throw ValidationError("Barkodda rəqəm olmayan işarə var: " + d12);
        sum += (d12[i] - '0') * (i % 2 ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool is_valid_ean13(const std::string& code) {
    // Length and digits are tested first, so the check digit call cannot throw.
    return code.size() == 13 && digits_only(code) && ean13_check_digit(code.substr(0, 12)) == code[12];
}

std::string generate_internal_barcode(const std::set<std::string>& existing) {
    // One generator per thread, so concurrent calls share no state.
    static thread_local std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    for (;;) {
        std::string code = "20";
        for (int i = 0; i < 10; ++i) code += static_cast<char>('0' + digit(gen));
        code += ean13_check_digit(code);
        // The code is not added to `existing`; a caller making several must insert each one.
        if (!existing.count(code)) return code;
    }
}

std::string make_weight_barcode(const Record& plu, long long value) {
    const ScaleFormat f = current_scale_format();
    const std::string prefix = f.first_prefix();
    // A two-digit prefix and a code length of 5 leave 5 digits for the value, so 1250 is written
    // "01250".
    const int value_len = 12 - static_cast<int>(prefix.size()) - f.code_len;
    const std::string body = prefix + fit_digits(plu_key(plu), f.code_len) +
                             fit_digits(std::to_string(std::max(0LL, value)), value_len);
    return body + ean13_check_digit(body);
}

std::string scale_code_of(const Record& p) {
    const std::string barcode = strip_code(text_of(member(p, "barcode")));
    if (truth_of(member(p, "weighed")) && is_scale_code(barcode)) return barcode;
    return text_of(member(p, "plu"));
}

std::optional<Record> plu_conflict(const Records& products, const Record& plu, const std::string& exclude_id) {
    const std::string key = plu_key(plu);
    if (key.empty()) return std::nullopt;
    for (const Record& p : products) {
        const Record& own = member(p, "plu");
        // Skipping `exclude_id` keeps a product from clashing with itself.
        if (own.is_null() || trim(text_of(own)).empty() || id_of(p) == exclude_id) continue;
        if (plu_key(own) == key) return p;
    }
    return std::nullopt;
}

std::optional<Record> barcode_owner(const Records& products, const std::string& code,
                                    const std::string& exclude_id) {
    const std::string c = strip_code(code);
    // An empty code would otherwise match a product whose barcode is empty text.
    if (c.empty()) return std::nullopt;
    for (const Record& p : products) {
        if (id_of(p) == exclude_id) continue;
        const Texts alts = alt_codes(p);
        if (text_of(member(p, "barcode")) == c || text_of(member(p, "box_barcode")) == c ||
            std::find(alts.begin(), alts.end(), c) != alts.end())
            return p;
    }
    return std::nullopt;
}

std::string next_free_plu(const Texts& plus) {
    std::set<long long> taken;
    for (const std::string& p : plus) {
        const std::string key = plu_key(p);
        // Under 18 digits always fits `long long`, so `stoll` cannot throw.
        if (digits_only(key) && key.size() < 18) taken.insert(std::stoll(key));
    }
    // The lowest gap wins: 1, 2 and 4 taken gives 3.
    long long n = 1;
    while (taken.count(n)) ++n;
    // The width grows with the number, so `fit_digits` never cuts it.
    return fit_digits(std::to_string(n), std::max(current_scale_format().code_len, static_cast<int>(std::to_string(n).size())));
}

}  // namespace varokan
