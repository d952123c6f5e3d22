/*
 * Checks pictures on their way from file bytes to the screen, using data made on the spot so that
 * the right colours are known. Small helpers paint pixels or encode files; decode_picture and
 * resize_pixels are then checked on raw pixels, and ThemedImage through the Tk photos it makes for
 * each mode and scaling. The widget test reads colours back from the screen, which covers the
 * whole path. Unreadable data must end as an empty image and not as an error.
 */
#include "ui/images.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/ui/ui_fixture.h"
#include "tests/gd_pictures.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::ui::testing {

namespace {

// One pixel with channels from 0 to 255, where an alpha of 255 is opaque. They are ints so that
// tests can compare and subtract them without byte overflow.
struct Rgba {
    int r, g, b, a;
};

Pixels solid(int w, int h, Rgba c) {
    Pixels px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // at() points to the four bytes of one pixel in the order red, green, blue, alpha.
            unsigned char* p = px.at(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return px;
}

// Left half `left`, right half fully transparent black.
Pixels half(int w, int h, Rgba left) {
    // Starts fully clear, then paints columns 0 to w / 2 - 1. A width of 4 gives two painted
    // columns and two clear ones.
    Pixels px = solid(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            unsigned char* p = px.at(x, y);
            p[0] = left.r, p[1] = left.g, p[2] = left.b, p[3] = left.a;
        }
    return px;
}

Rgba rgba_at(const Pixels& px, int x, int y) {
    const unsigned char* p = px.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Picture files made with libgd: the left half red, the right half blue, or transparent
// where the format can say so.
std::string encode(const std::string& format, int w, int h, bool transparent_right) {
    // GIF stores palette colours, so it starts from a palette image; the other formats start from
    // true colour.
    gdImagePtr im = format == "gif" ? gdImageCreate(w, h) : gdImageCreateTrueColor(w, h);
    // With blending on, painting the clear colour would leave what lies beneath unchanged. Off, it
    // replaces the pixels, and the next call has the alpha written to the file.
    gdImageAlphaBlending(im, 0);
    gdImageSaveAlpha(im, 1);
    // gd counts alpha the other way round from Rgba: 0 is opaque and 127 is fully clear.
    const int red = gdImageColorAllocateAlpha(im, 255, 0, 0, 0);
    const int blue = gdImageColorAllocateAlpha(im, 0, 0, 255, 0);
    const int clear = gdImageColorAllocateAlpha(im, 0, 0, 0, 127);
    // GIF has no alpha channel; it can only mark one palette entry as transparent.
    if (format == "gif") gdImageColorTransparent(im, clear);
    // gd includes both corners of a rectangle, hence the - 1: for a width of 16 the halves are
    // columns 0 to 7 and 8 to 15.
    gdImageFilledRectangle(im, 0, 0, w / 2 - 1, h - 1, red);
    gdImageFilledRectangle(im, w / 2, 0, w - 1, h - 1, transparent_right ? clear : blue);
    int size = 0;
    void* data = nullptr;
    if (format == "png")
        data = gdImagePngPtr(im, &size);
    else if (format == "gif")
        data = gdImageGifPtr(im, &size);
    else if (format == "jpeg")
        data = gdImageJpegPtr(im, &size, 95);
    else if (format == "webp")
        data = gdImageWebpPtrEx(im, &size, 101);  // lossless
    else if (format == "bmp")
        data = gdImageBmpPtr(im, &size, 0);
    // The encoded bytes are a separate buffer, so the image can go before they are read.
    gdImageDestroy(im);
    return varokan::testing::gd_bytes(data, size);
}

// A JPEG with an EXIF block that holds only the orientation tag.
std::string with_orientation(const std::string& jpeg, int orientation) {
    // The lengths are given explicitly here and below because the bytes include zeros, at which a
    // plain C string would end.
    std::string tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += std::string("\0\x01", 2);                    // one entry
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);  // orientation, short, 1
    // The value is a two-byte number, high byte first, at the start of a four-byte field; the last
    // two bytes only fill it up.
    tiff += std::string(1, '\0') + char(orientation) + std::string(2, '\0');
    tiff += std::string(4, '\0');  // no next entry list
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment's length counts its own two bytes but not the marker before them: a body of 32
    // bytes gives 34.
    const size_t len = body.size() + 2;
    std::string app1 = std::string("\xFF\xE1", 2) + char(len >> 8) + char(len & 255) + body;
    // A JPEG begins with a two-byte start marker, and the new block goes right behind it, before
    // everything else.
    return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

// Splits "#rrggbb" into numbers: "#1f2328" gives 31, 35, 40. A channel that cannot be read stays
// 0.
std::vector<int> channels(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex.c_str(), "#%2x%2x%2x", &r, &g, &b);
    return {int(r), int(g), int(b)};
}

// Compares channel by channel, so a tolerance of 4 allows each of the three to be off by 4.
void expect_near(const std::string& hex, std::vector<int> want, int tolerance,
                 const std::string& what) {
    const auto got = channels(hex);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << ": " << hex;
}

}  // namespace

using Images = UiTest;

TEST_F(Images, DecodesEachFormatWithItsTransparency) {
    struct Case {
        std::string format;
        bool alpha;  // the format keeps transparency
        int tolerance;
    };
    // The formats that keep pixels exactly get a tolerance of 0. JPEG is lossy, so its channels
    // may be off by up to 40.
    for (const Case& c : {Case{"png", true, 0}, Case{"gif", true, 0}, Case{"webp", true, 0},
                          Case{"bmp", false, 0}, Case{"jpeg", false, 40}}) {
        SCOPED_TRACE(c.format);
        const Pixels px = decode_picture(encode(c.format, 16, 8, c.alpha));
        ASSERT_FALSE(px.empty());
        EXPECT_EQ(px.width, 16);
        EXPECT_EQ(px.height, 8);
        // Columns 2 and 13 lie well away from the border at column 8, where JPEG mixes the two
        // colours.
        const Rgba left = rgba_at(px, 2, 4), right = rgba_at(px, 13, 4);
        EXPECT_NEAR(left.r, 255, c.tolerance);
        EXPECT_NEAR(left.g, 0, c.tolerance);
        EXPECT_EQ(left.a, 255);
        if (c.alpha) {
            // Only the alpha is checked, because the colour of a fully clear pixel is not visible.
            EXPECT_EQ(right.a, 0);
        } else {
            EXPECT_NEAR(right.b, 255, c.tolerance);
            EXPECT_EQ(right.a, 255);
        }
    }
}

TEST_F(Images, BrokenEmptyOrHugeDataGivesNoPicture) {
    const std::string png = encode("png", 16, 8, true);
    std::string huge_png = png;  // a valid header that declares 60000 × 60000 pixels
    // In a PNG the width is at byte 16 and the height at byte 20, four bytes each with the high
    // byte first.
    for (int i : {16, 20}) huge_png.replace(i, 4, std::string("\0\0\xEA\x60", 4));
    std::string garbled = png;
    // The signature and header take the first 33 bytes and stay whole, so the damage is met only
    // after the header has been read.
    for (size_t i = 40; i < garbled.size(); ++i) garbled[i] = char(i * 7);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "şəkil deyil"},
        {"png signature only", png.substr(0, 8)},
        {"cut png", png.substr(0, png.size() / 2)},
        {"garbled png", garbled},
        {"huge png", huge_png},
        {"jpeg start only", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)},
        {"gif header only", std::string("GIF89a\x10\0\x08\0", 10)},
        {"riff without webp", std::string("RIFF\0\0\0\0WAVEfmt ", 16)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(decode_picture(bytes).empty());
        const ThemedImage img = ThemedImage::from_bytes(bytes, 24, 24);
        EXPECT_TRUE(img.empty());
        // An empty image gives a null option at any scaling, which the label below must accept as
        // having no picture.
        EXPECT_TRUE(img.option(1.5).is_null());
        // A label given the empty image shows its text.
        auto* label = root->make<Label>(Record{{"text", "Məhsul"}, {"image", img.option()}});
        label->pack();
        settle();
        // A width above 20 shows that the text takes up room, so the empty image has not replaced
        // it.
        EXPECT_GT(label->req_width(), 20);
        label->destroy();
    }
    EXPECT_TRUE(ThemedImage::from_file("/yoxdur/şəkil.png", 24, 24).empty());
    // One readable picture of two is shown in both modes.
    const ThemedImage one = ThemedImage::from_bytes("xarab", png, 24, 24);
    ASSERT_FALSE(one.empty());
    // The light picture is unreadable, so the dark one serves both modes and both names are the
    // same photo.
    const auto [l, d] = one.names(1.0);
    EXPECT_EQ(l, d);
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(Images, CameraPicturesAreTurnedUpright) {
    // 16 × 8: red on the left, blue on the right, as the sensor stored it.
    const std::string jpeg = encode("jpeg", 16, 8, false);
    struct Case {
        int orientation;
        int width, height;
        bool red_first;  // red at the top (turned) or on the left (not turned)
    };
    // Orientation 1 leaves the picture as it is and 3 turns it by half. 6 and 8 are quarter turns,
    // so 16 × 8 becomes 8 × 16.
    for (const Case& c : {Case{1, 16, 8, true}, Case{3, 16, 8, false}, Case{6, 8, 16, true},
                          Case{8, 8, 16, false}}) {
        SCOPED_TRACE(c.orientation);
        const Pixels px = decode_picture(with_orientation(jpeg, c.orientation));
        ASSERT_FALSE(px.empty());
        EXPECT_EQ(px.width, c.width);
        EXPECT_EQ(px.height, c.height);
        // The point (2, 2) lies in the first half in either layout, left or top. Comparing red
        // with blue is enough and is not upset by JPEG's losses.
        const Rgba first = rgba_at(px, 2, 2);
        EXPECT_EQ(first.r > first.b, c.red_first);
    }
}

