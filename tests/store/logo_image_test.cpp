/*
 * Makes small pictures with libgd, or byte by byte where libgd cannot write the kind needed,
 * passes their encoded bytes to make_logo_png and decodes the result again to look at its pixels.
 * An accepted picture must come back as an 8-bit RGB PNG at most 1000 pixels wide, with
 * transparency blended into white. A refused one must raise ValidationError with a fixed text. The
 * size rules and the Base64 functions are also tested directly, where building a picture would
 * only hide the case.
 */
#include "store/logo_image.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/digest.h"
#include "store/errors.h"
#include "tests/store/logo_texts.h"

namespace varokan {
namespace {

using testing::kLogoTooBig;
using testing::kOpenFailed;

// ---- Pictures made with libgd ----

struct GdImageDeleter {
    // unique_ptr does not call this for a null pointer, so a failed decode can be held in a
    // GdImage and tested.
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

// Plain integers rather than bytes, so that differences can be negative and failures print as
// numbers.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by its name and by the namespace of Rgb; without it a failed comparison
// would print raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// A truecolor picture of one colour; `gd_alpha` is libgd's 0 (opaque) .. 127 (transparent).
GdImage filled(int width, int height, Rgb c, int gd_alpha = gdAlphaOpaque) {
    GdImage im(gdImageCreateTrueColor(width, height));
    // Blending is off so that the rectangle stores the alpha value itself. With blending on, a
    // transparent colour would be mixed into the black the picture starts with and leave it
    // opaque.
    gdImageAlphaBlending(im.get(), 0);
    // libgd writes the alpha channel to a PNG only when told to.
    gdImageSaveAlpha(im.get(), 1);
    // Both corners belong to the rectangle, hence width - 1 and height - 1.
    gdImageFilledRectangle(im.get(), 0, 0, width - 1, height - 1,
                           gdTrueColorAlpha(c.r, c.g, c.b, gd_alpha));
    return im;
}

// A palette picture of one colour.
GdImage filled_palette(int width, int height, Rgb c) {
    // GIF stores palette pictures. Starting from one keeps the colour exact, whereas a truecolor
    // picture would first have to be reduced to a palette.
    GdImage im(gdImageCreate(width, height));
    const int index = gdImageColorAllocate(im.get(), c.r, c.g, c.b);
    gdImageFilledRectangle(im.get(), 0, 0, width - 1, height - 1, index);
    return im;
}

// Runs a libgd writer `write(int* size)` and takes over the bytes it returns.
template <typename Write>
std::string take(Write write) {
    // The buffer belongs to libgd and must go back through gdFree, after its bytes have been
    // copied into the string.
    int size = 0;
    void* data = write(&size);
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    gdFree(data);
    return bytes;
}

std::string png_of(gdImagePtr im) {
    return take([&](int* size) { return gdImagePngPtr(im, size); });
}
// Even at quality 95 JPEG changes colours a little, so comparisons with its pixels need a
// tolerance.
std::string jpeg_of(gdImagePtr im) {
    return take([&](int* size) { return gdImageJpegPtr(im, size, 95); });
}
std::string gif_of(gdImagePtr im) {
    return take([&](int* size) { return gdImageGifPtr(im, size); });
}
// The last argument, 0, asks for uncompressed rows.
std::string bmp_of(gdImagePtr im) {
    return take([&](int* size) { return gdImageBmpPtr(im, size, 0); });
}

using Encoder = std::string (*)(gdImagePtr);

// libgd takes a non-const pointer although it just reads the data. Bytes it cannot decode give a
// null picture, so test the result before using it when the input is in doubt.
GdImage read_png(const std::string& png) {
    return GdImage(
        gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data())));
}

// Works for palette and truecolor pictures alike. The alpha value is dropped, so this tells
// nothing about transparency.
Rgb rgb_at(gdImagePtr im, int x, int y) {
    const int c = gdImageGetTrueColorPixel(im, x, y);
    return {gdTrueColorGetRed(c), gdTrueColorGetGreen(c), gdTrueColorGetBlue(c)};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Checks the PNG header: the stated size, 8 bits a channel, colour type 2 (RGB).
void expect_rgb_png(const LogoPng& logo) {
    const std::string& png = logo.png;
    // A PNG begins with 8 signature bytes, a 4-byte length and the name "IHDR". Width is then at
    // 16, height at 20, bit depth at 24 and colour type at 25. More than 26 bytes are required
    // first, so that the fixed positions below exist.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The cast to unsigned char matters: a byte of 0x80 or more could otherwise extend its
        // sign and overwrite the higher bytes.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return static_cast<int>(v);
    };
    EXPECT_EQ(be32(16), logo.width);
    EXPECT_EQ(be32(20), logo.height);
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 2) << "colour type";
}

