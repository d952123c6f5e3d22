/*
 * Lays out gift cards with gift_layout and compares the placed elements, written as short texts,
 * with expected lists. Every test starts from the same market_card and changes the label size, the
 * price, the store, the code or the style. Besides positions, the tests follow the overflow flag,
 * which is raised both when something does not fit and when a text or code cannot be printed as
 * given.
 */
#include <gtest/gtest.h>

#include "devices/label_layouts.h"
#include "tests/devices/label_layout_texts.h"

namespace varokan::devices {
namespace {

using varokan::testing::element_texts;
using varokan::testing::first_of;
using Texts = std::vector<std::string>;

Record market_card() {
    return {{"store", "Market"},
            {"price", "100.00 AZN"},
            {"barcode", "M1001234567"},
            {"name", "Hədiyyə kartı 100"},
            {"qty", 1}};
}

// W and H are in dots, and over is the expected overflow flag. A text element reads as x,y, then
// font and multiplier; a bar code as x,y, height and module width.
struct GiftCase {
    const char* what;
    int W, H;
    Texts elements;
    bool over;
};

TEST(GiftLayout, TheCardOnThreeLabelSizes) {
    // The title and the amount are each placed twice, one dot apart, which thickens their strokes.
    // The code line starts 3 dots under the bars: on the lowest label 94 + 24 + 3 = 121, past its
    // 119 dots, so overflow is set.
    const GiftCase cases[] = {
        {"58 × 40 mm",
         463,
         319,
         {"text 189,6 2x1 MARKET", "box 12,32 439x42", "rtext 75,37 4x1 HEDIYYE KARTI",
          "rtext 76,37 4x1 HEDIYYE KARTI", "text 119,82 5x1 100 AZN", "text 120,82 5x1 100 AZN",
          "barcode 75,169 h90 m2 M1001234567", "text 154,262 2x1 M1001234567"},
         false},
        {"30 × 20 mm",
         239,
         159,
         {"text 89,6 1x1 MARKET", "box 8,24 223x30", "rtext 28,29 2x1 HEDIYYE KARTI",
          "rtext 29,29 2x1 HEDIYYE KARTI", "text 35,62 4x1 100 AZN", "text 36,62 4x1 100 AZN",
          "barcode 41,102 h31 m1 M1001234567", "text 42,136 2x1 M1001234567"},
         false},
        {"30 × 15 mm: bars at their floor of 24, the code line below the label",
         239,
         119,
         {"text 89,6 1x1 MARKET", "box 8,24 223x30", "rtext 28,29 2x1 HEDIYYE KARTI",
          "rtext 29,29 2x1 HEDIYYE KARTI", "text 56,62 3x1 100 AZN", "text 57,62 3x1 100 AZN",
          "barcode 41,94 h24 m1 M1001234567", "text 42,121 2x1 M1001234567"},
         true},
    };
    for (const GiftCase& c : cases) {
        const LabelLayout l = gift_layout(market_card(), c.W, c.H);
        EXPECT_EQ(element_texts(l), c.elements) << c.what;
        EXPECT_EQ(l.overflow, c.over) << c.what;
    }
}

TEST(GiftLayout, AmountLosesEveryDotZeroZeroOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.50 AZN", "text 87,82 5x1 12.50 AZN"},
        {"100.00 AZN", "text 119,82 5x1 100 AZN"},
        {"1.00.00", "text 199,82 5x2 1"},  // every ".00" goes
        {"", "text 231,82 5x2 "},
    };
    for (const auto& [price, amount] : cases) {
        Record it = market_card();
        it["price"] = price;
        it.erase("barcode");
        const Texts got = element_texts(gift_layout(it, 463, 460));
        // Store, box, title twice and amount twice make six elements, so index 4 is the first
        // amount. The assertion stops the test before a shorter list is indexed.
        ASSERT_EQ(got.size(), 6u) << price;
        EXPECT_EQ(got[4], amount) << price;
    }
}

TEST(GiftLayout, NoStoreNoBarcodeAndTopSpace) {
    Record it = market_card();
    it.erase("store");
    it.erase("barcode");
    const LabelLayout bare = gift_layout(it, 463, 319);
    // Without the store line the box moves up from 32 to 6.
    EXPECT_EQ(element_texts(bare).front(), "box 12,6 439x42");
    EXPECT_EQ(element_texts(bare).size(), 5u);
    EXPECT_FALSE(bare.overflow);

    LabelStyle style;
    // 2 mm is 16 dots at 203 dpi. The store, box and amount move down by all 16, the bar code by
    // only 8, and its height stays 90.
    style.top_mm = 2;
    const LabelLayout lower = gift_layout(market_card(), 463, 319, style);
    const Texts got = element_texts(lower);
    EXPECT_EQ(got[0], "text 189,22 2x1 MARKET");
    EXPECT_EQ(got[1], "box 12,48 439x42");
    EXPECT_EQ(got[4], "text 119,98 5x1 100 AZN");
    EXPECT_EQ(got[6], "barcode 75,177 h90 m2 M1001234567");
}

TEST(GiftLayout, CodesTheBarsCannotCarryOrWouldChange) {
    struct CodeCase {
        const char* code;
        const char* bars;  // "" for none
        bool over;
    };
    // EAN-13 at 3 dots a module is 285 dots wide and starts at (463 − 285) / 2 = 89. As Code 128
    // the 13 digits take 178 modules; 3 dots each would need 534, more than the label has, so 2
    // are used and the bars start at 53.
    const CodeCase cases[] = {
        {"4760000000016", "barcode 89,169 h90 m3 4760000000016", false},  // EAN-13, 95 modules
        {"4760000000017", "barcode 53,169 h90 m2 4760000000017", false},  // wrong digit: Code 128
        {" M1001234567 ", "barcode 75,169 h90 m2 M1001234567", false},    // trimmed
        {"KART-Ş1", "", true},                                            // not printable ASCII
    };
    for (const CodeCase& c : cases) {
        Record it = market_card();
        it["barcode"] = c.code;
        const LabelLayout l = gift_layout(it, 463, 319);
        EXPECT_EQ(first_of(l, "barcode"), c.bars) << c.code;
        EXPECT_EQ(l.overflow, c.over) << c.code;
    }
    // Size and code are those of a card that fits, so the flag comes from the store name alone.
    Record russian = market_card();
    russian["store"] = "Магазин";
    EXPECT_TRUE(gift_layout(russian, 463, 319).overflow);
}

}  // namespace
}  // namespace varokan::devices