TEST_F(Images, ResizingKeepsColourAtTransparentEdgesAndSmoothsDrawnIcons) {
    // Averaging red with transparent black must give half-transparent red, not dark red.
    const Pixels small = resize_pixels(half(4, 2, {255, 0, 0, 255}), 1, 1);
    // Half of the pixels are opaque, so the alpha comes to about 128. The red must be weighted by
    // alpha: a plain average would also halve it to about 128.
    const Rgba mixed = rgba_at(small, 0, 0);
    EXPECT_GE(mixed.r, 250);
    EXPECT_NEAR(mixed.a, 128, 3);

    // An icon drawn at twice its size with hard edges gets in-between edge pixels.
    Pixels icon(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Distances are taken from pixel centres, hence the 0.5, which makes the circle of
            // radius 20 symmetrical around (24, 24).
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
            unsigned char* p = icon.at(x, y);
            // Alpha is either 255 or 0, so a value in between after resizing can come only from
            // smoothing.
            p[0] = 30, p[1] = 90, p[2] = 200, p[3] = dx * dx + dy * dy <= 20 * 20 ? 255 : 0;
        }
    const Pixels shown = resize_pixels(icon, 24, 24);
    int partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int a = rgba_at(shown, x, y).a;
            partial += a > 0 && a < 255;
        }
    EXPECT_GT(partial, 12);
    // The middle must stay fully opaque and the corner outside the circle fully clear, so
    // smoothing touches only the edge.
    EXPECT_EQ(rgba_at(shown, 12, 12).a, 255);
    EXPECT_EQ(rgba_at(shown, 0, 0).a, 0);
}

