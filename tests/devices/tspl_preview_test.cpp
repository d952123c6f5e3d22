#include "devices/tspl_preview.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "devices/barcode_modules.h"
#include "tests/devices/barcode_reader.h"
#include "tests/devices/picture_checks.h"

namespace varokan::devices {
namespace {

using testing::dark;
using testing::dark_in;
using testing::first_dark;

constexpr const char* SIZE_30_20 = "SIZE 30 mm,20 mm\r\n";

TEST(RenderTspl, OnePicturePerPrintAfterCls) {
    const struct {
        const char* job;
        size_t pictures;
    } cases[] = {
        {"SIZE 30 mm,20 mm\r\nTEXT 1,1,\"1\",0,1,1,\"x\"\r\n", 0},  // no CLS
        {"SIZE 30 mm,20 mm\r\nCLS\r\nBAR 1,1,5,5\r\n", 0},           // no PRINT
        {"SIZE 30 mm,20 mm\r\nCLS\r\nPRINT 1,1\r\n", 1},
        {"SIZE 30 mm,20 mm\nCLS\nPRINT 1,1\nCLS\nPRINT 5,1\n", 2},  // copies do not count
        {"CLS\rPRINT 1,1\rPRINT 1,1\r", 1},                          // PRINT with none open
        {"cls\nPRINT 1,1\n", 0},                                      // commands are case-sensitive
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(render_tspl(c.job).size(), c.pictures) << c.job;
}

TEST(RenderTspl, SizeInWholeDotsAndTheGreyFrame) {
    const struct {
        const char* size_line;
        int w, h;
    } cases[] = {{"SIZE 30 mm,20 mm", 478, 318},   // 239 × 159 dots: the fraction dropped
                 {"SIZE 30mm,20mm", 478, 318},
                 {"SIZE 58 mm,40 mm", 926, 638},
                 {"SIZE 30 mm", 1, 1},              // one value changes nothing: 0 × 0 dots
                 {"SIZE 1.5 in,1 in", 1, 1}};
    for (const auto& c : cases) {
        const auto pics = render_tspl(std::string(c.size_line) + "\r\nCLS\r\nPRINT 1,1\r\n", 2);
        ASSERT_EQ(pics.size(), 1u) << c.size_line;
        EXPECT_EQ(pics[0].width(), c.w) << c.size_line;
        EXPECT_EQ(pics[0].height(), c.h) << c.size_line;
    }
    const Picture p = render_tspl(std::string(SIZE_30_20) + "CLS\r\nPRINT 1,1\r\n", 2)[0];
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {477, 317}, {476, 100}, {200, 316}})
        EXPECT_EQ(p.at(x, y), FRAME_GREY) << x << "," << y;
    for (auto [x, y] : {std::pair{2, 2}, {475, 315}, {239, 159}}) EXPECT_EQ(p.at(x, y), RGB_WHITE);
    EXPECT_THROW(render_tspl("SIZE 1.2.3 mm,20 mm\r\n"), std::invalid_argument);
}

TEST(RenderTspl, BarsReverseAndSkippedLines) {
    const std::string job = std::string(SIZE_30_20) +
                            "TEXT 10,10,\"3\",0,1,1,\"before CLS\"\r\n"
                            "CLS\r\n"
                            "BAR 10,10,50,2\r\n"          // columns 20..119, rows 20..23
                            "BAR\t10,40,50,2\r\n"         // a tab after BAR: skipped
                            "BAR 10,60,50,2,1\r\n"        // a fifth field: the first four
                            "BAR 10,80,-5,2\r\n"          // a negative width: no bar
                            "TEXT 20,100,\"3\",0,1,1,\"W\"\r\n"
                            "REVERSE 0,95,30,30\r\n"       // over the text: white on black
                            "REVERSE 230,0,40,10\r\n"      // past the right edge
                            "PRINT 1,1\r\n";
    const Picture p = render_tspl(job, 2)[0];
    EXPECT_EQ(dark_in(p, 20, 20, 119, 23), 100 * 4);
    EXPECT_FALSE(dark(p, 19, 21));
    EXPECT_FALSE(dark(p, 120, 21));
    EXPECT_FALSE(dark(p, 21, 24));
    EXPECT_EQ(dark_in(p, 20, 80, 119, 83), 0);
    EXPECT_EQ(dark_in(p, 20, 120, 119, 123), 100 * 4);
    EXPECT_EQ(dark_in(p, 20, 160, 119, 163), 0);
    // The reversed area is mostly black; the W in it shows white.
    const int area = 60 * 60;
    const int black = dark_in(p, 0, 190, 59, 249);
    EXPECT_GT(black, area / 2);
    EXPECT_LT(black, area);
    // Reversed up to the picture's edge and no further; the frame is drawn after it.
    EXPECT_TRUE(dark(p, 470, 10));
    EXPECT_TRUE(dark(p, 475, 19));
    EXPECT_FALSE(dark(p, 459, 10));
    EXPECT_FALSE(dark(p, 470, 20));
}

TEST(RenderTspl, TextOnThePrinterPitchAndUnknownFonts) {
    // Font 3 at scale 2 is a 45-pixel font on a 32-pixel pitch: "I" sits in each cell.
    const std::string job = std::string(SIZE_30_20) + "CLS\r\nTEXT 10,20,\"3\",0,1,1,\"II\"\r\n" +
                            "TEXT 10,80,\"7\",0,1,1,\"I\"\r\nPRINT 1,1\r\n";
    const Picture p = render_tspl(job, 2)[0];
    EXPECT_GT(dark_in(p, 20, 40, 51, 100), 0);
    EXPECT_GT(dark_in(p, 52, 40, 83, 100), 0);
    EXPECT_EQ(dark_in(p, 84, 40, 200, 100), 0);
    EXPECT_EQ(dark_in(p, 0, 0, 19, 150), 0);
    EXPECT_GT(dark_in(p, 20, 160, 50, 210), 0);  // font "7" draws with the 12 × 20 cell
    // A CLS throws away the label it follows.
    const auto pics = render_tspl(std::string(SIZE_30_20) +
                                  "CLS\r\nTEXT 10,20,\"3\",0,1,1,\"II\"\r\nCLS\r\nPRINT 1,1\r\n");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(dark_in(pics[0], 2, 2, 475, 315), 0);
}

TEST(RenderTspl, BytesThatAreNoUtf8DrawAsReplacementsAndSpoilNothingAfter) {
    const std::string job = std::string(SIZE_30_20) + "CLS\r\nTEXT 10,10,\"3\",0,1,1,\"a\xff\xc3" "b\"\r\n" +
                            "BAR 10,100,50,2\r\nPRINT 1,1\r\n";
    const Picture p = render_tspl(job, 2)[0];
    EXPECT_EQ(dark_in(p, 20, 200, 119, 203), 100 * 4);  // the bar after the text is drawn
    EXPECT_GT(dark_in(p, 20 + 3 * 32, 20, 20 + 4 * 32 - 1, 70), 0);  // "b" in the fourth cell
}

TEST(RenderTspl, Ean13AtItsBoxAndScannable) {
    const std::string job = std::string(SIZE_30_20) +
                            "CLS\r\nBARCODE 20,60,\"EAN13\",50,1,0,2,2,\"4006381333931\"\r\nPRINT 1,1\r\n";
    const Picture p = render_tspl(job, 2)[0];
    // 95 modules of 2 dots from x 20: columns 40 to 419; rows 120 to 220.
    const std::string bits = ean13_modules("4006381333931");
    for (int i = 0; i < 95; ++i) {
        EXPECT_EQ(dark(p, 40 + i * 4 + 1, 150), bits[i] == '1') << i;
        EXPECT_EQ(dark(p, 40 + i * 4 + 1, 220), bits[i] == '1') << i;
    }
    EXPECT_EQ(dark_in(p, 30, 120, 39, 220), 0);
    EXPECT_EQ(dark_in(p, 420, 120, 430, 220), 0);
    EXPECT_EQ(dark_in(p, 40, 221, 419, 223), 0);
    EXPECT_GT(dark_in(p, 140, 224, 320, 270), 0);  // the digits under the bars
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    EXPECT_EQ(testing::read_barcodes(p.png()), std::vector<std::string>{"EAN-13:4006381333931"});
}

TEST(RenderTspl, OtherCodesAsTheLookAlikeOfTheirWidth) {
    const struct {
        const char* symbology;
        const char* code;
        size_t modules;
    } cases[] = {{"EAN13", "400638133393", 101},  // 12 digits: no EAN-13
                 {"ean13", "4006381333931", 95},   // the name in any case
                 {"128", "ABC", 68},
                 {"128", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", 536}};
    for (const auto& c : cases) {
        const std::string job = std::string("SIZE 100 mm,20 mm\r\nCLS\r\nBARCODE 0,10,\"") + c.symbology +
                                "\",20,0,0,1,1,\"" + c.code + "\"\r\nPRINT 1,1\r\n";
        const Picture p = render_tspl(job, 1)[0];
        int last = -1;
        for (int x = 0; x < p.width() - 2; ++x)
            if (dark(p, x, 20)) last = x;
        EXPECT_EQ(last + 1, static_cast<int>(c.modules)) << c.code;  // every pattern ends in a bar
        EXPECT_EQ(dark_in(p, 2, 31, p.width() - 3, 60), 0) << "no digits with the flag 0";
    }
}

}  // namespace
}  // namespace varokan::devices
