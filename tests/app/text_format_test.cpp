/*
 * Pins down the texts produced by the formatting helpers: quantities, purchase prices, payment
 * labels, ordinals, capitalised words and the day and month names. Most tests walk a table of
 * inputs and expected texts, calling one helper per row and comparing the result exactly, so a
 * changed rounding or suffix rule shows up as a failing row. The tests share no state and can run
 * in any order.
 */
#include "app/kits/text_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "app/main_window.h"

namespace varokan::app {
namespace {

// `in` is a Record so that one table can mix numbers, strings, null and booleans; its dump is
// printed when a row fails.
struct Case {
    Record in;
    const char* out;
};

TEST(TextFormat, QuantitiesInCompactForm) {
    // Below a million, six significant digits are kept and trailing zeros dropped: 123456.7 gives
    // 123457 and 2.50 gives 2.5. Numeric strings go through the same rounding, so " 4 " gives 4.
    const Case cases[] = {
        {3, "3"},
        {2.50, "2.5"},
        {1.591, "1.591"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {123456.7, "123457"},
        {1.23456789, "1.23457"},
        {12.3456789, "12.3457"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "-0"},
        {100, "100"},
        {1000, "1000"},
        {250.0, "250"},
        {"3.50", "3.5"},
        {" 4 ", "4"},
        {"1e3", "1000"},
        {"-.5", "-0.5"},
        // From a million up the whole number is written out, never "1.23457e+06".
        {1234567, "1234567"},
        {-1234567, "-1234567"},
        {999999.5, "1000000"},
        {1e20, "100000000000000000000"},
        // What is not a number comes back as its own text.
        {"", ""},
        {"2,5", "2,5"},
        {"abc", "abc"},
        {"+-1", "+-1"},
        {"0x10", "0x10"},
        {nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt_qty(c.in), c.out) << c.in.dump();
    // A bare double or int is accepted as well as a Record.
    EXPECT_EQ(fmt_qty(1.591), "1.591");
    EXPECT_EQ(fmt_qty(7), "7");
}

TEST(TextFormat, PurchasePricesWithTwoToFourDecimals) {
    // The value is rounded to four decimals, then trailing zeros go until two are left: 3.14159
    // gives 3.1416, while 1.99999 rounds to 2.0000 and ends as 2.00. Empty, null and false count
    // as zero, and negative zero loses its sign, unlike in fmt_qty.
    const Case cases[] = {
        {2.65, "2.65"},
        {2.654, "2.654"},
        {0.1235, "0.1235"},
        {2, "2.00"},
        {10.1, "10.10"},
        {3.14159, "3.1416"},
        {1.99999, "2.00"},
        {1.00004, "1.00"},
        {-1.5, "-1.50"},
        {-2.654, "-2.654"},
        {1234567.891, "1234567.891"},
        {0.00004, "0.00"},
        {0.00005, "0.0001"},
        {1.00005, "1.0001"},  // the stored double lies just above the half
        {2.99995, "3.00"},
        {0.125, "0.125"},
        {-0.0, "0.00"},
        {"2.5", "2.50"},
        {"0", "0.00"},
        {"", "0.00"},
        {nullptr, "0.00"},
        {false, "0.00"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt_cost(c.in), c.out) << c.in.dump();
    EXPECT_EQ(fmt_cost(2.654), "2.654");
}

TEST(TextFormat, PaymentLabels) {
    // The match is exact, case included; a text without a short label comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Kartdan karta", "KA"},
        {"Nəğd", "Nəğd"},
        {"Kart", "Kart"},
        {"kartdan karta", "kartdan karta"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(pay_lbl(in), out) << in;
    EXPECT_EQ(PAY_LABELS().size(), 1u);
}

TEST(TextFormat, OrdinalsByLastDigitThenTens) {
    // A non-zero last digit picks the suffix, so 101 follows 1. If it is zero the tens digit
    // decides, so 110 follows 10; if both are zero, as in 0, 100 and 1000, it is "cü". The sign
    // plays no part.
    const std::pair<long long, const char*> cases[] = {
        {1, "1-ci"},     {2, "2-ci"},     {3, "3-cü"},     {4, "4-cü"},     {5, "5-ci"},
        {6, "6-cı"},     {7, "7-ci"},     {8, "8-ci"},     {9, "9-cu"},     {10, "10-cu"},
        {20, "20-ci"},   {30, "30-cu"},   {40, "40-cı"},   {50, "50-ci"},   {60, "60-cı"},
        {70, "70-ci"},   {80, "80-ci"},   {90, "90-cı"},   {0, "0-cü"},     {11, "11-ci"},
        {101, "101-ci"}, {110, "110-cu"}, {120, "120-ci"}, {100, "100-cü"}, {1000, "1000-cü"},
        {-3, "-3-cü"},   {-40, "-40-cı"},
    };
    for (const auto& [n, out] : cases) EXPECT_EQ(az_ord(n), out) << n;
    // Fractions are cut toward zero, so -2.7 counts as -2 and not -3.
    EXPECT_EQ(az_ord(2.7), "2-ci");
    EXPECT_EQ(az_ord(-2.7), "-2-ci");
    // The smallest long long has no positive counterpart in its type, so a plain negation to find
    // its last digit would overflow.
    EXPECT_EQ(az_ord(std::numeric_limits<long long>::min()), "-9223372036854775808-ci");
    EXPECT_THROW(az_ord(std::nan("")), std::invalid_argument);
    EXPECT_THROW(az_ord(HUGE_VAL), std::invalid_argument);
}

TEST(TextFormat, CapitalsTheAzerbaijaniWay) {
    // Dotted i becomes İ and dotless ı becomes I, which ordinary case mapping would not do for i.
    // Only the first character changes, though it may grow, as ß to SS. The number 0 gives an
    // empty text, but 5 gives "5".
    const Case cases[] = {
        {"iyun", "İyun"},
        {"İyun", "İyun"},
        {"bazar ertəsi", "Bazar ertəsi"},
        {"əla", "Əla"},
        {"ışıq", "Işıq"},
        {"şənbə", "Şənbə"},
        {"çay", "Çay"},
        {"öz", "Öz"},
        {"üzüm", "Üzüm"},
        {"ğ", "Ğ"},
        {"Cümə", "Cümə"},
        {"aBC", "ABC"},
        {"5 dekabr", "5 dekabr"},
        {"яблоко", "Яблоко"},
        {"әлифба", "Әлифба"},
        {"ήλιος", "Ήλιος"},
        {"ß", "SS"},
        {"", ""},
        {nullptr, ""},
        {0, ""},
        {5, "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(az_cap(c.in), c.out) << c.in.dump();
    const std::string broken = "\xC3";  // a cut character stays as it is
    EXPECT_EQ(az_cap(broken), broken);
}

TEST(TextFormat, CalendarNames) {
    const std::vector<std::string> days = {
        "Bazar ertəsi", "Çərşənbə axşamı", "Çərşənbə", "Cümə axşamı", "Cümə", "Şənbə", "Bazar"};
    EXPECT_EQ(AZ_DAYS(), days);
    const std::vector<std::string> months = {"yanvar",   "fevral",  "mart",   "aprel",
                                             "may",      "iyun",    "iyul",   "avqust",
                                             "sentyabr", "oktyabr", "noyabr", "dekabr"};
    EXPECT_EQ(AZ_MONTHS(), months);
    using namespace std::chrono;
    // 7 January 2024 is a Sunday. ISO numbering runs from Monday as 1 to Sunday as 7, so
    // subtracting one gives index 6, the last name in a list that starts on Monday.
    const weekday sunday{sys_days{2024y / January / 7}};
    EXPECT_EQ(AZ_DAYS()[sunday.iso_encoding() - 1], "Bazar");
    EXPECT_EQ(AZ_MONTHS()[12 - 1], "dekabr");
}

}  // namespace
}  // namespace varokan::app
