// UTF-8 text at the level of code points, and the letter-case folding the order reader
// compares header words, keywords and size labels in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varokan::pdf {

// The code points of UTF-8 text; a malformed byte stands for itself as U+FFFD.
std::u32string utf8_points(std::string_view s);
// One code point written as UTF-8.
void append_utf8(std::string& out, char32_t cp);
std::string utf8_of(const std::u32string& points);

// Lower case for the alphabets an order is written in (Latin with the Azerbaijani and
// Turkish letters, Cyrillic, Greek); the dotted and dotless i of Turkish and Azerbaijani
// both fold to plain "i", so "İş", "IŞ" and "iş" compare equal. Other code points stay.
char32_t fold_point(char32_t cp);
std::string fold(std::string_view s);

bool is_digit(char32_t cp);
// A letter of any alphabet (not a digit, blank, punctuation or symbol).
bool is_letter(char32_t cp);
bool is_blank(char32_t cp);

// The words of folded text: runs of letters and digits, everything else separates them.
std::vector<std::string> folded_words(std::string_view s);

}  // namespace varokan::pdf
