/*
 * Checks where the clothing label puts its parts: a sample record goes through geyim_layout for a
 * size in dots, and the resulting elements are compared as short texts such as "box 266,36
 * 185x88". Two tests pin the complete list, order included, for a large and a small label. The
 * third walks a table of cases, each changing a fresh record or style and naming just the elements
 * that matter to it. The overflow flag is checked every time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "devices/label_layouts.h"
#include "tests/devices/label_layout_texts.h"

namespace varokan::devices {
namespace {

using varokan::testing::element_texts;
using varokan::testing::first_of;
using Texts = std::vector<std::string>;

// Letters outside ASCII are folded on the label, so this title prints as QADIN KOYNEYI. The
// barcode is a valid EAN-13: (4 + 6) + 3 × (7 + 1) = 34 gives check digit 6, and the bar widths
// expected for it rest on that.
Record blouse() {
    return {{"store", "Moda Evi"},
            {"price", "49.90 AZN"},
            {"old", "65.00"},
            {"title", "Qadın köynəyi"},
            {"model", "KY-2041"},
            {"size", "M"},
            {"color", "Ağ"},
            {"brand", "Lena"},
            {"barcode", "4760000000016"}};
}

TEST(ClothingLayout, TheBlouseOn58x40mm) {
    // 463 × 319 is 58 × 40 mm at 8 dots per mm, less one dot each way.
    const LabelLayout l = geyim_layout(blouse(), 463, 319, {});
    EXPECT_FALSE(l.overflow);
    // The price and the title are listed twice, one dot apart. The strike reaches 2 dots past the
    // old price on both sides: 5 characters of 12 dots make 60, so for a text at 328 it starts at
    // 326 and is 64 wide. An EAN-13 has 95 modules, 285 dots at module 3, and (463 - 285) / 2 puts
    // the bars at 89.
    EXPECT_EQ(element_texts(l),
              (Texts{"text 175,6 2x1 MODA EVI", "line 12,30 w439", "box 266,36 185x88",
                     "rtext 278,42 5x1 49.90", "rtext 279,42 5x1 49.90", "rtext 334,92 3x1 AZN",
                     "text 328,128 2x1 65.00", "strike 326,137 w64", "text 12,36 3x1 QADIN KOYNEYI",
                     "text 13,36 3x1 QADIN KOYNEYI", "text 12,66 2x1 Model: KY-2041",
                     "text 12,91 2x1 Olcu:  M", "text 12,116 2x1 Reng:  Ag",
                     "text 12,141 2x1 Brend: Lena", "barcode 89,187 h90 m3 4760000000016",
                     "text 153,280 2x1 4760000000016"}));
}

TEST(ClothingLayout, TheBlouseOn30x20mmCutsRowsAndFlagsShortBars) {
    const LabelLayout l = geyim_layout(blouse(), 239, 159, {});
    EXPECT_TRUE(l.overflow);  // 15 dots left for the bars
    // The price box at x 136 narrows the left column: the title breaks into two lines and the
    // model after "KY-20", its rest indented by 7 to stay under the value. Rows step by 17 dots,
    // so a third would start at 112, just above the bars at 118; size, colour and brand are gone.
    // Cut rows alone do not raise overflow, as the 30 × 15 mm case without a barcode shows.
    EXPECT_EQ(element_texts(l),
              (Texts{"text 79,6 1x1 MODA EVI", "line 8,22 w223", "box 136,28 95x60",
                     "rtext 143,34 3x1 49.90", "rtext 144,34 3x1 49.90", "rtext 165,60 2x1 AZN",
                     "text 163,92 1x1 65.00", "strike 161,97 w44", "text 8,28 2x1 QADIN",
                     "text 9,28 2x1 QADIN", "text 8,52 2x1 KOYNEYI", "text 9,52 2x1 KOYNEYI",
                     "text 8,78 1x1 Model: KY-20", "text 8,95 1x1        41",
                     "barcode 24,118 h26 m2 4760000000016", "text 41,147 2x1 4760000000016"}));
}

bool has(const Texts& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Cases fill these fields by position, so one that lists elements must spell out both sizes, and
// one that sets over must also give absent, if only as {}.
struct ClothingCase {
    const char* what;
    std::function<void(Record&, LabelStyle&)> change;
    int W = 463, H = 319;
    Texts present;      // elements that must be there
    Texts absent = {};  // elements that must not
    bool over = false;
};

TEST(ClothingLayout, PriceSizesRowsTitlesAndCodesOfTheWorkedExamples) {
    // Beside the price a row holds 17 characters, 7 of them the label, so this value ends at
    // "zolaqli, n" on its second line and the brand follows at y 166. Over the whole width two
    // lines hold all of it.
    const std::string long_colour = "Tünd göy zolaqlı, nazik toxunma";
    // The code cases can be checked by hand: Code 128 takes 11 modules a character plus 35 for
    // start, check and stop. 7 characters make 112 modules, 336 dots at module 3, so x is (463 -
    // 336) / 2 = 63. 20 letters make 255, which at module 2 would need 510 dots, hence module 1.
    // 30 digits are packed in pairs: 15 × 11 + 35 = 200, at x 19.
    const ClothingCase cases[] = {
        {"price scale 80: font 1 three times",
         [](Record&, LabelStyle& s) { s.price_scale = 80; },
         463,
         319,
         {"box 266,36 185x76", "rtext 298,42 1x3 49.90", "rtext 299,42 1x3 49.90",
          "rtext 334,80 3x1 AZN", "text 328,116 2x1 65.00"}},
        {"price scale 70: font 4 once",
         [](Record&, LabelStyle& s) { s.price_scale = 70; },
         463,
         319,
         {"box 266,36 185x72", "rtext 298,42 4x1 49.90"}},
        {"white field without AZN: no box, a lower block",
         [](Record&, LabelStyle& s) { s.price_bg = "white", s.azn = false; },
         463,
         319,
         {"text 278,42 5x1 49.90", "text 279,42 5x1 49.90", "text 328,100 2x1 65.00",
          "strike 326,109 w64"},
         {"box 266,36 185x88", "rtext 334,92 3x1 AZN"}},
        {"black field without AZN keeps its height",
         [](Record&, LabelStyle& s) { s.azn = false; },
         463,
         319,
         {"box 266,36 185x88", "text 328,128 2x1 65.00"}},
        {"a long colour under the price takes the whole width",
         [&](Record& it, LabelStyle& s) {
             // Without the box, AZN and the old price, the price block ends above the colour row
             // at y 116, which is then no longer narrowed.
             s.price_bg = "white", s.azn = false, it.erase("old"), it["color"] = long_colour;
         },
         463,
         319,
         {"text 12,66 2x1 Model: KY-2041", "text 12,91 2x1 Olcu:  M",
          "text 12,116 2x1 Reng:  Tund goy zolaqli, nazik", "text 12,141 2x1        toxunma",
          "text 12,166 2x1 Brend: Lena", "barcode 89,199 h90 m3 4760000000016"}},
        {"a long colour beside the price is cut inside a word",
         [&](Record& it, LabelStyle&) { it["color"] = long_colour; },
         463,
         319,
         {"text 12,116 2x1 Reng:  Tund goy", "text 12,141 2x1        zolaqli, n",
          "text 12,166 2x1 Brend: Lena", "barcode 89,199 h90 m3 4760000000016"}},
        {"a shorter colour beside the price",
         [](Record& it, LabelStyle&) { it["color"] = "Tünd göy zolaqlı"; },
         463,
         319,
         {"text 12,116 2x1 Reng:  Tund goy", "text 12,141 2x1        zolaqli"}},
        {"a title that fits no font is wrapped in the middle one",
         [](Record& it, LabelStyle&) { it["title"] = "Kişi idman kostyumu tünd göy"; },
         463,
         319,
         {"text 12,36 3x1 KISI IDMAN", "text 13,36 3x1 KISI IDMAN", "text 12,64 3x1 KOSTYUMU TUND",
          "text 12,94 2x1 Model: KY-2041"}},
        {"no title: the name in capitals",
         [](Record& it, LabelStyle&) { it.erase("title"), it["name"] = "Şalvar"; },
         463,
         319,
         {"text 12,36 4x1 SALVAR"}},
        {"30 × 15 mm: no row fits, short bars flagged",
         [](Record&, LabelStyle&) {},
         239,
         119,
         {"barcode 24,112 h26 m2 4760000000016"},
         {"text 8,78 1x1 Model: KY-20"},
         true},
        {"30 × 15 mm without a barcode: nothing to flag",
         [](Record& it, LabelStyle&) { it.erase("barcode"); },
         239,
         119,
         {"box 136,28 95x60"}},
        {"a price too long for every size runs out of its column in font 5",
         [](Record& it, LabelStyle&) { it["price"] = "1234567.89"; },
         239,
         159,
         {"rtext 23,34 5x1 1234567.89"},
         {},
         true},
        {"the same price at scale 80 takes font 1",
         [](Record& it, LabelStyle& s) { it["price"] = "1234567.89", s.price_scale = 80; },
         239,
         159,
         {"rtext 143,34 1x1 1234567.89"},
         {},
         true},
        {"an empty price still gets its box and AZN",
         [](Record& it, LabelStyle&) { it["price"] = ""; },
         463,
         319,
         {"box 266,36 185x104", "rtext 358,42 4x2 ", "rtext 334,108 3x1 AZN"}},
        {"a code of 7 characters at module 3",
         [](Record& it, LabelStyle&) { it["barcode"] = "M100234"; },
         463,
         319,
         {"barcode 63,187 h90 m3 M100234", "text 189,280 2x1 M100234"}},
        {"a code of 20 letters at module 1",
         [](Record& it, LabelStyle&) { it["barcode"] = std::string(20, 'K'); },
         463,
         319,
         {"barcode 104,187 h90 m1 " + std::string(20, 'K')}},
        {"30 digits on 30 × 20 mm: module 1, code line in font 1 clamped to 2",
         [](Record& it, LabelStyle&) { it["barcode"] = std::string(30, '7'); },
         239,
         159,
         {"barcode 19,118 h26 m1 " + std::string(30, '7'),
          "text 2,147 1x1 " + std::string(30, '7')},
         {},
         true},
        {"only size and colour: labels padded to 6",
         [](Record& it, LabelStyle&) { it.erase("model"), it["brand"] = 0; },
         463,
         319,
         {"text 12,66 2x1 Olcu: M", "text 12,91 2x1 Reng: Ag"}},
        {"blank and zero rows are left out",
         [](Record& it, LabelStyle&) { it["model"] = "   ", it["size"] = 0, it["color"] = false; },
         463,
         319,
         {"text 12,66 2x1 Brend: Lena"}},
        {"top space 2 mm: the upper parts 16 dots down, the barcode 8",
         [](Record&, LabelStyle& s) { s.top_mm = 2; },
         463,
         319,
         {"line 12,46 w439", "barcode 89,195 h90 m3 4760000000016"}},
        {"wrong check digit: costed as Code 128",
         [](Record& it, LabelStyle&) { it["barcode"] = "4760000000017"; },
         463,
         319,
         {"barcode 53,187 h90 m2 4760000000017"}},
        {"a Russian shop name is lost: flagged",
         [](Record& it, LabelStyle&) { it["store"] = "Магазин"; },
         463,
         319,
         {"box 266,6 185x88"},
         {},
         true},
        {"a code outside printable ASCII: no bars, flagged",
         [](Record& it, LabelStyle&) { it["barcode"] = "ÖLÇÜ-1"; },
         463,
         319,
         {"text 12,36 3x1 QADIN KOYNEYI"},
         {},
         true},
    };
    for (const ClothingCase& c : cases) {
        // The changes erase and overwrite keys, so each case needs its own copy of the record.
        Record it = blouse();
        LabelStyle style;
        c.change(it, style);
        const LabelLayout l = geyim_layout(it, c.W, c.H, style);
        const Texts got = element_texts(l);
        for (const std::string& t : c.present)
            EXPECT_TRUE(has(got, t)) << c.what << ": " << t << "\n"
                                     << ::testing::PrintToString(got);
        for (const std::string& t : c.absent) EXPECT_FALSE(has(got, t)) << c.what << ": " << t;
        EXPECT_EQ(l.overflow, c.over) << c.what;
        // The case is picked by its description, so a new wording in the table must be repeated
        // here, or this check is skipped without notice.
        if (c.what == std::string("a code outside printable ASCII: no bars, flagged")) {
            EXPECT_EQ(first_of(l, "barcode"), "") << c.what;
        }
    }
}

}  // namespace
}  // namespace varokan::devices
