// Preparing a product picture from files made with libgd: every format it reads, the
// stored form (240 × 240, RGB, progressive, quality 82, within the store's limit), the
// centred square of wide, tall and tiny pictures, a sideways photo stood upright by its
// EXIF orientation, transparency dropped, and the refusals with their texts.
#include "app/screens/product_card/picture_thumb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/app/screens/product_card/test_pictures.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

using namespace varokan::testing;

constexpr int RED = 0xdc2626, GREEN = 0x16a34a, BLUE = 0x2563eb;
constexpr size_t STORE_LIMIT = 400000;

bool near(Rgb got, int colour, int slack = 24) {
    return std::abs(got.r - gdTrueColorGetRed(colour)) <= slack &&
           std::abs(got.g - gdTrueColorGetGreen(colour)) <= slack &&
           std::abs(got.b - gdTrueColorGetBlue(colour)) <= slack;
}

std::string describe(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// What every prepared picture is, whatever it was made from.
void expect_stored_form(const std::string& jpeg) {
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xff\xd8\xff");
    EXPECT_LE(jpeg.size(), STORE_LIMIT);
    EXPECT_TRUE(has_marker(jpeg, 0xc2)) << "progressive frame (SOF2)";
    EXPECT_FALSE(has_marker(jpeg, 0xc0)) << "no baseline frame";
    EXPECT_FALSE(has_marker(jpeg, 0xe1)) << "no EXIF segment: the turn is in the pixels";
    // libjpeg's luminance table starts at 16; quality 82 scales it by 36 %: 6.
    EXPECT_EQ(first_quant_value(jpeg), 6);
    const GdPicture im = decode_jpeg(jpeg);
    ASSERT_TRUE(im);
    EXPECT_EQ(gdImageSX(im.get()), 240);
    EXPECT_EQ(gdImageSY(im.get()), 240);
}

TEST(PictureThumb, EveryFormatBecomesTheStoredForm) {
    const GdPicture source =
        draw_picture(320, 200, [](int x, int) { return x < 160 ? RED : BLUE; });
    for (const auto& [kind, name] :
         std::vector<std::pair<PictureKind, const char*>>{{PictureKind::Jpeg, "jpeg"},
                                                          {PictureKind::Png, "png"},
                                                          {PictureKind::Bmp, "bmp"},
                                                          {PictureKind::Gif, "gif"},
                                                          {PictureKind::Webp, "webp"}}) {
        SCOPED_TRACE(name);
        const std::string jpeg = make_thumb_from_bytes(encode_picture(source.get(), kind));
        expect_stored_form(jpeg);
        const GdPicture im = decode_jpeg(jpeg);
        EXPECT_TRUE(near(pixel_at(im.get(), 30, 120), RED))
            << describe(pixel_at(im.get(), 30, 120));
        EXPECT_TRUE(near(pixel_at(im.get(), 210, 120), BLUE));
    }
}

// An animated GIF: its first frame (red) is the picture, not the second (blue).
TEST(PictureThumb, AnAnimationGivesItsFirstFrame) {
    const auto frame = [](int colour) {
        GdPicture im(gdImageCreate(60, 60));
        gdImageColorAllocate(im.get(), gdTrueColorGetRed(colour), gdTrueColorGetGreen(colour),
                             gdTrueColorGetBlue(colour));
        return im;
    };
    const GdPicture first = frame(RED), second = frame(BLUE);
    int size = 0;
    std::string gif;
    const auto take = [&](void* data) {
        gif.append(static_cast<const char*>(data), static_cast<size_t>(size));
        gdFree(data);
    };
    take(gdImageGifAnimBeginPtr(first.get(), &size, 1, 0));
    take(gdImageGifAnimAddPtr(first.get(), &size, 0, 0, 0, 50, gdDisposalNone, nullptr));
    take(gdImageGifAnimAddPtr(second.get(), &size, 1, 0, 0, 50, gdDisposalNone, first.get()));
    take(gdImageGifAnimEndPtr(&size));
    const GdPicture im = decode_jpeg(make_thumb_from_bytes(gif));
    ASSERT_TRUE(im);
    EXPECT_TRUE(near(pixel_at(im.get(), 120, 120), RED)) << describe(pixel_at(im.get(), 120, 120));
}

// Three bands across the longer side; only the middle one lies in the centred square.
TEST(PictureThumb, TheCentredSquareOfWideTallAndTinyPictures) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : std::vector<Case>{{"wide 4000 x 3000", 4000, 3000},
                                           {"tall 3000 x 4000", 3000, 4000},
                                           {"small 100 x 50", 100, 50},
                                           {"tiny 10 x 10", 10, 10}}) {
        SCOPED_TRACE(c.name);
        const bool wide = c.w >= c.h;
        const int side = std::min(c.w, c.h), strip = (std::max(c.w, c.h) - side) / 2;
        const GdPicture source = draw_picture(c.w, c.h, [&](int x, int y) {
            const int along = wide ? x : y;
            return along < strip ? RED : along >= strip + side ? BLUE : GREEN;
        });
        const std::string jpeg =
            make_thumb_from_bytes(encode_picture(source.get(), PictureKind::Png));
        expect_stored_form(jpeg);
        const GdPicture im = decode_jpeg(jpeg);
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {239, 0}, {0, 239}, {239, 239}, {120, 120}})
            EXPECT_TRUE(near(pixel_at(im.get(), x, y), GREEN))
                << x << "," << y << ": " << describe(pixel_at(im.get(), x, y));
    }
}

