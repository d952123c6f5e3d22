/*
 * Checks where barcode_layout puts the rows, bars and digits of a label, in dots, and whether it
 * reports overflow. Every test starts from the same sample record, varies the record, the style or
 * the label size, and compares the layout as short texts such as "text 10,8 2x1 TEST ETIKET",
 * which hold kind, position, size and content. The expected positions are exact, so changing a
 * character width, margin or row gap in the layout shifts many of them at once. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "devices/label_layouts.h"
#include "tests/devices/label_layout_texts.h"

namespace varokan::devices {
namespace {

using varokan::testing::element_texts;
using varokan::testing::first_of;
using Texts = std::vector<std::string>;

// The test print of the label settings page.
Record settings_test_label() {
    // The 6 at the end is the valid EAN-13 check digit: 4 + 3×7 + 6 + 3×1 = 34, and 6 more makes
    // 40. The bars therefore take 95 modules, 190 dots at width 2, and the expected digit
    // positions rest on that.
    return {{"name", "TEST ETIKET"}, {"price", "9.99 AZN"}, {"barcode", "4760000000016"}};
}

struct BarcodeCase {
    const char* what;
    // Edits a fresh sample record and a default style in place before the layout; an empty body
    // keeps the plain label.
    std::function<void(Record&, LabelStyle&)> change;
    // 30 × 20 mm at 8 dots per millimetre is 240 × 160 dots, and the size is given as one less
    // each way; 58 × 40 mm becomes 463 × 319 likewise.
    int W = 239, H = 159;
    // Compared in order, so the sequence of the elements counts as well as their positions.
    Texts elements;
    bool over = false;
};

TEST(BarcodeLayout, WholeLayoutsOfTheWorkedExamples) {
    const std::string code = "4760000000016";
    // The positions can be worked out by hand: a character takes 12 dots in font 2 and 16 in font
    // 3. Thirteen digits take 156 dots, centred under 190 dots of bars: 10 + (190 − 156) / 2 = 27,
    // and 3 dots below them: 64 + 50 + 3 = 117. A centred name of 132 dots starts at (239 − 132) /
    // 2 = 53.5, cut to 53. The old price starts at 10 + 128 + 10 = 148 and ends at 256, past 239,
    // hence the overflow.
    const BarcodeCase cases[] = {
        {"the test label on 30 × 20 mm",
         [](Record&, LabelStyle&) {},
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "barcode 10,64 h50 m2 " + code,
          "text 27,117 2x1 " + code}},
        {"centred",
         [](Record&, LabelStyle& s) { s.center = true; },
         239,
         159,
         {"text 53,8 2x1 TEST ETIKET", "text 55,32 3x1 9.99 AZN", "barcode 24,64 h50 m2 " + code,
          "text 41,117 2x1 " + code}},
        {"centred down: lower bars, the block shifted",
         [](Record&, LabelStyle& s) { s.vcenter = true; },
         239,
         159,
         {"text 10,18 2x1 TEST ETIKET", "text 10,42 3x1 9.99 AZN", "barcode 10,74 h42 m2 " + code,
          "text 27,119 2x1 " + code}},
        {"shop line level 2",
         [](Record& it, LabelStyle& s) { it["store"] = "Ərzaq Evi", s.shop = 2; },
         239,
         159,
         {"text 47,8 3x1 Erzaq Evi", "text 10,36 2x1 TEST ETIKET", "text 10,60 3x1 9.99 AZN",
          "barcode 10,92 h43 m2 " + code, "text 27,138 2x1 " + code}},
        {"old price past the right edge",
         [](Record& it, LabelStyle&) { it["old"] = "11.50 AZN"; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "text 148,34 2x1 11.50 AZN",
          "strike 146,43 w112", "barcode 10,64 h50 m2 " + code, "text 27,117 2x1 " + code},
         true},
        {"weighed with PLU and no barcode: the PLU in place of the bars",
         [](Record& it, LabelStyle&) {
             // The PLU is text here and a number in the next case; both must print as "PLU 12".
             it["weighed"] = true, it["plu"] = "12", it.erase("barcode");
         },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "text 10,64 5x1 PLU 12"}},
        {"weighed with PLU and barcode",
         [](Record& it, LabelStyle&) { it["weighed"] = true, it["plu"] = 12; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "text 10,64 3x1 PLU 12",
          "barcode 10,94 h41 m2 " + code, "text 27,138 2x1 " + code}},
        {"weighed with PLU on 58 × 40 mm",
         [](Record& it, LabelStyle&) { it["weighed"] = true, it["plu"] = "12"; },
         463,
         319,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "text 10,64 4x1 PLU 12",
          "barcode 10,102 h150 m2 " + code, "text 27,255 2x1 " + code}},
        {"no barcode, no PLU",
         [](Record& it, LabelStyle&) { it.erase("barcode"); },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN"}},
        {"no barcode, centred down",
         [](Record& it, LabelStyle& s) { it.erase("barcode"), s.vcenter = true; },
         239,
         159,
         {"text 10,51 2x1 TEST ETIKET", "text 10,75 3x1 9.99 AZN"}},
        {"an empty price keeps its row",
         [](Record& it, LabelStyle&) { it["price"] = ""; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 ", "barcode 10,64 h50 m2 " + code,
          "text 27,117 2x1 " + code}},
        {"top space 2 mm and line gap 1 mm",
         [](Record&, LabelStyle& s) { s.top_mm = 2, s.line_gap_mm = 1; },
         239,
         159,
         {"text 10,24 2x1 TEST ETIKET", "text 10,56 3x1 9.99 AZN", "barcode 10,96 h39 m2 " + code,
          "text 27,138 2x1 " + code}},
        {"narrow bars: the digits in font 1",
         [](Record&, LabelStyle& s) { s.bar_w = 1; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "barcode 10,64 h50 m1 " + code,
          "text 5,117 1x1 " + code}},
        {"twelve letters as Code 128 wider than the label",
         [](Record& it, LabelStyle&) { it["barcode"] = "ABCDEFGHIJKL"; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN",
          "barcode 10,64 h50 m2 ABCDEFGHIJKL", "text 105,117 2x1 ABCDEFGHIJKL"},
         true},
        {"two name lines on 30 × 15 mm: 30-dot bars past the bottom",
         [](Record& it, LabelStyle& s) { it["name"] = "Cay Azercay 100 qram", s.name_lines = 2; },
         239,
         119,
         {"text 10,8 2x1 Cay Azercay 100", "text 10,32 2x1 qram", "text 10,56 3x1 9.99 AZN",
          "barcode 10,88 h30 m2 " + code, "text 27,121 2x1 " + code},
         true},
        {"bar height 10 mm whatever the room",
         [](Record&, LabelStyle& s) { s.bar_h_mm = 10; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN", "barcode 10,64 h80 m2 " + code,
          "text 27,147 2x1 " + code},
         true},
        // What the printer would draw differently is laid out as it prints, or flagged.
        {"wrong check digit: costed as Code 128 (178 modules)",
         [](Record& it, LabelStyle&) { it["barcode"] = "4760000000017"; },
         463,
         319,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN",
          "barcode 10,64 h150 m2 4760000000017", "text 110,217 2x1 4760000000017"}},
        {"a code outside printable ASCII: no bars, flagged",
         [](Record& it, LabelStyle&) { it["barcode"] = "ŞƏ-100"; },
         239,
         159,
         {"text 10,8 2x1 TEST ETIKET", "text 10,32 3x1 9.99 AZN"},
         true},
        {"a Russian name and shop: the shop line left out, the name row empty, flagged",
         [](Record& it, LabelStyle& s) {
             // The two rows behave differently: the shop line gives up its space, so the name row
             // still starts at 8, while the empty name keeps its row and the price stays at 32.
             it["name"] = "Молоко", it["store"] = "Магазин", s.shop = 2;
         },
         239,
         159,
         {"text 10,8 2x1 ", "text 10,32 3x1 9.99 AZN", "barcode 10,64 h50 m2 " + code,
          "text 27,117 2x1 " + code},
         true},
    };
    for (const BarcodeCase& c : cases) {
        Record it = settings_test_label();
        LabelStyle style;
        c.change(it, style);
        // Copied after the change, so the last check of the loop catches only edits that the
        // layout itself makes to the caller's record.
        const Record before = it;
        const LabelLayout layout = barcode_layout(it, c.W, c.H, style);
        EXPECT_EQ(element_texts(layout), c.elements) << c.what;
        EXPECT_EQ(layout.overflow, c.over) << c.what;
        EXPECT_EQ(it, before) << c.what;
    }
}

TEST(BarcodeLayout, BarHeightFollowsTheLabelSize) {
    // Capped at 50 dots except on labels of at least 400 × 280 dots.
    EXPECT_EQ(first_of(barcode_layout(settings_test_label(), 463, 319, {}), "barcode"),
              "barcode 10,64 h150 m2 4760000000016");
    // Room is not what limits the bars here: the label is 239 dots high, yet they stay at 50.
    EXPECT_EQ(first_of(barcode_layout(settings_test_label(), 399, 239, {}), "barcode"),
              "barcode 10,64 h50 m2 4760000000016");
}

// Price, gap and old price take 192 + 10 + 108 = 310 dots, more than the 239 of the label, so true
// centring would start left of the edge. The group starts at 4 instead, which puts the old price
// at 4 + 192 + 10 = 206.
TEST(BarcodeLayout, OldPriceInAWideFontCentredGroupStartsAtFour) {
    Record it = settings_test_label();
    it["old"] = "11.50 AZN";
    LabelStyle style;
    style.price_font = "4", style.center = true;
    const Texts got = element_texts(barcode_layout(it, 239, 159, style));
    // Stops the test here if elements are missing, since indexing past the end of the vector is
    // undefined behaviour.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[1], "text 4,32 4x1 9.99 AZN");
    EXPECT_EQ(got[2], "text 206,38 2x1 11.50 AZN");
    // The strike reaches 2 dots past the old price on both sides: 206 − 2 = 204, and 108 + 4 = 112
    // wide.
    EXPECT_EQ(got[3], "strike 204,47 w112");
}

TEST(BarcodeLayout, PriceWithoutTheCurrencyWordAndPluRules) {
    Record it = settings_test_label();
    LabelStyle style;
    style.azn = false, style.center = true;
    // Centring uses the shortened text: four characters take 64 dots, and (239 − 64) / 2 = 87.5 is
    // cut to 87.
    EXPECT_EQ(element_texts(barcode_layout(it, 239, 159, style))[1], "text 87,32 3x1 9.99");

    // Zero, null and empty text all count as no PLU, even on a weighed item. The four elements
    // left are name, price, bars and digits; a PLU line would make five.
    for (const Record& plu : {Record(0), Record(nullptr), Record("")}) {
        it["weighed"] = true, it["plu"] = plu;
        EXPECT_EQ(element_texts(barcode_layout(it, 239, 159, {})).size(), 4u) << plu.dump();
    }
    it["weighed"] = false, it["plu"] = "12";  // not weighed: no PLU line
    EXPECT_EQ(element_texts(barcode_layout(it, 239, 159, {})).size(), 4u);
}

// 0.0625 mm × 8 dots is exactly 0.5 dot, which half-to-even rounding takes to 0, the same as the
// default gap. Rounding half up would give 1 and push down the rows below the name.
TEST(BarcodeLayout, HalfADotOfLineGapGoesToTheEvenZero) {
    LabelStyle style;
    style.line_gap_mm = 0.0625;
    EXPECT_EQ(element_texts(barcode_layout(settings_test_label(), 239, 159, style)),
              element_texts(barcode_layout(settings_test_label(), 239, 159, {})));
}

}  // namespace
}  // namespace varokan::devices
