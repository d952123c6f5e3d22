#include "devices/barcode_modules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "devices/label_jobs.h"

namespace varokan::devices {
namespace {

TEST(Ean13Modules, KnownSymbolsAndShortCodes) {
    const struct {
        const char* code;
        const char* modules;
    } cases[] = {
        // "101", 0 0 6 3 8 1 in the sets L G L L G G (the row for 4), "01010", 3 3 3 9 3 1, "101".
        {"4006381333931",
         "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100"
         "110101"},
        // A wrong check digit is encoded with the digit it has.
        {"4006381333932",
         "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101101"
         "100101"},
        {"", "10101010101"},
        {"7", "10101010101"},
    };
    for (const auto& c : cases) EXPECT_EQ(ean13_modules(c.code), c.modules) << c.code;
    EXPECT_EQ(ean13_modules("400638133393").size(), 88u);  // five digits in the right half
    EXPECT_EQ(ean13_modules("40063813339317").size(), 95u);
    EXPECT_THROW(ean13_modules("400638133393a"), std::invalid_argument);
}

TEST(Code128Modules, CodeSetsAndCheckValues) {
    const struct {
        const char* code;
        size_t width;
        const char* modules;  // "" when only the width is checked
    } cases[] = {
        {"", 35, "11010010000110011011001100011101011"},  // start B, check 1, stop
        // Set C: 105, 12, 34, check 82, stop.
        {"1234", 57, "110100111001011001110010001011000100100111101100011101011"},
        {"12", 57, ""},              // set C needs four digits: set B
        {"123", 68, ""},             // an odd count: set B
        {"4760001234560", 178, ""},  // 13 digits, odd: set B
        {"476000123456", 101, ""},   // 12 digits: set C
        {"AB-12", 90, ""},
        {"Əli", 68, ""},
        {"\t", 46, ""},
    };
    for (const auto& c : cases) {
        const std::string m = code128_modules(c.code);
        EXPECT_EQ(m.size(), c.width) << c.code;
        if (*c.modules) EXPECT_EQ(m, c.modules) << c.code;
        EXPECT_EQ(m.find_first_not_of("01"), std::string::npos);
        EXPECT_EQ(m.substr(m.size() - 13), "1100011101011") << c.code;
    }
    // "12" in set B: 104, 17, 18, check (104 + 17 + 36) mod 103 = 54, stop.
    EXPECT_EQ(code128_modules("12"),
              "11010010000" "10011100110" "11001110010" "11101011000" "1100011101011");
    // "Əli": 104, 95 (outside ASCII), 76, 73, check (104 + 95 + 152 + 219) mod 103 = 55.
    EXPECT_EQ(code128_modules("Əli").substr(11, 11), "10111101000");  // value 95: 114113
    EXPECT_EQ(code128_modules("\t"), code128_modules(" "));           // below space gives 0
}

TEST(BarModules, PrintedWidthForEachKindOfCode) {
    const struct {
        const char* code;
        int modules;
    } cases[] = {{"4006381333931", 95}, {"4006381333932", 178},  // wrong check digit: Code 128
                 {"476000123456", 101}, {"47600012", 79},       {"4760001", 112},
                 {"47600012345640", 112}, {"ABC", 68},           {"", 35},
                 {"476000123456A", 178}, {"12", 46},             {"Əli", 68}};
    for (const auto& c : cases) EXPECT_EQ(bar_modules(c.code), c.modules) << c.code;
}

TEST(PreviewCodeModules, LookAlikeOfThePrintedWidth) {
    // MD5("ABC") = 902fbdd2b1df0c4f70b4a5d23525e932; 68 − 24 = 44 bits of it.
    EXPECT_EQ(preview_code_modules("ABC", 1),
              "11010010000100100000010111110111101110100101011000111011100011101011");
    const struct {
        const char* code;
        int repeat;
        size_t width;
    } cases[] = {{"ABCDEFGHIJK", 1, 152}, {"ABCDEFGHIJK", 4, 156}, {"476000123456", 1, 101},
                 {"47600012", 1, 79},     {"12", 1, 46},           {"", 1, 35},
                 {"ABC", 0, 68}};
    for (const auto& c : cases)
        EXPECT_EQ(preview_code_modules(c.code, c.repeat).size(), c.width) << c.code;
    EXPECT_EQ(preview_code_modules("x1", 4), preview_code_modules("x1", 4));
    EXPECT_NE(preview_code_modules("x1", 4), preview_code_modules("x2", 4));
}

TEST(HexBits, FourBitsADigit) {
    EXPECT_EQ(hex_bits("0f"), "00001111");
    EXPECT_EQ(hex_bits("a3"), "10100011");
    EXPECT_EQ(hex_bits("9F"), "10011111");
    EXPECT_EQ(hex_bits(""), "");
}

TEST(BarcodePrintable, PrintableAsciiOnly) {
    const struct {
        const char* code;
        bool printable;
    } cases[] = {{"AB-12 ~", true}, {"4760001234564", true}, {"", false},
                 {"Çay1", false},   {"ab\tc", false},        {"x\x7f", false},
                 {"AB\"12", false}};
    for (const auto& c : cases) EXPECT_EQ(barcode_printable(c.code), c.printable) << c.code;
}

}  // namespace
}  // namespace varokan::devices
