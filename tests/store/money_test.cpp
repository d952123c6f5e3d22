/*
 * Pins how amounts are rounded, written, bounded and read. Two roundings are kept apart: `money`
 * takes half cents away from zero on the decimal value and gives 0 for what it cannot read, while
 * `py_round` works on the stored binary value with ties to even. The text writers are held to the
 * amounts `money` gives. Bounds are tested on values already rounded, and `read_money` throws on
 * texts such as "abc" that `money` turns into 0.
 */
#include "store/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store/errors.h"

namespace varokan {
namespace {

TEST(MoneyTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        Record in;
        double out;
    };
    // 2.675 is stored slightly below its decimal spelling, so rounding the binary value would give
    // 2.67. At six decimals 1.0049996 is 1.005000 and goes up to 1.01, while 1.0049994 is 1.004999
    // and falls to 1.0.
    const std::vector<Case> cases = {
        {9.625, 9.63},     {2.675, 2.68},   {1.005, 1.01},     {1.995, 2.0},
        {0.125, 0.13},     {-2.675, -2.68}, {-0.005, -0.01},   {0.999, 1.0},
        {0.35 * 3, 1.05},  {9.995, 10.0},   {-99.995, -100.0}, {1.0049994, 1.0},
        {1.0049996, 1.01}, {12, 12.0},      {"12.345", 12.35}, {" 7.125 ", 7.13},
        {"abc", 0.0},      {nullptr, 0.0},  {"", 0.0},         {Record::array(), 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(money(c.in), c.out) << c.in.dump();
}

TEST(MoneyTest, NeverGivesNegativeZeroOrNonFiniteAmounts) {
    for (double v : {-0.0, -0.001, -0.0049}) {
        EXPECT_EQ(money(v), 0.0) << v;
        // -0.0 compares equal to 0.0, so the check above cannot tell them apart; the sign bit can.
        EXPECT_FALSE(std::signbit(money(v))) << v;
    }
    EXPECT_EQ(money(INFINITY), 0.0);
    EXPECT_EQ(money(NAN), 0.0);
    EXPECT_EQ(money(Record("nan")), 0.0);
    EXPECT_EQ(money(1e300), 1e300);
}

// Every shape of the money text is written from the value `money` records.
TEST(MoneyTest, EveryMoneyTextShapeWritesTheRecordedAmount) {
    struct Case {
        double in;
        const char* plain;
        const char* spaced;
        const char* shortest;
    };
    // `plain` keeps two decimals, `spaced` also groups the digits by threes, `shortest` drops
    // trailing zeros: 12.5 gives 12.50 and 12.5, 1234567 gives 1234567.00 and 1234567.
    const std::vector<Case> cases = {
        {0, "0.00", "0.00", "0"},
        {-0.0, "0.00", "0.00", "0"},
        {-0.001, "0.00", "0.00", "0"},
        {2.675, "2.68", "2.68", "2.68"},
        {1.005, "1.01", "1.01", "1.01"},
        {0.125, "0.13", "0.13", "0.13"},
        {-2.675, "-2.68", "-2.68", "-2.68"},
        {12.5, "12.50", "12.50", "12.5"},
        {0.05, "0.05", "0.05", "0.05"},
        {1e6 + 0.005, "1000000.01", "1 000 000.01", "1000000.01"},
        {-1234.5, "-1234.50", "-1 234.50", "-1234.5"},
        {1234567, "1234567.00", "1 234 567.00", "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(plain_money(c.in), c.plain);
        EXPECT_EQ(spaced_money(c.in), c.spaced);
        EXPECT_EQ(short_money(c.in), c.shortest);
    }
    EXPECT_EQ(money_text(1234.5, {.group = ',', .manat = true, .trim = true}), "1,234.5 ₼");
}

TEST(MoneyTest, PyRoundRoundsTheBinaryValueTiesToEven) {
    struct Case {
        double in;
        int places;
        double out;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12
    // and 0.38. 2.675 is stored below the half and simply rounds down to 2.67.
    const std::vector<Case> cases = {
        {2.675, 2, 2.67},       {1.005, 2, 1.0},    {0.125, 2, 0.12},
        {0.375, 2, 0.38},       {2.5, 0, 2.0},      {3.5, 0, 4.0},
        {1.23456789, 3, 1.235}, {-2.675, 2, -2.67}, {0.3333, 3, 0.333},
    };
    for (const Case& c : cases) EXPECT_EQ(py_round(c.in, c.places), c.out) << c.in;
    // Unlike `money`, `py_round` keeps the sign of a value that rounds to zero.
    EXPECT_TRUE(std::signbit(py_round(-0.001, 2)));
}

// The bounds hold for the value as it is kept: 1e308 is finite, yet rounded to cents it is
// infinite, so only a check after rounding sees it.
TEST(MoneyTest, AmountsAndQuantitiesAreBoundedAfterRounding) {
    const char* const too_big = "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər";
    struct Case {
        double raw;
        bool kept;
    };
    const std::vector<Case> cases = {
        {0, true},           {1e9, true},          {-1e9, true},
        {1e9 + 0.01, false}, {-1e9 - 0.01, false}, {1e308, false},
        {-1e308, false},     {INFINITY, false},    {-INFINITY, false},
        {NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const double rounded = round2(c.raw);
        if (c.kept) {
            EXPECT_EQ(checked_amount(rounded), rounded);
            EXPECT_EQ(checked_quantity(py_round(c.raw, 3)), py_round(c.raw, 3));
            continue;
        }
        try {
            // A try block instead of EXPECT_THROW, because the message is compared too.
            checked_amount(rounded);
            ADD_FAILURE() << "amount kept";
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), too_big);
        }
        EXPECT_THROW(checked_quantity(py_round(c.raw, 3)), ValidationError);
    }
    // Within the bound once rounded to cents, though not as typed.
    EXPECT_EQ(checked_amount(round2(1e9 + 0.004)), 1e9);
    EXPECT_FALSE(std::isfinite(round2(1e308)));  // why the order matters
}

TEST(MoneyTest, ReadingAnAmountTakesNumbersAndTheirTextsOnly) {
    EXPECT_EQ(read_money(" 12.345 "), 12.35);
    EXPECT_EQ(read_money(-3), -3.0);
    for (const Record& bad : {Record("abc"), Record(""), Record(nullptr), Record::object(),
                              Record::array({1}), Record("inf"), Record("nan")})
        EXPECT_THROW(read_money(bad), ValidationError) << bad.dump();
    EXPECT_THROW(read_money(1e308), ValidationError);
    // The lower bound holds for numbers given as text as well.
    EXPECT_THROW(read_money("-1e12"), ValidationError);
}

}  // namespace
}  // namespace varokan
