// What the gift cards screen writes about a card: the status text by its order of tests,
// the date cells, the validity menu's texts and the slip's label–value and centred lines.
#include "app/screens/gift_cards/gift_card_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "store/text_fold.h"

namespace varokan::app {
namespace {

// Feeds fixed inputs to the gift card text helpers and compares the returned strings, with no
// window or store involved. The day is passed in as ISO text, so the results do not move with the
// clock. Several status cards would satisfy more than one test, which pins the order of the tests;
// the slip cases take lengths around the line width, which pins padding and cutting.
TEST(GiftCardTexts, StatusTextTakesTheFirstTestThatHolds) {
    const std::string today = "2025-03-15";
    // A spent balance wins over a passed expiry, and half a cent is the limit: 0.004 counts as
    // spent, 0.005 does not.
    const struct {
        Record card;
        const char* text;
    } cases[] = {
        {{{"status", "new"}, {"balance", 0}, {"expires", "2020-01-01"}}, "Satılmayıb"},
        {{{"status", "void"}, {"balance", 40}}, "Ləğv edilib"},
        {{{"status", "used"}, {"balance", 40}}, "İstifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.004}}, "İstifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.005}}, "Aktiv"},
        {{{"status", "sold"}, {"balance", 0}, {"expires", "2025-03-14"}}, "İstifadə olunub"},
        {{{"status", "sold"}, {"balance", 50}, {"expires", "2025-03-15"}}, "Aktiv"},  // its last day
        {{{"status", "sold"}, {"balance", 50}, {"expires", "2025-03-14"}}, "Müddəti bitib"},
        {{{"status", "sold"}, {"balance", 50}, {"expires", ""}}, "Aktiv"},
        {{{"status", "sold"}, {"balance", 50}, {"expires", nullptr}}, "Aktiv"},
    };
    for (const auto& c : cases) EXPECT_EQ(gift_status_text(c.card, today), c.text) << c.card.dump();
}

TEST(GiftCardTexts, DateCellsAndValidityTexts) {
    EXPECT_EQ(gift_time_cell("2025-03-05T14:07:33"), "05.03.2025 14:07");
    EXPECT_EQ(gift_time_cell("2025-03-05T14:07:33.250000"), "05.03.2025 14:07");
    EXPECT_EQ(gift_time_cell(""), "—");
    EXPECT_EQ(gift_time_cell(nullptr), "—");
    EXPECT_EQ(gift_expiry_cell("2025-03-05"), "05.03.2025");
    // An empty expiry means a card without an end, while null gives the dash; for a time cell both
    // give the dash.
    EXPECT_EQ(gift_expiry_cell(""), "daimi");
    EXPECT_EQ(gift_expiry_cell(nullptr), "—");

    EXPECT_EQ(gift_validity_text(12), "12 ay");
    EXPECT_EQ(gift_validity_text(0), "Daimi");
    EXPECT_EQ(gift_validity_text(18), "18 ay");
    EXPECT_EQ(gift_validity_months("Daimi"), 0);
    EXPECT_EQ(gift_validity_months("24 ay"), 24);
    // Writing and reading are not inverse for every number: 18 is written as "18 ay" but read back
    // as 12.
    EXPECT_EQ(gift_validity_months("18 ay"), 12);
}

TEST(GiftCardTexts, SlipLinesKeepTheirWidthInCharacters) {
    const struct {
        std::string label;
        Record value;
        int width;
        std::string line;
    } kv[] = {
        {"Kart kodu:", "M1001234567", 40, "Kart kodu:" + std::string(18, ' ') + "M1001234567"},
        {"Məbləğ:", "100.00 ₼", 32, "Məbləğ:" + std::string(16, ' ') + "100.00 ₼"},
        // A long value is cut to keep the line, never below four characters.
        {"Müştəri:", std::string(40, 'x'), 32, "Müştəri: " + std::string(22, 'x')},
        {std::string(35, 'L'), "ABCDEFG", 32, std::string(35, 'L') + " ABCD"},
        {"Nominal:", 100, 20, "Nominal:" + std::string(8, ' ') + "100"},
    };
    for (const auto& c : kv) {
        EXPECT_EQ(gift_slip_kv(c.label, c.value, c.width), c.line) << c.label;
    }
    // One column of the width stays free: 10 characters of label, 18 spaces and 11 of code make
    // 39. The count is in characters because the Azerbaijani letters take more than one byte.
    EXPECT_EQ(char_count(gift_slip_kv("Kart kodu:", "M1001234567", 40)), 39u);

    const struct {
        std::string text;
        int width;
        std::string line;
    } centred[] = {
        {"Təşəkkür edirik!", 40, std::string(12, ' ') + "Təşəkkür edirik!" + std::string(11, ' ')},
        {"Təşəkkür edirik!", 41, std::string(12, ' ') + "Təşəkkür edirik!" + std::string(12, ' ')},
        {"ABC", 9, std::string(2, ' ') + "ABC" + std::string(3, ' ')},  // 8 columns, even
        {std::string(50, 'z'), 33, std::string(32, 'z')},
    };
    // The text is centred in width - 1 columns. An odd spare space goes left when that number is
    // odd and right when it is even: 39 - 16 = 23 splits into 12 and 11, but 8 - 3 = 5 into 2 and
    // 3.
    for (const auto& c : centred) {
        EXPECT_EQ(gift_slip_center(c.text, c.width), c.line) << c.text << " " << c.width;
        EXPECT_EQ(char_count(gift_slip_center(c.text, c.width)), static_cast<size_t>(c.width - 1));
    }
}

}  // namespace
}  // namespace varokan::app
