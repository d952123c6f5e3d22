/*
 * Builds bar patterns as text by looking up digits or symbol values in constant tables and
 * appending the pieces from left to right. For Code 128 a code first becomes a list of symbol
 * values, over which the check value is summed before each value is widened into modules; for
 * EAN-13 each digit goes straight to a seven-module pattern. The preview keeps the outer shape of
 * Code 128 but fills it with digest bits, and takes its width from the same estimate that other
 * callers can ask for. The functions share constant tables and no changing state, so they may be
 * called in any order.
 */
#include "devices/barcode_modules.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "devices/label_jobs.h"
#include "store/digest.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

// The EAN-13 number sets of ISO/IEC 15420: A (odd parity, left half), B (even parity, left
// half) and C (right half), indexed by digit.
constexpr std::array<const char*, 10> EAN_L = {"0001101", "0011001", "0010011", "0111101",
                                               "0100011", "0110001", "0101111", "0111011",
                                               "0110111", "0001011"};
// Each entry is the EAN_R entry of the same digit read backwards: digit 0 is 1110010 there and
// 0100111 here.
constexpr std::array<const char*, 10> EAN_G = {"0100111", "0110011", "0011011", "0100001",
                                               "0011101", "0111001", "0000101", "0010001",
                                               "0001001", "0010111"};
// Each entry is the EAN_L entry of the same digit with 0 and 1 swapped, so a change in one table
// must be matched in the other.
constexpr std::array<const char*, 10> EAN_R = {"1110010", "1100110", "1101100", "1000010",
                                               "1011100", "1001110", "1010000", "1000100",
                                               "1001000", "1110100"};
// The sets of the second to seventh digits, by the leading digit ("L" set A, "G" set B).
constexpr std::array<const char*, 10> EAN_P = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL",
                                               "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG",
                                               "LGLGGL", "LGGLGL"};

// The Code 128 symbol characters of ISO/IEC 15417 as element widths, bar first: values 0
// to 105 of six widths (11 modules), and 106, the stop with its closing bar (13 modules).
constexpr std::array<const char*, 107> C128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// These three are indexes into C128; the start values are also the first term of the check sum.
constexpr int START_B = 104;
constexpr int START_C = 105;
constexpr int STOP = 106;

// The same modules that append_widths makes of C128[104], written out for the preview; together
// with the stop they take 24 modules.
constexpr const char* START_B_MODULES = "11010010000";
constexpr const char* STOP_MODULES = "1100011101011";

bool decimal(char c) { return c >= '0' && c <= '9'; }

// Any even length from two up passes; code128_modules adds its own minimum of four digits.
bool even_digit_string(std::string_view code) {
    return !code.empty() && code.size() % 2 == 0 && std::all_of(code.begin(), code.end(), decimal);
}

// Code set B values: one a character, its code point − 32 held within 0 to 95.
std::vector<int> set_b_values(std::string_view code) {
    std::vector<int> values;
    // The loop has no step of its own because next_code_point moves `at` past the character it
    // reads.
    for (size_t at = 0; at < code.size();) {
        const char32_t cp = next_code_point(code, at);
        // The test against 32 must come before the subtraction: char32_t is unsigned, so a line
        // feed (10 − 32) would wrap to a huge number and end as 95, not 0.
        values.push_back(cp < 32 ? 0 : static_cast<int>(std::min<char32_t>(cp - 32, 95)));
    }
    return values;
}

// Needs a string that even_digit_string accepts, since characters are not checked here. "1234"
// gives the values 12 and 34.
std::vector<int> set_c_values(std::string_view code) {
    std::vector<int> values;
    for (size_t at = 0; at + 1 < code.size(); at += 2)
        values.push_back((code[at] - '0') * 10 + (code[at + 1] - '0'));
    return values;
}