// Every pixel of the logo equals `c`, within `tolerance`.
void expect_uniform(const LogoPng& logo, Rgb c, int tolerance = 0) {
    // Looks at decoded pixels, since a correct header says nothing about the picture's content.
    const GdImage im = read_png(logo.png);
    ASSERT_TRUE(im);
    // ASSERT stops at the first wrong pixel; with EXPECT a bad picture of 1000 x 667 would print
    // hundreds of thousands of messages.
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            ASSERT_TRUE(near(rgb_at(im.get(), x, y), c, tolerance))
                << "at " << x << "," << y << ": " << ::testing::PrintToString(rgb_at(im.get(), x, y));
}

// ---- PNG written by hand, for the kinds libgd cannot write (greyscale, odd headers) ----

std::string be32_bytes(std::uint32_t v) {
    // Highest byte first, the order PNG uses for its numbers.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The CRC that PNG requires, one bit at a time. The expression 0 - (crc & 1) is all ones when the
// lowest bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND still has both.
std::string png_chunk(const std::string& type, const std::string& data) {
    return be32_bytes(static_cast<std::uint32_t>(data.size())) + type + data +
           be32_bytes(crc32(type + data));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string zlib_stored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The loop runs at least once, because an empty input still needs one block marked as the
    // last.
    do {
        // A stored block gives its length in 16 bits, so 65535 bytes is the most it can hold.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        out += char(last ? 1 : 0);
        // The length, low byte first, followed by its bitwise complement, which decoders compare
        // with it.
        out += {char(n & 0xff), char(n >> 8), char(~n & 0xff), char((~n >> 8) & 0xff)};
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes. The sum b goes into the upper half, and the result is
    // written high byte first, unlike the block lengths above.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32_bytes((b << 16) | a);
}

// An 8-bit PNG of `colour_type` from `samples` (rows without filter bytes).
std::string raw_png(int width, int height, int colour_type, const std::string& samples) {
    // The row length comes from the samples, so one function serves one or two bytes per pixel: 3
    // x 1 with alpha has 6 samples and a row of 6. The samples must divide evenly by the height.
    const std::size_t row = samples.size() / height;
    std::string filtered;
    // Each row starts with the filter number 0, meaning that its bytes are stored unchanged.
    for (int y = 0; y < height; ++y) filtered += '\0' + samples.substr(y * row, row);
    // After the sizes come bit depth and colour type, then three zeros for compression, filter
    // method and no interlacing.
    const std::string ihdr =
        be32_bytes(width) + be32_bytes(height) + char(8) + char(colour_type) + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) +
           png_chunk("IDAT", zlib_stored(filtered)) + png_chunk("IEND", "");
}

// Checks the text as well as the type, because the refusal for a logo that is too big is also a
// ValidationError. An exception of another type is not caught here and fails the test.
void expect_open_failed(const std::string& bytes) {
    try {
        make_logo_png(bytes);
        ADD_FAILURE() << "no error";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), kOpenFailed);
    }
}

// ---- Size and resizing ----

TEST(LogoImage, NarrowsWidePicturesAndKeepsOthers) {
    struct Case {
        int width, height, want_width, want_height;
    };
    // Only the width is limited: 3000 x 2000 becomes 1000 x 667, from 666.67. A picture of 3000 x
    // 1 would get a height of 0.33 and is held at 1. At exactly 1000 wide, or less, the size is
    // left alone and nothing is enlarged.
    const Case cases[] = {
        {2000, 1125, 1000, 562},  // 562.5 goes to the even neighbour
        {2000, 1127, 1000, 564},  // 563.5 as well
        {3000, 2000, 1000, 667}, {3000, 1, 1000, 1},   {1001, 1, 1000, 1},
        {1000, 700, 1000, 700},  {500, 300, 500, 300}, {1, 1, 1, 1},
    };
    const Rgb colour{30, 120, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const GdImage im = filled(c.width, c.height, colour);
        const LogoPng logo = make_logo_png(png_of(im.get()));
        EXPECT_EQ(logo.width, c.want_width);
        EXPECT_EQ(logo.height, c.want_height);
        expect_rgb_png(logo);
        expect_uniform(logo, colour);  // the filter weights add up to one
    }
}

