// The reading order: each character becomes a weight of three bytes, so that comparing
// the keys byte by byte compares the texts letter by letter in the Azerbaijani alphabet.
#include "store/reading_order.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace varokan {
namespace {

// The lower-case letters in alphabet order; w, not an Azerbaijani letter, stands after v.
constexpr UChar32 ALPHABET[] = {
    'a', 'b', 'c', 0xE7 /* ç */, 'd', 'e', 0x259 /* ə */, 'f', 'g', 0x11F /* ğ */, 'h', 'x',
    0x131 /* ı */, 'i', 'j', 'k', 'q', 'l', 'm', 'n', 'o', 0xF6 /* ö */, 'p', 'r', 's',
    0x15F /* ş */, 't', 'u', 0xFC /* ü */, 'v', 'w', 'y', 'z'};

// Weight ranges: a run of blanks, signs, digits, the alphabet, other letters.
constexpr uint32_t BLANK = 1;
constexpr uint32_t SIGNS = 0x000100;
constexpr uint32_t DIGITS = 0x200000;
constexpr uint32_t LETTERS = 0x300000;
constexpr uint32_t OTHER_LETTERS = 0x400000;

// The place of the lower-case letter `c` in ALPHABET, or -1.
int alphabet_place(UChar32 c) {
    for (size_t i = 0; i < std::size(ALPHABET); ++i)
        if (ALPHABET[i] == c) return static_cast<int>(i);
    return -1;
}

// Lower case the Azerbaijani way: I is the capital of ı, İ that of i.
UChar32 az_lower(UChar32 c) {
    if (c == 'I') return 0x131;
    if (c == 0x130) return 'i';
    return u_tolower(c);
}

void put_weight(std::string& key, uint32_t w) {
    key.push_back(static_cast<char>((w >> 16) & 0xFF));
    key.push_back(static_cast<char>((w >> 8) & 0xFF));
    key.push_back(static_cast<char>(w & 0xFF));
}

// The weight of the code point `c` (not a blank, not a combining mark).
uint32_t weight_of(UChar32 c) {
    const UChar32 low = az_lower(c);
    if (const int place = alphabet_place(low); place >= 0) return LETTERS + static_cast<uint32_t>(place);
    if (u_isdigit(c)) return DIGITS + static_cast<uint32_t>(u_charDigitValue(c));
    if (u_isalpha(c)) return OTHER_LETTERS + static_cast<uint32_t>(low);
    return SIGNS + static_cast<uint32_t>(c);
}

bool ignorable(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR;
}

}  // namespace

std::string reading_key(const std::string& text) {
    std::string key;
    key.reserve(text.size() * 3);
    bool blank = false;  // a run of blanks waits for the next character
    const char* s = text.data();
    const int32_t n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) c = 0xFFFD;
        if (u_isUWhiteSpace(c)) {
            blank = true;
            continue;
        }
        if (ignorable(c)) continue;
        if (blank && !key.empty()) put_weight(key, BLANK);
        blank = false;
        put_weight(key, weight_of(c));
    }
    return key;
}

bool reading_less(const std::string& a, const std::string& b) { return reading_key(a) < reading_key(b); }

}  // namespace varokan
