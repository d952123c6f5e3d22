/*
 * Decides whether a word is a clothing size and puts a list of sizes in order. Recognition
 * capitalises the word, splits it at a joint if it has one, and tests each half alone. Sorting
 * does not capitalise, so its labels should already have passed through size_key, or "xl" lands
 * among the unranked ones.
 */
#include "pdf/size_labels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace varokan::pdf {

namespace {

// The position is the rank: XXL (6) and 2XL (7) stay two separate labels that sort side by side.
constexpr std::array<std::string_view, 15> LETTER_SIZES = {
    "XXS", "XS", "S", "M", "L", "XL", "XXL", "2XL", "XXXL", "3XL", "4XL", "5XL", "6XL", "7XL", "8XL"};

int letter_rank(std::string_view key) {
    auto it = std::find(LETTER_SIZES.begin(), LETTER_SIZES.end(), key);
    return it == LETTER_SIZES.end() ? -1 : static_cast<int>(it - LETTER_SIZES.begin());
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One size without a joint: a letter size, 1-3 digits, or digits with an age or height unit.
bool is_single_size(std::string_view key) {
    if (letter_rank(key) >= 0) return true;
    if (all_digits(key)) return key.size() <= 3;
    // A unit that fits the ending but leaves no plain number does not end the search; the next one
    // is tried. "18M" fails on "CM" and "Y", then passes with "M" and 18.
    for (std::string_view unit : {"CM", "Y", "M", "YRS", "MTH"}) {
        if (key.size() > unit.size() && key.ends_with(unit)) {
            const std::string_view n = key.substr(0, key.size() - unit.size());
            if (all_digits(n) && n.size() <= 3) return true;
        }
    }
    return false;
}

}  // namespace

std::string size_key(std::string_view word) {
    std::string key(word);
    // Changes ASCII letters only, so the bytes of other UTF-8 characters stay intact whatever the
    // locale.
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return key;
}

bool is_size_label(std::string_view word) {
    const std::string key = size_key(word);
    if (key.empty() || key.size() > 12) return false;
    // Only the first joint splits. "3-4Y" gives "3" and "4Y", both sizes; "3-4-5" leaves "4-5",
    // which is no single size, and "-4" leaves an empty half, so both are refused.
    const size_t joint = key.find_first_of("/-");
    if (joint == std::string::npos) return is_single_size(key);
    const std::string_view k = key;
    return is_single_size(k.substr(0, joint)) && is_single_size(k.substr(joint + 1));
}

// For example 104, M, 98, 3-4Y, S, M comes out as S, M, 98, 104, 3-4Y.
std::vector<std::string> sorted_sizes(const std::vector<std::string>& labels) {
    std::vector<std::string> letters, numbers, others;
    for (const std::string& l : labels) {
        if (std::find(letters.begin(), letters.end(), l) != letters.end() ||
            std::find(numbers.begin(), numbers.end(), l) != numbers.end() ||
            std::find(others.begin(), others.end(), l) != others.end())
            continue;
        if (letter_rank(l) >= 0)
            letters.push_back(l);
        else if (all_digits(l))
            numbers.push_back(l);
        else
            others.push_back(l);
    }
    // Duplicates are already gone and each letter size has its own rank, so no ties arise and a
    // plain sort will do.
    std::sort(letters.begin(), letters.end(),
              [](const std::string& a, const std::string& b) { return letter_rank(a) < letter_rank(b); });
    // Digits only, by value: a string compare would put 104 before 98. Equal values with
    // leading zeros keep their first-seen order.
    std::stable_sort(numbers.begin(), numbers.end(), [](const std::string& a, const std::string& b) {
        return std::strtoull(a.c_str(), nullptr, 10) < std::strtoull(b.c_str(), nullptr, 10);
    });
    std::vector<std::string> out = std::move(letters);
    out.insert(out.end(), numbers.begin(), numbers.end());
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

}  // namespace varokan::pdf