// Halves go to the even number: 6 x 1000 / 4000 = 1.5 gives 2, and 10 x 1000 / 4000 = 2.5 gives 2
// as well. For 2000 x 1 the half would round to 0, so the lower bound of 1 applies.
TEST(LogoImage, ScaledHeightRoundsHalvesToEven) {
    struct Case {
        int width, height, want;
    };
    const Case cases[] = {
        {2000, 1125, 562}, {2000, 1127, 564},  {2000, 1123, 562},    {3000, 2000, 667},
        {4000, 6, 2},      {4000, 10, 2},      {4000, 3, 1},         {2000, 1, 1},
        {3000, 1, 1},      {1001, 1001, 1000}, {20000, 20000, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaled_height(c.width, c.height, 1000), c.want) << c.width << "x" << c.height;
}

TEST(LogoImage, ResizingKeepsEdgesInPlace) {
    // Black left half, white right half: after halving the edge stays in the middle and
    // the filter's ringing is clipped, not wrapped around.
    const GdImage im = filled(2000, 40, {0, 0, 0});
    // White starts at x = 1000 of 2000, so after halving it must start at 500 of 1000.
    gdImageFilledRectangle(im.get(), 1000, 0, 1999, 39, gdTrueColor(255, 255, 255));
    const LogoPng logo = make_logo_png(png_of(im.get()));
    ASSERT_EQ(logo.width, 1000);
    ASSERT_EQ(logo.height, 20);
    const GdImage out = read_png(logo.png);
    for (int y = 0; y < 20; ++y) {
        // Columns 490 and 510 are far enough from the edge to be exact. At 499 and 500 the filter
        // mixes both sides, so there the test just asks which side of the middle grey they fall
        // on.
        EXPECT_EQ(rgb_at(out.get(), 0, y), (Rgb{0, 0, 0}));
        EXPECT_EQ(rgb_at(out.get(), 490, y), (Rgb{0, 0, 0}));
        EXPECT_EQ(rgb_at(out.get(), 510, y), (Rgb{255, 255, 255}));
        EXPECT_EQ(rgb_at(out.get(), 999, y), (Rgb{255, 255, 255}));
        EXPECT_LT(rgb_at(out.get(), 499, y).r, 128);
        EXPECT_GT(rgb_at(out.get(), 500, y).r, 127);
    }
}

// ---- Transparency and colour kinds ----

TEST(LogoImage, FullyTransparentPictureBecomesWhite) {
    // The hidden colour is black, so simply dropping the alpha channel would give a black logo and
    // fail.
    const GdImage im = filled(300, 200, {0, 0, 0}, gdAlphaTransparent);
    const LogoPng logo = make_logo_png(png_of(im.get()));
    EXPECT_EQ(logo.width, 300);
    EXPECT_EQ(logo.height, 200);
    expect_rgb_png(logo);
    expect_uniform(logo, {255, 255, 255});
}

TEST(LogoImage, BlendsPartlyTransparentPixelsWithWhite) {
    GdImage im = filled(3, 1, {255, 0, 0}, gdAlphaOpaque);
    gdImageSetPixel(im.get(), 1, 0, gdTrueColorAlpha(255, 0, 0, 63));  // alpha 129 of 255
    gdImageSetPixel(im.get(), 2, 0, gdTrueColorAlpha(0, 0, 255, 127));
    const LogoPng logo = make_logo_png(png_of(im.get()));
    expect_rgb_png(logo);
    const GdImage out = read_png(logo.png);
    EXPECT_EQ(rgb_at(out.get(), 0, 0), (Rgb{255, 0, 0}));
    // Red over white at 129/255: the red channel stays at 255, while green and blue become 255 -
    // 129 = 126. The tolerance of 1 allows for rounding.
    EXPECT_TRUE(near(rgb_at(out.get(), 1, 0), {255, 126, 126}, 1))
        << ::testing::PrintToString(rgb_at(out.get(), 1, 0));
    EXPECT_EQ(rgb_at(out.get(), 2, 0), (Rgb{255, 255, 255}));
}

TEST(LogoImage, TransparentColourEntriesBecomeWhite) {
    // A palette PNG with a transparent entry, and an RGB PNG with a transparent colour
    // (tRNS), which libgd hands over as a colour key rather than as alpha.
    const bool palette_cases[] = {true, false};
    for (const bool palette : palette_cases) {
        SCOPED_TRACE(palette ? "palette" : "rgb");
        // The same drawing calls serve both kinds of picture. Saving of alpha is not switched on
        // here, so the truecolor one is written as plain RGB with a transparent colour and not
        // with an alpha channel.
        GdImage im(palette ? gdImageCreate(4, 2) : gdImageCreateTrueColor(4, 2));
        const int green = gdImageColorAllocate(im.get(), 10, 200, 30);
        const int clear = gdImageColorAllocate(im.get(), 1, 2, 3);
        gdImageColorTransparent(im.get(), clear);
        gdImageFilledRectangle(im.get(), 0, 0, 3, 0, green);
        gdImageFilledRectangle(im.get(), 0, 1, 3, 1, clear);
        const std::string png = png_of(im.get());
        // Makes sure that the input is of the kind meant: colour type 3 is a palette, 2 is RGB.
        // Otherwise the test could pass without reaching the case.
        ASSERT_EQ(png[25], palette ? 3 : 2) << "colour type of the input";
        const LogoPng logo = make_logo_png(png);
        expect_rgb_png(logo);
        const GdImage out = read_png(logo.png);
        EXPECT_EQ(rgb_at(out.get(), 2, 0), (Rgb{10, 200, 30}));
        EXPECT_EQ(rgb_at(out.get(), 2, 1), (Rgb{255, 255, 255}));
    }
}

// The sample strings are built with explicit lengths because they contain zero bytes, at which a
// plain literal would end.
TEST(LogoImage, GreyscalePngsAreStoredAsRgb) {
    // Grey, and grey with alpha: an opaque pixel, a transparent one, a half one.
    const LogoPng grey = make_logo_png(raw_png(3, 1, 0, std::string("\x00\x80\xff", 3)));
    expect_rgb_png(grey);
    GdImage out = read_png(grey.png);
    EXPECT_EQ(rgb_at(out.get(), 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(out.get(), 1, 0), (Rgb{128, 128, 128}));
    EXPECT_EQ(rgb_at(out.get(), 2, 0), (Rgb{255, 255, 255}));

    // Pairs of grey and alpha. The first is 0x40 = 64 and opaque, the second fully transparent.
    // The third is black with alpha 128, which over white gives 255 - 128 = 127.
    const LogoPng with_alpha =
        make_logo_png(raw_png(3, 1, 4, std::string("\x40\xff\x00\x00\x00\x80", 6)));
    expect_rgb_png(with_alpha);
    out = read_png(with_alpha.png);
    EXPECT_EQ(rgb_at(out.get(), 0, 0), (Rgb{64, 64, 64}));
    EXPECT_EQ(rgb_at(out.get(), 1, 0), (Rgb{255, 255, 255}));
    EXPECT_TRUE(near(rgb_at(out.get(), 2, 0), {127, 127, 127}, 1))
        << ::testing::PrintToString(rgb_at(out.get(), 2, 0));
}

TEST(LogoImage, ReadsJpegGifAndBmp) {
    struct Case {
        const char* name;
        Encoder encode;
        bool palette;
        int tolerance;
    };
    // JPEG is lossy and gets a tolerance of 3; GIF and BMP must be exact. The GIF case starts from
    // a palette picture, so that no colour reduction gets in the way.
    const Case cases[] = {
        {"jpeg", jpeg_of, false, 3},
        {"gif", gif_of, true, 0},
        {"bmp", bmp_of, false, 0},
    };
    const Rgb colour{200, 40, 90};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GdImage im = c.palette ? filled_palette(1200, 30, colour) : filled(1200, 30, colour);
        const LogoPng logo = make_logo_png(c.encode(im.get()));
        EXPECT_EQ(logo.width, 1000);
        // 30 x 1000 / 1200 = 25, a whole number, so rounding plays no part here.
        EXPECT_EQ(logo.height, 25);
        expect_rgb_png(logo);
        expect_uniform(logo, colour, c.tolerance);
    }
}

TEST(LogoImage, GifTransparencyBecomesWhite) {
    GdImage im(gdImageCreate(5, 5));
    // The transparent entry is black, so a reader that ignored the transparency would produce a
    // black logo.
    const int clear = gdImageColorAllocate(im.get(), 0, 0, 0);
    gdImageColorTransparent(im.get(), clear);
    gdImageFilledRectangle(im.get(), 0, 0, 4, 4, clear);
    const LogoPng logo = make_logo_png(gif_of(im.get()));
    expect_uniform(logo, {255, 255, 255});
}

TEST(LogoImage, AnimatedGifGivesItsFirstFrame) {
    const GdImage red = filled_palette(8, 6, {255, 0, 0});
    const GdImage blue = filled_palette(8, 6, {0, 0, 255});
    // An animated GIF is put together in order: the opening part, then the frames, then the end
    // mark. Each call returns just its own piece, so the pieces are joined here.
    std::string gif =
        take([&](int* size) { return gdImageGifAnimBeginPtr(red.get(), size, 1, 0); });
    for (const GdImage* frame : {&red, &blue})
        gif += take([&](int* size) {
            return gdImageGifAnimAddPtr(frame->get(), size, 1, 0, 0, 10, gdDisposalNone, nullptr);
        });
    gif += take([](int* size) { return gdImageGifAnimEndPtr(size); });
    const LogoPng logo = make_logo_png(gif);
    EXPECT_EQ(logo.width, 8);
    EXPECT_EQ(logo.height, 6);
    expect_uniform(logo, {255, 0, 0});
}

// ---- Refusals ----

TEST(LogoImage, RefusesBytesThatAreNoPicture) {
    const GdImage im = filled(50, 50, {1, 2, 3});
    const std::string png = png_of(im.get());
    const std::string jpeg = jpeg_of(im.get());
    // Several inputs begin with a genuine signature, so recognising the format is not enough to
    // accept them. The halved PNG and the first 200 bytes of the JPEG come from valid pictures and
    // must be refused for being incomplete. Inputs with zero bytes are given with their length.
    const std::string bytes[] = {
        "",
        "hello, this is text",
        std::string("\x89PNG\r\n\x1a\n", 8),
        std::string("\x89PNG\r\n\x1a\n", 8) + "garbage garbage garbage garbage",
        png.substr(0, png.size() / 2),
        std::string("\xff\xd8\xff", 3),
        std::string("\xff\xd8\xff\xe0\x00\x10", 6) + std::string(40, 'x'),
        jpeg.substr(0, 200),
        "BM",
        "BM" + std::string(60, '\0'),
        "GIF89a",
        std::string("GIF89a\x05\x00\x05\x00", 10) + std::string(20, '\x7f'),
        std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8),
    };
    for (const std::string& b : bytes) {
        // Shows the first 16 bytes in escaped form, enough to tell the cases apart without
        // printing binary data.
        SCOPED_TRACE(::testing::PrintToString(b.substr(0, 16)));
        expect_open_failed(b);
    }
}

