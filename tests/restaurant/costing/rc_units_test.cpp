// Line units without a window: the unit a line may use, the toggle between an ingredient's
// base and small unit, the yield read from its entry's text, and the wrong-unit doubts.
#include <gtest/gtest.h>

#include <optional>

#include "restaurant/screens/costing/rc_rows.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "tests/restaurant/costing/rc_table_lines.h"

namespace varokan::restaurant {
namespace {

// A line costing 1 manat per ingredient unit.
RcLine units_line(const std::string& name, const std::string& ing_unit, const std::string& unit, double gross,
                  std::optional<double> net = std::nullopt) {
    // The quantities are in the ingredient's unit, whatever the line's own unit: 0.15 for a kq
    // ingredient on a q line means 0.15 kq and shows as 150.
    return test_line(name, ing_unit, unit, 1, gross, net);
}

TEST(RcUnits, AllowedUnit) {
    struct Case {
        Record ing_unit, unit;
        const char* result;
    };
    // The ingredient's unit is matched despite case and outer spaces ("KQ " still allows q), but
    // the line's unit must match exactly, so "Q" falls back to kq. A null or empty ingredient unit
    // gives an empty result whatever the line holds.
    const Case cases[] = {
        {"kq", "q", "q"},       {"kq", "kq", "kq"},     {"kq", "ml", "kq"},   {"kq", "Q", "kq"},
        {"kq", nullptr, "kq"},  {"KQ ", "q", "q"},      {"l", "ml", "ml"},    {"l", "q", "l"},
        {"ədəd", "q", "ədəd"},  {"ədəd", "ədəd", "ədəd"}, {"porsiya", "", "porsiya"},
        {"", "q", ""},          {nullptr, "kq", ""},    {nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RsCostingScreen::_rc_valid_unit(c.ing_unit, c.unit), c.result) << c.ing_unit << " " << c.unit;
}

TEST(RcUnits, ToggleKeepsTheShownNumbersAndRescalesTheKeptOnes) {
    RcLine ln = units_line("Un", "kq", "kq", 150, 120);
    const std::string before = rc_row(ln, "").values[1] + " " + rc_row(ln, "").values[2];
    // The toggle corrects a wrongly chosen unit, it does not convert. The 150 on show stays and
    // only its meaning moves from kq to q, so the kept gross becomes 150 / 1000 = 0.15 kq, and the
    // net 120 becomes 0.12.
    ASSERT_TRUE(rc_toggle(ln));
    EXPECT_EQ(ln.unit, "q");
    EXPECT_DOUBLE_EQ(ln.gross, 0.15);
    EXPECT_DOUBLE_EQ(*ln.net, 0.12);
    EXPECT_EQ(rc_row(ln, "").values[1] + " " + rc_row(ln, "").values[2], before);
    // Going back multiplies by 1000, so two toggles must restore the line.
    ASSERT_TRUE(rc_toggle(ln));
    EXPECT_EQ(ln.unit, "kq");
    EXPECT_DOUBLE_EQ(ln.gross, 150);
    EXPECT_DOUBLE_EQ(*ln.net, 120);

    RcLine milk = units_line("Süd", "l", "l", 0.5);
    ASSERT_TRUE(rc_toggle(milk));
    EXPECT_EQ(milk.unit, "ml");
    EXPECT_DOUBLE_EQ(milk.gross, 0.0005);
    EXPECT_FALSE(milk.net.has_value());  // none stays none
    ASSERT_TRUE(rc_toggle(milk));
    EXPECT_EQ(milk.unit, "l");
    EXPECT_DOUBLE_EQ(milk.gross, 0.5);
}

TEST(RcUnits, AUnitOutsideThePairGoesToTheSmallUnit) {
    // A unit that is not the small one is scaled as if it were the base unit: the shown 2 becomes
    // 2 q, kept as 0.002 kq.
    RcLine ln = units_line("Un", "kq", "Q", 2);
    ASSERT_TRUE(rc_toggle(ln));
    EXPECT_EQ(ln.unit, "q");
    EXPECT_DOUBLE_EQ(ln.gross, 0.002);
}

TEST(RcUnits, SingleUnitIngredientsDoNotToggle) {
    for (const char* unit : {"ədəd", "paket", "porsiya", ""}) {
        RcLine ln = units_line("X", unit, unit, 5, 4);
        EXPECT_FALSE(rc_toggle(ln)) << unit;
        EXPECT_EQ(ln.unit, unit);
        // Compared exactly, because a refused toggle must leave the numbers untouched and not
        // scale them there and back.
        EXPECT_EQ(ln.gross, 5);
        EXPECT_EQ(*ln.net, 4);
    }
}

TEST(RcUnits, Yield) {
    struct Case {
        const char* text;
        std::optional<double> yield;
    };
    // Empty text means a yield of 1, but blanks alone are refused. A single comma serves as the
    // decimal point, even at the end. The value must be finite and above zero, so 1e999 fails by
    // overflow, and hexadecimal is refused too.
    const Case cases[] = {
        {"", 1.0},         {"2", 2.0},        {"1,5", 1.5},        {"1.5", 1.5},
        {" 3 ", 3.0},      {"2,", 2.0},       {"1e1", 10.0},       {"0.25", 0.25},
        {"0", std::nullopt}, {"-2", std::nullopt}, {"iki", std::nullopt}, {"1,2,3", std::nullopt},
        {"   ", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
        {"0x2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(rc_yield_of(c.text), c.yield) << "'" << c.text << "'";
}

TEST(RcUnits, WrongUnitDoubts) {
    const std::string end = " nəzərdə tutulubsa, Vahid sütununa klikləyin";
    struct Case {
        RcLine ln;
        std::string doubt;
    };
    // The doubt goes by the number on show. In the small unit it is raised below 1, so 0.000999
    // kq, shown as 0.999 q, is doubted; in the base unit it is raised from 20 up. Zero raises
    // none, and the text keeps three decimals: 0.12345 q reads 0.123.
    const Case cases[] = {
        {units_line("Un", "kq", "q", 0.0001), "Un: 0.1 q — kq" + end},
        {units_line("Un", "kq", "kq", 150), "Un: 150 kq — çox görünür, q" + end},
        {units_line("Un", "kq", "q", 0.000999), "Un: 0.999 q — kq" + end},
        {units_line("Un", "kq", "q", 0.001), ""},  // exactly 1 q
        {units_line("Un", "kq", "kq", 20), "Un: 20 kq — çox görünür, q" + end},
        {units_line("Un", "kq", "kq", 19.999), ""},
        {units_line("Un", "kq", "q", 0.00012345), "Un: 0.123 q — kq" + end},
        {units_line("Un", "kq", "q", 0), ""},
        {units_line("Un", "kq", "kq", 0), ""},
        {units_line("Süd", "l", "ml", 0.0005), "Süd: 0.5 ml — l" + end},
        {units_line("Süd", "l", "l", 25), "Süd: 25 l — çox görünür, ml" + end},
        {units_line("Yumurta", "ədəd", "ədəd", 500), ""},
        {units_line("Un", "KQ", "kq", 150), ""},  // only an ingredient kept exactly in kq or l
        {units_line("Un", "kq", "q", 5, 0.0001), ""},  // the net is not looked at
    };
    for (const Case& c : cases) EXPECT_EQ(rc_doubt(c.ln), c.doubt) << c.ln.unit << " " << c.ln.gross;
}

}  // namespace
}  // namespace varokan::restaurant
