#include "store/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varokan {
namespace {

TEST(MoneyTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        Record in;
        double out;
    };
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
        EXPECT_FALSE(std::signbit(money(v))) << v;
    }
    EXPECT_EQ(money(INFINITY), 0.0);
    EXPECT_EQ(money(NAN), 0.0);
    EXPECT_EQ(money(Record("nan")), 0.0);
    EXPECT_EQ(money(1e300), 1e300);
}

TEST(MoneyTest, PyRoundRoundsTheBinaryValueTiesToEven) {
    struct Case {
        double in;
        int places;
        double out;
    };
    const std::vector<Case> cases = {
        {2.675, 2, 2.67},       {1.005, 2, 1.0},    {0.125, 2, 0.12},
        {0.375, 2, 0.38},       {2.5, 0, 2.0},      {3.5, 0, 4.0},
        {1.23456789, 3, 1.235}, {-2.675, 2, -2.67}, {0.3333, 3, 0.333},
    };
    for (const Case& c : cases) EXPECT_EQ(py_round(c.in, c.places), c.out) << c.in;
    EXPECT_TRUE(std::signbit(py_round(-0.001, 2)));
}

}  // namespace
}  // namespace varokan