TEST(LogoImage, RefusesPicturesDeclaredTooLargeInEveryFormat) {
    // Small files whose headers state a side over the limit must be refused before decoding.
    struct Case {
        const char* name;
        Encoder encode;
        bool palette;
    };
    const Case cases[] = {{"png", png_of, false},
                          {"jpeg", jpeg_of, false},
                          {"gif", gif_of, true},
                          {"bmp", bmp_of, false}};
    for (const Case& c : cases) {
        // One side at a time goes over the limit. The area stays tiny, so it is the side length
        // that causes the refusal.
        for (const auto& [w, h] : {std::pair{20001, 1}, std::pair{1, 20001}}) {
            SCOPED_TRACE(::testing::Message() << c.name << " " << w << "x" << h);
            const GdImage im =
                c.palette ? filled_palette(w, h, {9, 9, 9}) : filled(w, h, {9, 9, 9});
            expect_open_failed(c.encode(im.get()));
        }
    }
    // 20000 itself is still allowed. The scaled height would be 0.05 and is raised to 1.
    const GdImage at_limit = filled(20000, 1, {9, 9, 9});
    const LogoPng logo = make_logo_png(png_of(at_limit.get()));
    EXPECT_EQ(logo.width, 1000);
    EXPECT_EQ(logo.height, 1);

    // A header alone, claiming 100000 x 100000, is refused as well.
    const std::string ihdr =
        be32_bytes(100000) + be32_bytes(100000) + std::string("\x08\x02\0\0\0", 5);
    expect_open_failed(std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr));
}

