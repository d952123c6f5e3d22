#include "devices/label_picture.h"

#include <gtest/gtest.h>

#include "devices/price_tags.h"
#include "tests/devices/picture_checks.h"

namespace varokan::devices {
namespace {

using testing::dark;
using testing::dark_in;
using testing::first_dark;

TEST(LabelFonts, WindowsNamesFindTheirStandIns) {
    const struct {
        const char* name;
        const char* found;  // the file's base name, "" for none
    } cases[] = {{"DejaVuSansMono.ttf", "DejaVuSansMono.ttf"},
                 {"dejavusansmono.TTF", "DejaVuSansMono.ttf"},
                 {"segoeuib.ttf", "NotoSans-Bold.ttf"},
                 {"segoeui.ttf", "NotoSans-Regular.ttf"},
                 {"consola.ttf", "NotoSansMono-Regular.ttf"},
                 {"no-such-font.ttf", ""}};
    for (const auto& c : cases) {
        const std::string path = font_file(c.name);
        if (*c.found && path.empty()) GTEST_SKIP() << c.found << " is not installed";
        EXPECT_EQ(path.empty() ? "" : path.substr(path.find_last_of('/') + 1), c.found) << c.name;
    }
    // The manat sign: the tags write "₼" only in a font that has it.
    EXPECT_TRUE(Font::open({"NotoSans-Bold.ttf"}, 20).has_char(0x20BC));
    EXPECT_FALSE(Font::open({"DejaVuSans-Bold.ttf"}, 20).has_char(0x20BC));
    EXPECT_TRUE(tag_font(31, true).has_char(0x20BC));
    // No file of the list: the fallback face still draws and measures.
    const Font fallback = Font::open({"no-such-font.ttf"}, 24);
    EXPECT_TRUE(fallback.path().empty());
    EXPECT_GT(fallback.advance("abc"), 10);
    EXPECT_EQ(tag_font(2.2).size(), 6);  // never below 6 pixels
}

TEST(LabelCanvas, RectanglesIncludeBothCornersAndTextSitsOnItsAnchor) {
    Picture p(200, 120);
    p.canvas().fill(10, 10, 19, 14, RGB_BLACK);
    EXPECT_TRUE(dark(p, 10, 10));
    EXPECT_TRUE(dark(p, 19, 14));
    EXPECT_FALSE(dark(p, 20, 14));
    EXPECT_FALSE(dark(p, 19, 15));
    p.canvas().fill(30, 30, 29, 40, RGB_BLACK);  // the last column before the first: nothing
    EXPECT_FALSE(dark(p, 29, 35));
    EXPECT_FALSE(dark(p, 30, 35));
    p.canvas().outline(0, 0, 199, 119, 2, FRAME_GREY);
    EXPECT_EQ(p.at(1, 60), FRAME_GREY);
    EXPECT_EQ(p.at(2, 60), RGB_WHITE);
    p.invert(0, 0, 1000, 0);  // past the edge: only the inside
    EXPECT_EQ(p.at(100, 0), (Rgb{75, 75, 75}));
    // "H" with its top-left point at (100, 50): its ink starts just below row 50 and ends
    // above the baseline, right of column 100.
    const Font font = Font::mono(40);
    Picture t(200, 120);
    t.canvas().text(100, 50, "H", font, RGB_BLACK);
    int top = 1000, bottom = -1, left = 1000;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if (dark(t, x, y)) top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x);
    EXPECT_GE(top, 50);
    EXPECT_LE(bottom, 50 + static_cast<int>(font.ascent()) + 1);
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 110);
    // Anchored at the right end of its descender line, the text ends left of the point.
    Picture r(200, 120);
    r.canvas().text(150, 100, "H", font, RGB_BLACK, Anchor::RightBottom);
    for (int y = 0; y < 120; ++y)
        for (int x = 151; x < 200; ++x) EXPECT_FALSE(dark(r, x, y));
    EXPECT_EQ(p.png().substr(1, 3), "PNG");
}

}  // namespace
}  // namespace varokan::devices