// Widths at even positions are bars, at odd positions spaces: "211214" gives "11010010000".
void append_widths(std::string& out, const char* widths) {
    for (int j = 0; widths[j] != '\0'; ++j) out.append(widths[j] - '0', j % 2 == 0 ? '1' : '0');
}

}  // namespace

std::string ean13_modules(std::string_view code) {
    // The check has to precede the table lookups, where each character less '0' is used as an
    // index. An empty code passes.
    if (!std::all_of(code.begin(), code.end(), decimal))
        throw std::invalid_argument("EAN-13 kodunda rəqəm olmayan işarə var: " + std::string(code));
    std::string out = "101";
    const char* parity = code.empty() ? EAN_P[0] : EAN_P[code[0] - '0'];
    // The leading digit gets no modules of its own and shows only in the choice of sets. With a
    // leading 4 the row is LGLLGG, so a following "00" is drawn as 0001101 from EAN_L, then
    // 0100111 from EAN_G.
    for (size_t k = 1; k <= 6 && k < code.size(); ++k)
        out += (parity[k - 1] == 'L' ? EAN_L : EAN_G)[code[k] - '0'];
    out += "01010";
    for (size_t k = 7; k <= 12 && k < code.size(); ++k) out += EAN_R[code[k] - '0'];
    out += "101";
    return out;
}

std::string code128_modules(std::string_view code) {
    const bool set_c = code.size() >= 4 && even_digit_string(code);
    const int start = set_c ? START_C : START_B;
    const std::vector<int> values = set_c ? set_c_values(code) : set_b_values(code);
    // The start value counts once, then each value times its position from 1. For "1234" in set C:
    // 105 + 1 × 12 + 2 × 34 = 185, and 185 % 103 = 82 is the check value.
    long long check = start;
    for (size_t k = 0; k < values.size(); ++k) check += static_cast<long long>(k + 1) * values[k];
    std::string out;
    out.reserve(11 * (values.size() + 2) + 13);
    append_widths(out, C128[start]);
    // Set C values end at 99, set B values at 95 and the check value at 102, so every index stays
    // inside C128.
    for (int v : values) append_widths(out, C128[v]);
    append_widths(out, C128[check % 103]);
    append_widths(out, C128[STOP]);
    return out;
}

// The fixed 35 modules are the start (11), the check value (11) and the stop (13). "123456" counts
// as three values: 3 × 11 + 35 = 68.
int bar_modules(std::string_view code) {
    if (is_ean13(code)) return 95;
    if (even_digit_string(code)) return static_cast<int>(code.size() / 2) * 11 + 35;
    return static_cast<int>(char_count(std::string(code))) * 11 + 35;
}

std::string hex_bits(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() * 4);
    for (char c : hex) {
        int v = 0;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        for (int bit = 3; bit >= 0; --bit) out += (v >> bit) & 1 ? '1' : '0';
    }
    return out;
}

std::string preview_code_modules(std::string_view code, int repeat) {
    const std::string digest = md5_hex(std::string(code));
    std::string hex;
    for (int k = 0; k < std::max(repeat, 1); ++k) hex += digest;
    const std::string bits = hex_bits(hex);
    // bar_modules answers at least 35, so this difference is at least 11 and cannot wrap when made
    // unsigned. One digest gives 128 bits: a ten-letter code is 145 wide and needs 121 of them,
    // while a longer code may need a higher `repeat`.
    const size_t middle = static_cast<size_t>(bar_modules(code) - 24);
    return START_B_MODULES + bits.substr(0, std::min(middle, bits.size())) + STOP_MODULES;
}

bool barcode_printable(std::string_view code) {
    // A quotation mark too: a TSPL string cannot hold one, and the apostrophe written in
    // its place would scan as another code.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        // Bytes of a multi-byte UTF-8 character fail whether char is signed (below 0x20) or
        // unsigned (above 0x7e), so no decoding is needed.
        return c >= 0x20 && c <= 0x7e && c != '"';
    });
}

}  // namespace varokan::devices