TEST(LogoImage, PictureDimensionLimits) {
    struct Case {
        long long width, height;
        bool allowed;
    };
    // Two limits act together. 20000 x 5000 and 10000 x 10000 both make 100,000,000 pixels and
    // pass; 10000 x 10001 is refused for its area although both sides are allowed, and so is 20000
    // x 20000. A side of zero or less is refused with the same text.
    const Case cases[] = {
        {1, 1, true},      {20000, 5000, true}, {10000, 10000, true},  {5000, 20000, true},
        {20001, 1, false}, {1, 20001, false},   {10000, 10001, false}, {20000, 20000, false},
        {0, 10, false},    {10, 0, false},      {-5, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        if (c.allowed) {
            EXPECT_NO_THROW(check_picture_dimensions(c.width, c.height));
        } else {
            try {
                check_picture_dimensions(c.width, c.height);
                ADD_FAILURE() << "no error";
            } catch (const ValidationError& e) {
                EXPECT_STREQ(e.what(), kOpenFailed);
            }
        }
    }
}

// The limit itself is allowed and one byte more is not. A length of zero passes, since this check
// concerns the upper bound alone.
TEST(LogoImage, RefusesLogoPngOverTheLimit) {
    EXPECT_NO_THROW(check_logo_size(0));
    EXPECT_NO_THROW(check_logo_size(kMaxLogoPngBytes));
    EXPECT_EQ(kMaxLogoPngBytes, 600000u);
    try {
        check_logo_size(kMaxLogoPngBytes + 1);
        ADD_FAILURE() << "no error";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), kLogoTooBig);
    }

    // Noise does not compress: 1000 x 800 of it makes a PNG of about 2.4 MB.
    GdImage noise(gdImageCreateTrueColor(1000, 800));
    // A fixed seed makes the same noise in every run. At exactly 1000 wide the picture is not
    // resized, so no filter smooths the noise, and its dimensions are within the limits; what is
    // refused is the size of the finished PNG.
    std::mt19937 random(7);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            gdImageTrueColorPixel(noise.get(), x, y) = static_cast<int>(random() & 0xffffff);
    try {
        make_logo_png(png_of(noise.get()));
        ADD_FAILURE() << "no error";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), kLogoTooBig);
    }
}

