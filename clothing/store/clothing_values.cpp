// The small readers the clothing operations share: variant names, lists given as text or as
// lists, money amounts, decimal numbers, and the order of sizes.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <tuple>

#include "clothing/store/geyim_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

const char* const NAME_JOINT = " · ";

// Digits from `at` on; gives how many.
size_t digits_at(const std::string& s, size_t at) {
    // The cast matters: isdigit is undefined for negative values, which the bytes of UTF-8 letters
    // can be where char is signed.
    size_t n = 0;
    while (at + n < s.size() && std::isdigit(static_cast<unsigned char>(s[at + n]))) ++n;
    return n;
}

}  // namespace

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again. `from` must not be empty, as an empty text matches at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string variant_name(const std::string& name, const std::string& color,
                         const std::string& size) {
    std::string out = trim(name);
    if (!color.empty()) out += NAME_JOINT + trim(color);
    if (!size.empty() && size != GY_ONE) out += NAME_JOINT + trim(size);
    return out;
}

// The text "S; M,,S" gives S and M. A value that is neither text nor a list gives an empty list.
Texts _split_list(const Record& v) {
    Texts items;
    if (v.is_string()) {
        std::string text = v.get<std::string>();
        replace_all(text, ";", ",");
        size_t from = 0;
        for (size_t at; (at = text.find(',', from)) != std::string::npos; from = at + 1)
            items.push_back(text.substr(from, at - from));
        // The piece after the last separator, or the whole text when there is none.
        items.push_back(text.substr(from));
    } else if (v.is_array()) {
        for (const Record& item : v) items.push_back(text_of(item));
    }
    Texts out;
    for (const std::string& item : items) {
        const std::string t = trim(item);
        if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

std::string field_text(const Record& data, const char* key) { return text_of(member(data, key)); }

bool field_given(const Record& v) {
    return !v.is_null() && !(v.is_string() && v.get_ref<const std::string&>().empty());
}

// Checks the whole form by hand before converting, because strtod alone would also take
// hexadecimal, "inf", "nan" or just the leading part of "12abc". "5." and ".5" pass; "." and "1e"
// do not.
bool read_decimal(const std::string& text, double& out) {
    const std::string s = trim(text);
    size_t at = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const size_t whole = digits_at(s, at);
    at += whole;
    size_t fraction = 0;
    // Steps past the point first, then past the digits counted after it.
    if (at < s.size() && s[at] == '.') fraction = digits_at(s, ++at), at += fraction;
    if (whole + fraction == 0) return false;
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        size_t exp = at + 1;
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
        const size_t n = digits_at(s, exp);
        if (n == 0) return false;
        at = exp + n;
    }
    if (at != s.size()) return false;
    out = std::strtod(s.c_str(), nullptr);
    // A well-formed number can still overflow: "1e999" becomes infinite and is refused, though
    // `out` has been written by then.
    return std::isfinite(out);
}

double _money(const Record& v, const std::string& what) {
    // Null turns into a text that is no number and is therefore refused, while an empty text skips
    // the check below and counts as 0.
    std::string text = v.is_null() ? "?" : text_of(v);
    // "12,5" reads as 12.5, but "1,234.5" becomes "1.234.5" and is refused, so thousands
    // separators are not accepted.
    replace_all(text, ",", ".");
    text = trim(text);
    double value = 0;
    if (!text.empty() && !read_decimal(text, value))
        throw ValidationError(what + " rəqəmlə yazılmalıdır");
    value = money(value);
    if (value < 0) throw ValidationError(what + " mənfi ola bilməz");
    return value;
}

bool SizeKey::operator<(const SizeKey& o) const {
    return std::tie(group, number, text) < std::tie(o.group, o.number, o.text);
}

SizeOrder::SizeOrder(const Texts& order) {
    // A size repeated in the order keeps its first position.
    for (size_t i = 0; i < order.size(); ++i) position_.emplace(order[i], static_cast<int>(i));
}

// With the order S, M, L, the size M gets group 0 and number 1, "38,5" gets group 1 and number
// 38.5, and an unlisted word gets group 2 and is compared as text.
SizeKey SizeOrder::operator()(const std::string& size) const {
    if (auto it = position_.find(size); it != position_.end()) return {0, double(it->second), ""};
    std::string dotted = size;
    replace_all(dotted, ",", ".");
    double number = 0;
    if (read_decimal(dotted, number)) return {1, number, ""};
    return {2, 0, size};
}

Texts SizeOrder::sorted(Texts sizes) const {
    std::vector<std::pair<SizeKey, std::string>> keyed;
    keyed.reserve(sizes.size());
    // The key is computed before the text is moved into the pair.
    for (std::string& s : sizes) keyed.emplace_back((*this)(s), std::move(s));
    // Different spellings can share a key, such as "38" and "38.0" outside the grid's own sizes;
    // they keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Texts out;
    out.reserve(keyed.size());
    for (auto& [key, s] : keyed) out.push_back(std::move(s));
    return out;
}

}  // namespace varokan::clothing