TEST_F(Images, DisplaySizeFollowsTheAspectRatioWhereASideIsMissing) {
    const Pixels wide = solid(100, 50, {10, 20, 30, 255});
    struct Case {
        int w, h, want_w, want_h;
    };
    // A side of 0 is worked out from the other: 40 wide for a 100 × 50 picture gives 20 high. With
    // both missing the picture's own size counts, with both given the ratio is ignored, and 1 wide
    // would give half a pixel, which is raised to 1.
    for (const Case& c : {Case{40, 0, 40, 20}, Case{0, 10, 20, 10}, Case{0, 0, 100, 50},
                          Case{30, 30, 30, 30}, Case{1, 0, 1, 1}}) {
        const ThemedImage img = ThemedImage::from_pixels(wide, c.w, c.h);
        EXPECT_EQ(img.width(), c.want_w) << c.w << "x" << c.h;
        EXPECT_EQ(img.height(), c.want_h) << c.w << "x" << c.h;
    }
    // Sizes are logical, so 24 at a scaling of 1.25 is 30 pixels on the screen.
    EXPECT_EQ(ThemedImage::from_pixels(wide, 24, 24).size_at(1.25), std::make_pair(30, 30));
}

TEST_F(Images, PhotosAreMadeOncePerSizeSharedAndFreedWithTheLastCopy) {
    // Kept outside the block below, so the names can still be looked up once the images that own
    // the photos have ended.
    std::vector<std::string> made;
    {
        const ThemedImage same = ThemedImage::from_pixels(solid(48, 48, {0, 128, 0, 255}), 24, 24);
        const ThemedImage pair = ThemedImage::from_pixels(solid(48, 48, {200, 0, 0, 255}),
                                                          solid(48, 48, {0, 0, 200, 255}), 24, 24);
        struct Case {
            double scaling;
            int side;
        };
        for (const Case& c : {Case{1.0, 24}, Case{1.25, 30}, Case{1.5, 36}}) {
            const auto [l, d] = same.names(c.scaling);
            EXPECT_EQ(l, d);  // one picture for both modes: one photo
            EXPECT_EQ(same.names(c.scaling), std::make_pair(l, d));
            EXPECT_EQ(tk({"image", "width", l}), std::to_string(c.side));
            EXPECT_EQ(tk({"image", "height", l}), std::to_string(c.side));
            const auto [pl, pd] = pair.names(c.scaling);
            EXPECT_NE(pl, pd);
            EXPECT_EQ(tk({"image", "width", pd}), std::to_string(c.side));
            made.insert(made.end(), {l, pl, pd});
        }
        // Three scalings make three photos for the single picture and six for the light and dark
        // pair. The repeated names() calls above must not have added more.
        EXPECT_EQ(same.photo_count(), 3u);
        EXPECT_EQ(pair.photo_count(), 6u);
        EXPECT_NE(same.names(1.0), same.names(1.5));

        ThemedImage copy = same;
        // A copy shares the photos: same names, and the count stays at 3.
        EXPECT_EQ(copy.names(1.0), same.names(1.0));
        EXPECT_EQ(copy.photo_count(), 3u);
    }
    // Both images and the copy have ended by now, so Tk must no longer know a single one of the
    // collected names.
    const auto names = split_list(tk({"image", "names"}));
    for (const auto& name : made)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " outlived its image";
}