// ---- Base64 ----

TEST(LogoBase64, EncodesAndDecodesTheStandardVectors) {
    // The lengths cover all three remainders of a division by three, and so zero, one and two
    // padding signs. The last entry gives "+" and "/", the two characters of the alphabet that are
    // neither letters nor digits.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64_encode(bytes), text);
        EXPECT_EQ(base64_decode_lenient(text), bytes) << text;
    }
}

TEST(LogoBase64, RoundTripsEveryByteAtEveryLength) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // The steps widen as n grows: 0, 1, 2, 3, 4, 6, 8, 11 and so on up to 231. All three padding
    // cases occur without trying each length.
    for (std::size_t n = 0; n <= all.size(); n += 1 + n / 4) {
        // Taken from the end, so that even the shortest non-empty text holds bytes with the high
        // bit set.
        const std::string bytes = all.substr(all.size() - n);
        const std::string text = base64_encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        // The text stays on one line even when it is long.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(base64_decode_lenient(text), bytes) << n;
    }
}

TEST(LogoBase64, LenientDecoding) {
    // Characters outside the alphabet are skipped, but the padding must be complete. Data that
    // ends in an unfinished group gives nothing at all: "Zm9vY" yields an empty text, not the
    // "foo" of its first four characters.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v\nYmFy", "foobar"},      // line breaks
        {" Zm 9v\tYg==\r\n", "foob"},  // spaces and tabs
        {"Zm9v!!Ym*Fy", "foobar"},     // other junk
        {"!!!", ""},                   // nothing but junk: no bytes, no error
        {"=Zg==", "f"},                // a "=" before any data is skipped
        {"Zg==Zm9v", "f"},             // the padding ends the data
        {"Zm8=Zm9v", "fo"},
        {"Zm9vY", ""},  // a dangling single character
        {"Zg", ""},     // missing padding
        {"Zm8", ""},
        {"Zg=", ""},      // half the padding
        {"Zg=\n=", "f"},  // junk inside the padding is skipped
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(base64_decode_lenient(text), bytes) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace varokan
