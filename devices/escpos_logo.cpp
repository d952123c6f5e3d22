// The receipt logo as an ESC/POS raster picture.
#include <gd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "devices/escpos.h"
#include "store/logo_image.h"

namespace varokan::devices {

namespace {

// Turns a PNG logo into printer raster commands. `logo_escpos` drives the work: `logo_image`
// checks the size in the header, decodes, flattens onto white, turns grey, scales and only then
// decides black or white, and `escpos_raster` packs the dots into bytes. Failures travel as
// exceptions up to `logo_escpos`, which answers them with empty bytes, while direct callers of
// `logo_image` receive them. The gd pictures are held by `Image`, so they are freed on the error
// paths as well.
constexpr int MAX_LOGO_DOTS = 576;
constexpr int WHITE_FROM = 180;
constexpr int RASTER_ROWS = 128;

struct ImageFree {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using Image = std::unique_ptr<gdImage, ImageFree>;

// A PNG gives its size in the IHDR chunk right after the signature: the size is checked
// before anything is decoded, so that a small file cannot make a huge picture.
void check_png_size(const std::string& png) {
    static const std::string SIGNATURE = "\x89PNG\r\n\x1a\n";
    // The first 24 bytes hold the signature (0 to 7), the chunk length (8 to 11), "IHDR" (12 to
    // 15), the width (16 to 19) and the height (20 to 23), so shorter data cannot be checked.
    if (png.size() < 24 || png.compare(0, 8, SIGNATURE) != 0 || png.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error("Loqo PNG şəkli deyil");
    const auto be32 = [&](size_t at) {
        long long v = 0;
        // Builds the number from its highest byte down: 00 00 01 80 gives 384. The unsigned cast
        // stops bytes from 0x80 up from turning negative.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    check_picture_dimensions(be32(16), be32(20));
}

// ITU-R 601 luma in integers, as 8-bit grey conversions compute it.
int grey(int colour) {
    const int r = gdTrueColorGetRed(colour), g = gdTrueColorGetGreen(colour),
              b = gdTrueColorGetBlue(colour);
    // The weights add up to 65536, so white stays exactly 255; 0x8000 rounds to nearest. Pure red
    // gives 76.
    return (r * 19595 + g * 38470 + b * 7471 + 0x8000) >> 16;
}

// The picture laid over white and turned grey (each dot's three channels equal).
Image grey_over_white(gdImagePtr src) {
    const int w = gdImageSX(src), h = gdImageSY(src);
    Image out(gdImageCreateTrueColor(w, h));
    if (!out) throw std::runtime_error("Loqo üçün yaddaş çatmadı");
    gdImageFilledRectangle(out.get(), 0, 0, w - 1, h - 1, gdTrueColor(255, 255, 255));
    // With blending on, the copy mixes each dot with the white below by its transparency, so clear
    // areas end up white and stay unprinted.
    gdImageAlphaBlending(out.get(), 1);
    gdImageCopy(out.get(), src, 0, 0, 0, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = grey(gdImageGetTrueColorPixel(out.get(), x, y));
            gdImageSetPixel(out.get(), x, y, gdTrueColor(v, v, v));
        }
    return out;
}

Image scaled(Image im, int width, int height) {
    // A picture already of the right size is handed back untouched, which spares its edges a
    // needless resampling.
    if (gdImageSX(im.get()) == width && gdImageSY(im.get()) == height) return im;
    // `gdImageScale` uses the method set on the source picture, so this has to come first.
    gdImageSetInterpolationMethod(im.get(), GD_LANCZOS3);
    Image out(gdImageScale(im.get(), width, height));
    if (!out) throw std::runtime_error("Loqonun ölçüsü dəyişmədi");
    return out;
}

}  // namespace

MonoImage logo_image(const std::string& png, int width_dots) {
    check_png_size(png);
    Image src(gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data())));
    if (!src) throw std::runtime_error("Loqo PNG şəkli oxunmadı");
    // Holds the width to 8..576 dots: a request for 0 gives 8 and one for 800 gives 576.
    const int width = std::max(8, std::min(width_dots, MAX_LOGO_DOTS));
    const int height = scaled_height(gdImageSX(src.get()), gdImageSY(src.get()), width);
    Image im = scaled(grey_over_white(src.get()), width, height);
    MonoImage mono{width, height, std::vector<bool>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mono.black[static_cast<size_t>(y) * width + x] =
                gdTrueColorGetRed(gdImageGetTrueColorPixel(im.get(), x, y)) < WHITE_FROM;
    return mono;
}

std::string escpos_raster(const MonoImage& image) {
    // Rounds up to whole bytes: 100 dots need 13 bytes, whose last 4 bits are padding.
    const int row_bytes = (image.width + 7) / 8;
    std::string out;
    // Each band is a complete command with its own header; a height of 300 gives bands of 128, 128
    // and 44 rows.
    for (int top = 0; top < image.height; top += RASTER_ROWS) {
        const int rows = std::min(RASTER_ROWS, image.height - top);
        out += {0x1d, 'v', '0', 0};
        // Both sizes go low byte first, the width counted in bytes and the height in rows.
        out += static_cast<char>(row_bytes & 0xff);
        out += static_cast<char>(row_bytes >> 8);
        out += static_cast<char>(rows & 0xff);
        out += static_cast<char>(rows >> 8);
        for (int y = top; y < top + rows; ++y)
            for (int col = 0; col < row_bytes; ++col) {
                unsigned char byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = col * 8 + bit;
                    // The leftmost dot is the highest bit, so x = 10 sets 0x20 in the second byte.
                    // Padding dots beyond the width stay 0, which is white.
                    if (x < image.width && image.black[static_cast<size_t>(y) * image.width + x])
                        byte |= static_cast<unsigned char>(0x80 >> bit);
                }
                out += static_cast<char>(byte);
            }
    }
    return out;
}

std::string logo_escpos(const std::string& png, int width_dots) {
    if (png.empty()) return {};
    try {
        std::string out = {0x1b, 'a', 1};
        out += escpos_raster(logo_image(png, width_dots));
        out += {0x0a, 0x1b, 'a', 0};
        return out;
    } catch (...) {
        // A logo that cannot be drawn costs only the logo: `build_escpos_styled` appends these
        // empty bytes and the receipt still prints.
        return {};
    }
}

}  // namespace varokan::devices