// A phone held upright stores its pixels lying on their side (here: the top half red, the
// bottom half blue, 300 x 200) and notes orientation 6, a quarter turn clockwise: upright
// the photo is 200 x 300, red on the right and blue on the left.
TEST(PictureThumb, ASidewaysPhotoIsStoredUpright) {
    const GdPicture stored =
        draw_picture(300, 200, [](int, int y) { return y < 100 ? RED : BLUE; });
    const std::string plain = encode_picture(stored.get(), PictureKind::Jpeg);

    const std::string turned = make_thumb_from_bytes(with_orientation(plain, 6));
    expect_stored_form(turned);
    const GdPicture upright = decode_jpeg(turned);
    EXPECT_TRUE(near(pixel_at(upright.get(), 200, 120), RED))
        << describe(pixel_at(upright.get(), 200, 120));
    EXPECT_TRUE(near(pixel_at(upright.get(), 40, 120), BLUE))
        << describe(pixel_at(upright.get(), 40, 120));

    // Without the tag the same pixels stay as they are: red on top.
    const GdPicture as_is = decode_jpeg(make_thumb_from_bytes(plain));
    EXPECT_TRUE(near(pixel_at(as_is.get(), 120, 40), RED));
    EXPECT_TRUE(near(pixel_at(as_is.get(), 120, 200), BLUE));
}

// The colour under a transparent pixel shows; it is not laid over white or black.
TEST(PictureThumb, TransparencyIsDroppedNotBlended) {
    const GdPicture source = draw_picture(120, 120, [](int x, int) {
        return x < 60 ? gdTrueColorAlpha(0, 160, 0, gdAlphaTransparent)
                      : gdTrueColorAlpha(200, 0, 0, 64);
    });
    const GdPicture im =
        decode_jpeg(make_thumb_from_bytes(encode_picture(source.get(), PictureKind::Png)));
    ASSERT_TRUE(im);
    EXPECT_TRUE(near(pixel_at(im.get(), 40, 120), 0x00a000))
        << describe(pixel_at(im.get(), 40, 120));
    EXPECT_TRUE(near(pixel_at(im.get(), 200, 120), 0xc80000))
        << describe(pixel_at(im.get(), 200, 120));
}

// Noise is the hardest thing to compress: one pass still lands within the store's limit.
TEST(PictureThumb, NoiseStaysWithinTheStoresLimit) {
    std::mt19937 random(7);
    const GdPicture source =
        draw_picture(240, 240, [&](int, int) { return int(random() & 0xffffff); });
    const std::string jpeg = make_thumb_from_bytes(encode_picture(source.get(), PictureKind::Png));
    expect_stored_form(jpeg);
}

TEST(PictureThumb, RefusalsSayWhatIsWrong) {
    TempDir dir;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    };
    const GdPicture small = draw_picture(40, 40, [](int, int) { return GREEN; });
    const std::string png = encode_picture(small.get(), PictureKind::Png);
    // A PNG header that declares 30000 x 30000 pixels: refused before any decoding.
    std::string huge = png;
    huge.replace(16, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8));
    std::string big = png;  // 8000 x 8000: every side allowed, too many pixels in all
    big.replace(16, 8, std::string("\0\0\x1f\x40\0\0\x1f\x40", 8));
    struct Case {
        const char* name;
        std::string path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"text named .jpg", write("note.jpg", "bu şəkil deyil\n"),
         "fayl şəkil deyil və ya bu növ oxunmur (JPG, PNG, WebP, BMP, GIF)"},
        {"empty file", write("empty.png", ""),
         "fayl şəkil deyil və ya bu növ oxunmur (JPG, PNG, WebP, BMP, GIF)"},
        {"cut off", write("cut.png", png.substr(0, png.size() / 2)),
         "şəkil faylı zədəlidir və ya sonadək yazılmayıb"},
        {"huge side", write("huge.png", huge),
         "şəkil çox böyükdür: 30000 × 30000 piksel (ən çoxu 50 meqapiksel)"},
        {"too many pixels", write("big.png", big),
         "şəkil çox böyükdür: 8000 × 8000 piksel (ən çoxu 50 meqapiksel)"},
        {"missing", dir.file("yoxdur.jpg"), "fayl oxunmadı"},
        {"a folder", dir.path().string(), "fayl oxunmadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            _make_thumb(c.path);
            ADD_FAILURE() << "no failure";
        } catch (const ThumbError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    EXPECT_EQ(decode_jpeg(_make_thumb(write("fine.bin", png))) != nullptr, true)
        << "the kind comes from the content, not the name";
}

}  // namespace
}  // namespace varokan::app
