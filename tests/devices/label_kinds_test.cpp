// The layout chosen for each label kind, the fixed price and weight tags, and whole label
// jobs written from the real layouts.
#include <gtest/gtest.h>

#include "devices/label_layouts.h"
#include "tests/devices/label_layout_texts.h"

namespace varokan::devices {
namespace {

using varokan::testing::element_texts;
using varokan::testing::first_of;
using Texts = std::vector<std::string>;

// An item with Azerbaijani letters in its name, store and title, so that the expected texts also
// show the change to Latin: "Çay Azərçay 100q" comes out as "Cay Azercay 100q". Its code is a
// valid EAN-13: 4 + 6 = 10 plus 3 × (7 + 1) = 24 makes 34, and the check digit 6 brings it to 40.
// The plu is empty here; the weight tag test fills it in.
Record tea() {
    return {{"name", "Çay Azərçay 100q"},
            {"price", "2.50 AZN"},
            {"old", ""},
            {"barcode", "4760000000016"},
            {"store", "Ərzaq Evi"},
            {"date", "30.12.2026"},
            {"weighed", false},
            {"plu", ""},
            {"qty", 3},
            {"title", "Köynək"},
            {"size", "L"}};
}

TEST(LabelLayoutFor, EachKindItsLayoutUnderTheSettingsStyle) {
    // label_layout_for must read the same style out of these settings as style_from_cfg does,
    // because the layouts called directly below get that style as an argument.
    const Record cfg = {{"label_shop", "2"}, {"label_top", "1"}, {"label_price_bg", "white"}};
    const LabelStyle style = style_from_cfg(cfg);
    const Record it = tea();
    const auto same = [&](const std::string& kind, const LabelLayout& expected) {
        // Layouts are compared through their element texts, which carry places, sizes and content
        // but not the overflow flag. 463 × 319 dots is a 58 × 40 mm label at 203 dpi: 58 × 203 /
        // 25.4 = 463.5, cut to 463.
        EXPECT_EQ(element_texts(label_layout_for(kind, cfg)(it, 463, 319)), element_texts(expected))
            << kind;
    };
    same("barcode", barcode_layout(it, 463, 319, style));
    // An empty or unknown kind falls back to the barcode layout instead of failing.
    same("", barcode_layout(it, 463, 319, style));
    same("anything else", barcode_layout(it, 463, 319, style));
    same("geyim", geyim_layout(it, 463, 319, style));
    same("gift", gift_layout(it, 463, 319, style));
    // The two tags take no style, so the shop, top and background settings have no way to move
    // them.
    same("price", price_tag_layout(it, 463, 319));
    same("weight", weight_tag_layout(it, 463, 319));
}

TEST(PriceTag, ShopNamePriceBarsCodeAndDateInFixedPlaces) {
    // On 239 × 159 dots the 9 letters of the shop name, 8 dots each, are centred at (239 − 72) / 2
    // = 83, and the 10 characters of the date end 8 dots from the right edge: 239 − 8 − 80 = 151.
    // The price is listed twice, one dot apart, which prints it bold.
    const LabelLayout l = price_tag_layout(tea(), 239, 159);
    EXPECT_FALSE(l.overflow);
    EXPECT_EQ(
        element_texts(l),
        (Texts{"text 83,6 1x1 ERZAQ EVI", "text 8,22 2x1 Cay Azercay 100q",
               "text 8,46 4x1 2.50 AZN", "text 9,46 4x1 2.50 AZN", "text 151,143 1x1 30.12.2026",
               "barcode 8,84 h56 m2 4760000000016", "text 8,143 1x1 4760000000016"}));
    // On 30 × 15 mm the price takes a smaller font and the bars still fit; a label too low
    // for bars of 20 dots is flagged.
    EXPECT_FALSE(price_tag_layout(tea(), 239, 119).overflow);
    // The number line stands 16 dots above the lower edge and the bars end 3 dots above it: 159 −
    // 16 − 3 − 84 = 56 on the full tag, and 119 − 16 − 3 − 76 = 24 here.
    EXPECT_EQ(first_of(price_tag_layout(tea(), 239, 119), "barcode"),
              "barcode 8,76 h24 m2 4760000000016");
    EXPECT_TRUE(price_tag_layout(tea(), 239, 80).overflow);
}

TEST(WeightTag, PricePerKilogramAndThePlu) {
    Record it = tea();
    // The plu is a string, so its leading zeros reach the label as "PLU 00012".
    it["plu"] = "00012";
    const LabelLayout l = weight_tag_layout(it, 239, 159);
    EXPECT_FALSE(l.overflow);
    // The whole list is compared, so it also proves what the tag leaves out: the item has a store,
    // a date and a barcode, and none of them appears.
    EXPECT_EQ(element_texts(l), (Texts{"text 8,6 2x1 Cay Azercay 100q", "text 8,30 3x1 2.50 AZN/kq",
                                       "text 9,30 3x1 2.50 AZN/kq", "text 8,60 4x1 PLU 00012"}));
}

TEST(LabelJobs, TheTestLabelAsAWholeTsplJob) {
    const Record it = {
        {"name", "TEST ETIKET"}, {"price", "9.99 AZN"}, {"barcode", "4760000000016"}};
    // With no size given the job is for 30 × 20 mm with a 2 mm gap, and an item without qty prints
    // once. The number is centred under the bars: 95 modules of 2 dots are 190 wide, 13 digits of
    // 12 dots are 156, so it starts at 10 + (190 − 156) / 2 = 27.
    EXPECT_EQ(build_tspl({it}, label_layout_for("barcode", Record::object())),
              "SIZE 30 mm,20 mm\r\nGAP 2 mm,0\r\nDIRECTION 1\r\nCODEPAGE 437\r\nSPEED 4\r\n"
              "DENSITY 8\r\n"
              "CLS\r\n"
              "TEXT 10,8,\"2\",0,1,1,\"TEST ETIKET\"\r\n"
              "TEXT 10,32,\"3\",0,1,1,\"9.99 AZN\"\r\n"
              "BARCODE 10,64,\"EAN13\",50,0,0,2,2,\"4760000000016\"\r\n"
              "TEXT 27,117,\"2\",0,1,1,\"4760000000016\"\r\n"
              "PRINT 1,1\r\n");
}

TEST(LabelJobs, AGiftCardAsAWholeTsplJobWithItsBandReversedAtTheEnd) {
    const Record card = {
        {"store", "Market"}, {"price", "50.00 AZN"}, {"barcode", "G0000123"}, {"qty", 2}};
    const std::string job = build_tspl({card}, label_layout_for("gift", Record::object()));
    // The comparison starts at CLS because the header is covered by the job above. REVERSE flips
    // dots that are already drawn, so it has to follow the title: sent earlier, it would blacken
    // an empty band and the black title would vanish in it. The qty of 2 becomes PRINT 2.
    EXPECT_EQ(job.substr(job.find("CLS")),
              "CLS\r\n"
              "TEXT 89,6,\"1\",0,1,1,\"MARKET\"\r\n"
              "TEXT 28,29,\"2\",0,1,1,\"HEDIYYE KARTI\"\r\n"
              "TEXT 29,29,\"2\",0,1,1,\"HEDIYYE KARTI\"\r\n"
              "TEXT 47,62,\"4\",0,1,1,\"50 AZN\"\r\n"
              "TEXT 48,62,\"4\",0,1,1,\"50 AZN\"\r\n"
              "BARCODE 58,102,\"128\",31,0,0,1,1,\"G0000123\"\r\n"
              "TEXT 63,136,\"2\",0,1,1,\"G0000123\"\r\n"
              "REVERSE 8,24,223,30\r\n"
              "PRINT 2,1\r\n");
}

TEST(LabelJobs, AClothingLabelAsAWholeTsplJobWithThePriceBoxReversedLast) {
    const Record blouse = {{"store", "Moda Evi"},
                           {"price", "49.90 AZN"},
                           {"old", "65.00"},
                           {"title", "Qadın köynəyi"},
                           {"model", "KY-2041"},
                           {"size", "M"},
                           {"color", "Ağ"},
                           {"brand", "Lena"},
                           {"barcode", "4760000000016"}};
    const std::string job =
        build_tspl({blouse}, label_layout_for("geyim", Record::object()), {58, 40, 3});
    // The reversed box covers rows 36 to 124, so the old price at row 128 stays black on white.
    // Its strike bar reaches 2 dots past the text on both sides: 5 characters of 12 dots from 328
    // give 326 to 390. The wide label takes modules of 3 dots, and the bars are centred at (463 −
    // 285) / 2 = 89.
    EXPECT_EQ(job,
              "SIZE 58 mm,40 mm\r\nGAP 3 mm,0\r\nDIRECTION 1\r\nCODEPAGE 437\r\nSPEED 4\r\n"
              "DENSITY 8\r\n"
              "CLS\r\n"
              "TEXT 175,6,\"2\",0,1,1,\"MODA EVI\"\r\n"
              "BAR 12,30,439,2\r\n"
              "TEXT 278,42,\"5\",0,1,1,\"49.90\"\r\n"
              "TEXT 279,42,\"5\",0,1,1,\"49.90\"\r\n"
              "TEXT 334,92,\"3\",0,1,1,\"AZN\"\r\n"
              "TEXT 328,128,\"2\",0,1,1,\"65.00\"\r\n"
              "BAR 326,137,64,2\r\n"
              "TEXT 12,36,\"3\",0,1,1,\"QADIN KOYNEYI\"\r\n"
              "TEXT 13,36,\"3\",0,1,1,\"QADIN KOYNEYI\"\r\n"
              "TEXT 12,66,\"2\",0,1,1,\"Model: KY-2041\"\r\n"
              "TEXT 12,91,\"2\",0,1,1,\"Olcu:  M\"\r\n"
              "TEXT 12,116,\"2\",0,1,1,\"Reng:  Ag\"\r\n"
              "TEXT 12,141,\"2\",0,1,1,\"Brend: Lena\"\r\n"
              "BARCODE 89,187,\"EAN13\",90,0,0,3,3,\"4760000000016\"\r\n"
              "TEXT 153,280,\"2\",0,1,1,\"4760000000016\"\r\n"
              "REVERSE 266,36,185,88\r\n"
              "PRINT 1,1\r\n");
}

TEST(LabelJobs, ZplWritesAReversedBoldTextOnceAndKeepsOrdinaryBoldCopies) {
    const Record card = {{"store", "Market"}, {"price", "50.00 AZN"}, {"barcode", "G0000123"}};
    const std::string job = build_zpl({card}, label_layout_for("gift", Record::object()));
    // Two reversed fields over each other would cancel out to the letters' edges.
    const size_t title = job.find("^FR^FH^FDHEDIYYE KARTI");
    // Stops the test here when the title is absent, since the next search counts on from this
    // position.
    ASSERT_NE(title, std::string::npos);
    // The text begins 9 characters after the match, behind ^FR^FH^FD, so a search from title + 20
    // starts inside the first copy and can find just a second one.
    EXPECT_EQ(job.find("HEDIYYE KARTI", title + 20), std::string::npos);
    // The amount is plain text: both copies stay and print it bold.
    EXPECT_NE(job.find("^FO47,62^A0N,34,34^FH^FD50 AZN^FS\r\n^FO48,62^A0N,34,34^FH^FD50 AZN"),
              std::string::npos);
}

TEST(LabelJobs, CodesThePrinterWouldChangeNeverPrintAsAnotherCode) {
    const LabelLayoutFn layout = label_layout_for("barcode", Record::object());
    Record it = {{"name", "X"}, {"price", "1.00 AZN"}, {"barcode", "4760000000017"}};
    // A wrong check digit goes as Code 128, which the printer does not recompute.
    EXPECT_NE(build_tspl({it}, layout).find("\"128\",50,0,0,2,2,\"4760000000017\""),
              std::string::npos);
    // The N after the height keeps the printer from writing its own line of text with the bars.
    EXPECT_NE(build_zpl({it}, layout).find("^BCN,50,N,N,N,A^FH^FD4760000000017"),
              std::string::npos);
    // A code with letters outside ASCII gets no bars at all, and the label is flagged.
    it["barcode"] = "ŞƏ-100";
    EXPECT_EQ(build_tspl({it}, layout).find("BARCODE"), std::string::npos);
    // "^B" begins the ZPL bar code commands of every symbology, so this rules out EAN-13 and Code
    // 128 alike.
    EXPECT_EQ(build_zpl({it}, layout).find("^B"), std::string::npos);
    EXPECT_TRUE(layout(it, 239, 159).overflow);
    // Even from a layout that places it, such a code reaches no printer as bars.
    const LabelLayoutFn raw = [](const Record&, int, int) {
        // The quote is plain ASCII, but in TSPL it would close the quoted code early. This layout
        // ignores the item and flags nothing, so leaving the bars out is up to the job builder.
        return LabelLayout{{{.kind = "barcode", .h = 40, .code = "AB\"C"}}};
    };
    EXPECT_EQ(build_tspl({it}, raw).find("BARCODE"), std::string::npos);
}

TEST(LabelJobs, EverySizeOfTheListGivesLabelsInsideTheLabelForAPlainItem) {
    // A one-line name, a price and an EAN-13 fit every size, 30 × 15 mm with 31-dot bars.
    const struct {
        double w, h;
        bool barcode_over;
    } sizes[] = {{30, 20, false}, {40, 20, false}, {40, 25, false}, {40, 30, false},
                 {50, 30, false}, {58, 40, false}, {30, 15, false}};
    const Record it = {{"name", "Süd 1 litr"}, {"price", "1.80 AZN"}, {"barcode", "4760000000016"}};
    for (const auto& s : sizes) {
        // Millimetres become whole dots at 203 dpi, the fraction cut off: 30 mm gives 239 and 15
        // mm gives 119.
        const int W = label_dots(s.w, 203), H = label_dots(s.h, 203);
        const LabelLayout l = barcode_layout(it, W, H, {});
        EXPECT_EQ(l.overflow, s.barcode_over) << s.w << "x" << s.h;
        for (const LabelElement& e : l.elements) EXPECT_LE(e.y, H) << s.w << "x" << s.h;
    }
}

}  // namespace
}  // namespace varokan::devices
