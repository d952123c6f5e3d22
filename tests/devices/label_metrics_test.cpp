/*
 * Checks the text measuring and cutting that label layouts build on: choosing a font for the shop
 * name, wrapping a name into lines, turning letters into Latin and dividing with rounding down.
 * The functions are called directly with plain values and share no state, so the tests can run in
 * any order. Most are tables of cases in which the edge values matter more than the ordinary ones.
 */
#include "devices/label_metrics.h"

#include <gtest/gtest.h>

namespace varokan::devices {
namespace {

using Lines = std::vector<std::string>;

TEST(ShopFont, LargestFontOfTheLevelThatFitsStepsDownAsFarAsNeeded) {
    struct Case {
        std::string shop;
        int W, level;
        const char* font;
    };
    // The room is the width less 8 dots on both sides, 240 − 16 = 224. In the last row 10 − 16 =
    // −6, so even an empty text of width 0 fits no font and the search ends at "1".
    const Case cases[] = {
        {"abc", 240, 4, "5"},                 // 3 × 32 = 96 ≤ 224
        {std::string(20, 'x'), 240, 4, "1"},  // 640, 480, 320, 240 > 224; "1" the last
        {std::string(20, 'x'), 256, 4, "2"},  // 240 ≤ 240
        {"abc", 240, 0, "2"},                 // no row: level 1
        {"abc", 240, 7, "2"},
        {"abc", 240, -1, "2"},
        {std::string(19, 'x'), 240, 0, "1"},  // 228 > 224 in "2"
        {"Erzaq Evi", 239, 2, "3"},           // 144 ≤ 223
        {"", 10, 3, "1"},                     // a label narrower than its margins
    };
    for (const Case& c : cases)
        EXPECT_EQ(shop_font(c.shop, c.W, c.level), c.font)
            << c.shop << " " << c.W << " " << c.level;
}

TEST(WrapLabelText, GreedyLinesThenTheRestByPositionCutHard) {
    struct Case {
        const char* text;
        int n, lines;
        Lines out;
    };
    // n is the number of characters in a line, and a line count of 0 works as 1. In "abcdefgh ij"
    // the word is cut after "abcde"; the last line then takes the next 5 characters as they come,
    // "fgh i", and the final "j" is dropped. An empty text still gives one empty line.
    const Case cases[] = {
        {"", 5, 2, {""}},
        {"", 5, 0, {""}},
        {"abcdefghij klm", 10, 1, {"abcdefghij"}},  // one line: cut inside the word
        {"abcdefghij klm", 10, 0, {"abcdefghij"}},
        {"abcdefgh ij", 5, 2, {"abcde", "fgh i"}},  // the long word's tail opens the last line
        {"ab cd ef gh", 5, 2, {"ab cd", "ef gh"}},
        {"ab cd ef gh ij", 5, 2, {"ab cd", "ef gh"}},
        {"ab cd ef", 5, 3, {"ab cd", "ef"}},
        {"          ", 5, 2, {""}},  // white space only
        {"  ab", 5, 2, {"  ab"}},    // short: as it is
        {"Cay Azercay 100 qram", 11, 2, {"Cay Azercay", "100 qram"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_label_text(c.text, c.n, c.lines), c.out) << '"' << c.text << '"';
}

TEST(LabelText, LatinForAzerbaijaniLettersAndANoteOfWhatWasLeftOut) {
    struct Case {
        const char* in;
        const char* out;
        bool lost;
    };
    // A letter with no Latin form is dropped and sets lost, while the spaces around it stay. A
    // line break becomes spaces, one for each character, so a name cannot begin a new command line
    // in a job.
    const Case cases[] = {
        {"Qadın köynəyi", "Qadin koyneyi", false},
        {"Ərzaq Evi · Bakı", "Erzaq Evi - Baki", false},
        {"Молоко", "", true},
        {"Çay Ахмад 100q", "Cay  100q", true},
        {"9.99 ₼", "9.99 ", true},
        {"", "", false},
        {"a\r\nPRINT\t1", "a  PRINT 1", false},  // as the jobs print them
    };
    for (const Case& c : cases) {
        const LabelText t = label_text(c.in);
        EXPECT_EQ(t.text, c.out) << c.in;
        EXPECT_EQ(t.lost, c.lost) << c.in;
    }
}

TEST(FloorDiv, RoundsTowardsMinusInfinity) {
    // The built-in division cuts towards zero and would give −112 here.
    EXPECT_EQ(floor_div(-225, 2), -113);
    EXPECT_EQ(floor_div(225, 2), 112);
    EXPECT_EQ(floor_div(-4, 2), -2);
    EXPECT_EQ(floor_div(7, 3), 2);
}

}  // namespace
}  // namespace varokan::devices
