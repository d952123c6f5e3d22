// The order of lists sorted by a name for a person to read: the Azerbaijani alphabet
// (a b c ç d e ə f g ğ h x ı i j k q l m n o ö p r s ş t u ü v y z, with w after v),
// upper and lower case together (I with ı, İ with i), blanks and signs before digits,
// digits before letters, other scripts after the Latin letters, each in its own
// alphabet (Cyrillic а б в г д е ё ж ... я). Texts that differ in case alone are equal:
// a sort keeps them in their order. Built on ICU's collator for Azerbaijani.
//
// Every list sorted for reading goes through these: in memory through `reading_key`,
// `reading_less` or `sort_for_reading`, in SQL through the collation READING_COLLATION
// that a store's connection registers (`ORDER BY name COLLATE reading`).
// Safe to call from several threads at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace varokan {

// The SQL collation name of the reading order.
inline constexpr const char* READING_COLLATION = "reading";

// A byte string whose plain byte order is the reading order of the UTF-8 `text`.
std::string reading_key(const std::string& text);

// Below, equal to or above zero as `a` comes before, with or after `b` in the reading order:
// the sign of comparing their keys, worked out without making the keys (the SQL collation
// calls it for every pair a sort compares).
int reading_compare(const std::string& a, const std::string& b);

// Whether `a` comes before `b` in the reading order.
bool reading_less(const std::string& a, const std::string& b);

// Sorts `items` by the reading order of `text_of(item)`, each key made once; items whose
// texts are equal keep their order.
template <class T, class TextOf>
void sort_for_reading(std::vector<T>& items, TextOf text_of) {
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keyed.emplace_back(reading_key(text_of(items[i])), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const auto& k : keyed) sorted.push_back(std::move(items[k.second]));
    items = std::move(sorted);
}

// Sorts the texts themselves by their reading order.
inline void sort_for_reading(std::vector<std::string>& texts) {
    sort_for_reading(texts, [](const std::string& text) -> const std::string& { return text; });
}

}  // namespace varokan