TEST_F(Images, LabelsAndButtonsShowThePictureWithItsAlphaInBothModesAndAtEveryScaling) {
    // Light: opaque blue square inside a clear border; dark: green. Half-transparent red
    // on the button.
    auto framed = [](Rgba c) {
        // The coloured square covers 12 to 35 of 48 pixels. Shown at 24, it is 12 wide with a
        // clear border of 6 on each side.
        Pixels px = solid(48, 48, {0, 0, 0, 0});
        for (int y = 12; y < 36; ++y)
            for (int x = 12; x < 36; ++x) {
                unsigned char* p = px.at(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        return px;
    };
    ThemedImage picture =
        ThemedImage::from_pixels(framed({0, 0, 255, 255}), framed({0, 160, 0, 255}), 24, 24);
    const ThemedImage glass = ThemedImage::from_pixels(solid(24, 24, {255, 0, 0, 128}), 24, 24);
    auto* label = root->make<Label>(Record{{"text", ""}, {"image", picture.option()}});
    label->pack(Record{{"pady", 10}});
    auto* button = root->make<Button>(Record{{"text", "Səbət"},
                                             {"image", glass.option_for(*root)},
                                             {"compound", "left"},
                                             {"fg_color", "#ffffff"},
                                             {"text_color", "#1f2328"},
                                             {"hover_color", "#ffffff"},
                                             {"width", 0}});
    button->pack(Record{{"pady", 10}});
    settle();
    screenshot("images_light");

    auto centre = [&] { return std::make_pair(label->width() / 2, label->height() / 2); };
    auto [cx, cy] = centre();
    const std::string behind = tk({label->path(), "cget", "-background"});
    EXPECT_EQ(pixel(label->path(), cx, cy), "#0000ff");
    // The square reaches 6 pixels from the centre and the picture 12, so 10 to the left falls in
    // the clear border.
    EXPECT_EQ(pixel(label->path(), cx - 10, cy), behind);  // the clear border shows the label
    // Half-transparent red over the white button: pink, not red and not white.
    const std::string glass_name = mode_color(button->cget("image"));
    const int bw = button->width(), bh = button->height();
    // Walks along the middle row from the left to the first pixel with green below 200. The white
    // button has 255 there and the pink picture about 127, and the picture comes before the text.
    int gx = -1;
    for (int x = 0; x < bw && gx < 0; ++x)
        if (channels(pixel(button->path(), x, bh / 2))[1] < 200) gx = x;
    ASSERT_GE(gx, 0) << "no picture on the button";
    // The picture is 24 wide, so 12 further on is its middle. Red at alpha 128 over white leaves
    // 255 × 127 / 255 = 127 of green and blue.
    expect_near(pixel(button->path(), gx + 12, bh / 2), {255, 127, 127}, 4, "blended glass");
    EXPECT_EQ(tk({"image", "width", glass_name}), "24");

    set_appearance_mode("dark");
    // The centre is worked out anew after each change, as the label's size may have changed with
    // it.
    std::tie(cx, cy) = centre();
    EXPECT_EQ(pixel(label->path(), cx, cy), "#00a000");
    screenshot("images_dark");

    // A new scaling swaps in the photos of the new size, and configuring the same image
    // again changes nothing.
    root->set_scaling(1.5);
    settle();
    const Record shown = label->cget("image");
    // The option is an array with the light name first; the check stops the test before an element
    // is read from anything else.
    ASSERT_TRUE(shown.is_array());
    EXPECT_EQ(tk({"image", "width", shown[0].get<std::string>()}), "36");
    EXPECT_EQ(shown, picture.option(1.5));
    EXPECT_EQ(tk({"image", "width", mode_color(button->cget("image"))}), "36");
    std::tie(cx, cy) = centre();
    EXPECT_EQ(pixel(label->path(), cx, cy), "#00a000");
    // At 1.5 the square reaches 9 pixels from the centre and the picture 18, so 15 is in the
    // border again.
    EXPECT_EQ(pixel(label->path(), cx - 15, cy), tk({label->path(), "cget", "-background"}));
    screenshot("images_dark_150");

    // The image ends while the label still shows it: later redraws show no picture and
    // raise nothing.
    picture = ThemedImage();
    set_appearance_mode("light");
    root->set_scaling(1.0);
    settle();
    // The label keeps an option of two empty names, not the names of photos that are gone.
    EXPECT_EQ(label->cget("image"), Record::array({"", ""}));
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(Images, LoadsPicturesFromFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "varokan-images-test";
    std::filesystem::create_directories(dir);
    const auto light = dir / "işıq.png", dark = dir / "qaranlıq.gif";
    std::ofstream(light, std::ios::binary) << encode("png", 32, 16, true);
    std::ofstream(dark, std::ios::binary) << encode("gif", 32, 16, false);
    const ThemedImage img = ThemedImage::from_files(light.string(), dark.string(), 40, 0);
    ASSERT_FALSE(img.empty());
    // The file is 32 × 16, so a width of 40 with no height given makes it 20 high.
    EXPECT_EQ(img.height(), 20);
    const auto [l, d] = img.names(1.0);
    EXPECT_NE(l, d);
    // Right half: clear in the PNG, blue in the GIF.
    EXPECT_EQ(tk({l, "transparency", "get", 35, 10}), "1");
    // Column 35 of 40 is in the right half. Tk reports 1 for a transparent pixel and 0 for one
    // that is drawn.
    EXPECT_EQ(tk({d, "transparency", "get", 35, 10}), "0");
    std::filesystem::remove_all(dir);
}

}  // namespace varokan::ui::testing
