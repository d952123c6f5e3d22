/*
 * Checks how a logo picture becomes printer bytes. Small PNG files are drawn dot by dot with gd,
 * then given to logo_escpos, whose ESC/POS output is compared byte for byte, or to logo_image,
 * whose scaled black-and-white dots are looked at directly. Unusable pictures must give an empty
 * text from the first, while the second throws.
 */
#include <gd.h>
#include <gtest/gtest.h>

#include <functional>

#include "devices/escpos.h"
#include "tests/devices/bytes.h"
#include "tests/gd_pictures.h"

namespace varokan::devices {
namespace {

using testing::hex;
using testing::spaced_hex;

// A PNG w × h whose dot colour is given by `colour(x, y)` (a gd true colour, alpha included).
std::string png_of(int w, int h, const std::function<int(int, int)>& colour) {
    gdImagePtr im = gdImageCreateTrueColor(w, h);
    // With blending on, gd would mix a transparent dot into the black canvas and its alpha would
    // be lost; the next call makes the PNG keep that alpha.
    gdImageAlphaBlending(im, 0);
    gdImageSaveAlpha(im, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) gdImageSetPixel(im, x, y, colour(x, y));
    std::string png = varokan::testing::png_bytes(im);
    gdImageDestroy(im);
    return png;
}

const int BLACK = gdTrueColor(0, 0, 0);
const int WHITE = gdTrueColor(255, 255, 255);

TEST(LogoEscpos, CentredRasterOfTheBlackDots) {
    // Row 0: the left half black. Row 1: grey 180 (white) and 179 (black) halves, then a
    // fully transparent black (white over the paper). Row 2: the two end dots black.
    const std::string png = png_of(16, 3, [](int x, int y) {
        if (y == 0) return x < 8 ? BLACK : WHITE;
        if (y == 1)
            return x < 4   ? gdTrueColor(180, 180, 180)
                   : x < 8 ? gdTrueColor(179, 179, 179)
                           : gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent);
        return x == 0 || x == 15 ? BLACK : WHITE;
    });
    // After 1D 76 30 00 come the bytes per row (2) and the rows (3), low byte first. The leftmost
    // dot is the highest bit: four white and four black dots give 0F, the two end dots 80 01.
    EXPECT_EQ(spaced_hex(logo_escpos(png, 16)),
              spaced_hex(hex("1B 61 01 1D 76 30 00 02 00 03 00 FF 00 0F 00 80 01 0A 1B 61 00")));
}

TEST(LogoEscpos, RowsPadToWholeBytesAndSplitInto128RowBlocks) {
    const std::string png = png_of(10, 130, [](int x, int) { return x == 9 ? BLACK : WHITE; });
    const std::string bytes = logo_escpos(png, 10);
    std::string rows128, rows2;
    // Dot 9 is the second bit of the second byte, hence 00 40. The 130 rows go out as 128 and 2,
    // with centring and line feed sent once around both blocks.
    for (int i = 0; i < 128; ++i) rows128 += hex("00 40");
    for (int i = 0; i < 2; ++i) rows2 += hex("00 40");
    EXPECT_EQ(spaced_hex(bytes),
              spaced_hex(hex("1B 61 01 1D 76 30 00 02 00 80 00") + rows128 +
                         hex("1D 76 30 00 02 00 02 00") + rows2 + hex("0A 1B 61 00")));
}

TEST(LogoImage, WidthIsKeptBetween8And576AndHeightFollows) {
    const std::string png = png_of(100, 50, [](int, int) { return BLACK; });
    // The height follows the width after it is limited: 1000 becomes 576, and 576 × 50 / 100 =
    // 288.
    const struct {
        int asked;
        int width;
        int height;
    } cases[] = {{200, 200, 100}, {4, 8, 4}, {1000, 576, 288}, {100, 100, 50}, {288, 288, 144}};
    for (const auto& c : cases) {
        const MonoImage im = logo_image(png, c.asked);
        EXPECT_EQ(im.width, c.width) << c.asked;
        EXPECT_EQ(im.height, c.height) << c.asked;
        EXPECT_EQ(im.black.size(), static_cast<size_t>(c.width) * c.height);
        EXPECT_TRUE(im.black[0]) << "a black picture stays black when scaled";
    }
}

TEST(LogoEscpos, NothingForNoPictureAndNeverThrows) {
    EXPECT_EQ(logo_escpos("", 384), "");
    EXPECT_EQ(logo_escpos("not a picture", 384), "");
    std::string png = png_of(4, 4, [](int, int) { return BLACK; });
    EXPECT_EQ(logo_escpos(png.substr(0, png.size() / 2), 384), "");
    // A header that claims 30000 × 30000 dots is refused before anything is decoded.
    png[16] = 0, png[17] = 0, png[18] = 0x75, png[19] = 0x30;
    // A PNG holds its width in bytes 16 to 19 and its height in 20 to 23, highest byte first;
    // 0x7530 is 30000.
    png[20] = 0, png[21] = 0, png[22] = 0x75, png[23] = 0x30;
    EXPECT_EQ(logo_escpos(png, 384), "");
    EXPECT_THROW(logo_image(png, 384), std::runtime_error);
}

}  // namespace
}  // namespace varokan::devices
