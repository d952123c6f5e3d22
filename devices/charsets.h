// Text for printers that know no Unicode: the Azerbaijani letters written with Latin ones,
// and the receipt character sets with the code pages behind them.
//
// Threads: any thread; the code pages read on first use are kept in a table guarded by a mutex,
// and an entry never changes once made.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varokan::devices {

// The Azerbaijani letters and the middle dot, with the Latin text each is written as.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 15> TRANSLIT = {{
    {"ə", "e"},
    {"Ə", "E"},
    {"ı", "i"},
    {"İ", "I"},
    {"ö", "o"},
    {"Ö", "O"},
    {"ü", "u"},
    {"Ü", "U"},
    {"ç", "c"},
    {"Ç", "C"},
    {"ş", "s"},
    {"Ş", "S"},
    {"ğ", "g"},
    {"Ğ", "G"},
    {"·", "-"},
}};

// The typographic signs a receipt printed in plain Latin letters writes with ASCII ones: the
// number sign, dashes and minus, quotes, the ellipsis, bullet, times sign, the manat sign and
// the no-break space. Some take more than one character ("№" is "No").
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 20> RECEIPT_SIGNS = {{
    {"№", "No"},
    {"—", "-"},
    {"–", "-"},
    {"‒", "-"},
    {"−", "-"},
    {"‑", "-"},
    {"‘", "'"},
    {"’", "'"},
    {"‚", "'"},
    {"′", "'"},
    {"“", "\""},
    {"”", "\""},
    {"„", "\""},
    {"«", "\""},
    {"»", "\""},
    {"…", "..."},
    {"•", "*"},
    {"×", "x"},
    {"₼", "AZN"},
    {"\u00a0", " "},
}};

// The receipt character sets: the code stored in the settings and its title, in the order
// the settings offer them.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> CHARSETS = {{
    {"ascii", "Latın hərfləri (ə→e, ş→s ...) — bütün printerlərdə"},
    {"cp857", "Türk kod cədvəli (ç ş ğ ı ö ü; ə→e)"},
}};

// The title of the charset `code`; the first (Latin letters, which every printer prints)
// for a code that is not in CHARSETS. The code of a title, "ascii" for an unknown one.
// The titles in table order, as a menu offers them.
std::string charset_title(const std::string& code);
std::string charset_code(const std::string& title);
std::vector<std::string> charset_titles();

// The text with every byte sequence that is no valid UTF-8 replaced by U+FFFD, as text
// drawing needs it (cairo draws nothing more on a context once it was given invalid text).
std::string valid_utf8(std::string_view text);

// The text in ASCII only: each letter of TRANSLIT replaced, every other character outside
// ASCII (and every byte that is no valid UTF-8) dropped; white space stays.
std::string ascii_text(std::string_view text);

// The UTF-8 text as receipt printer bytes in the character set `charset` of CHARSETS:
// "ascii" writes the letters of TRANSLIT in Latin and the signs of RECEIPT_SIGNS in their
// ASCII forms, "cp857" writes "ə"/"Ə" as "e"/"E" and everything else in code page 857. A
// character the set lacks, and a byte that is no valid UTF-8, becomes "?". An unknown set
// counts as "ascii".
std::string encode_receipt(std::string_view text, std::string_view charset);

// The UTF-8 text in the single-byte code page `code_page` (an iconv name such as "CP857"
// or "CP437"), each character the page lacks written as "?". Throws std::invalid_argument
// for a code page this computer cannot convert to.
std::string encode_code_page(std::string_view text, const std::string& code_page);

}  // namespace varokan::devices
