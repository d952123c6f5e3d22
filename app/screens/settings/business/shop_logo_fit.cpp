/*
 * Turns a picked file into a small PNG in stages, each of which throws LogoFitError when it fails.
 * The file's size is checked before it is read, the picture's declared size before it is decoded,
 * and only then are the pixels shrunk and encoded. The path variant reads the bytes and hands them
 * to the byte variant, so both obey the same limits.
 */
#include "app/screens/settings/business/shop_logo_fit.h"

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "ui/images.h"

namespace varokan::app {

namespace {

// The sides are compared before their product is formed, so the product is at most 400,000,000 and
// fits even a 32-bit int.
constexpr long long MAX_SIDE = 20'000;
constexpr const char* NOT_A_PICTURE =
    "fayl şəkil deyil və ya bu növ oxunmur (PNG, JPG, GIF, WebP, BMP)";
constexpr const char* BROKEN = "şəkil faylı zədəlidir və ya sonadək yazılmayıb";
constexpr const char* UNREADABLE = "fayl oxunmadı";

// Refuses bytes whose header declares no picture or more pixels than may be decoded.
void check_declared_size(std::string_view bytes) {
    const auto [width, height] = ui::declared_picture_size(bytes);
    if (width <= 0 || height <= 0) throw LogoFitError(NOT_A_PICTURE);
    if (width > MAX_SIDE || height > MAX_SIDE || width * height > ui::MAX_PICTURE_PIXELS)
        throw LogoFitError("şəkil çox böyükdür: " + std::to_string(width) + " × " +
                           std::to_string(height) + " piksel (ən çoxu " +
                           std::to_string(ui::MAX_PICTURE_PIXELS / 1'000'000) + " meqapiksel)");
}

// The size inside SHOP_LOGO_SIDE × SHOP_LOGO_SIDE with the picture's proportions, never
// larger than the picture itself and at least 1 × 1.
std::pair<int, int> fitted_size(int width, int height) {
    // The 1.0 stops enlargement: 1600 × 800 gives min(0.25, 0.5, 1.0) = 0.25 and so 400 × 200,
    // while 300 × 100 keeps its size.
    const double k = std::min({static_cast<double>(SHOP_LOGO_SIDE) / width,
                               static_cast<double>(SHOP_LOGO_SIDE) / height, 1.0});
    // A very thin picture would round to nothing: 4000 × 3 has k = 0.1, and its height of 0.3 is
    // raised from 0 to 1.
    return {std::max(1, static_cast<int>(std::lround(width * k))),
            std::max(1, static_cast<int>(std::lround(height * k)))};
}

// Lets unique_ptr release the image on the throwing paths too.
struct GdFree {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};

// RGBA pixels as a PNG with its alpha channel, at zlib's full compression.
std::string encode_rgba_png(const ui::Pixels& px) {
    std::unique_ptr<gdImage, GdFree> im(gdImageCreateTrueColor(px.width, px.height));
    if (!im) throw LogoFitError(BROKEN);
    gdImageAlphaBlending(im.get(), 0);
    // Without this flag libgd writes the PNG without its alpha channel.
    gdImageSaveAlpha(im.get(), 1);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            // Adding 127 before the division rounds to the nearest step: alpha 255 becomes 0, 128
            // becomes 63 and 0 becomes 127.
            const unsigned char* p = px.at(x, y);
            // libgd's alpha runs from 0 (opaque) to 127 (clear).
            const int alpha = gdAlphaMax - (p[3] * gdAlphaMax + 127) / 255;
            gdImageTrueColorPixel(im.get(), x, y) = gdTrueColorAlpha(p[0], p[1], p[2], alpha);
        }
    int size = 0;
    void* data = gdImagePngPtrEx(im.get(), &size, 9);
    if (!data || size <= 0) throw LogoFitError("şəkil PNG kimi yazılmadı");
    std::string png(static_cast<const char*>(data), static_cast<size_t>(size));
    // The buffer came from libgd's allocator and goes back through gdFree, after its bytes were
    // copied into `png`.
    gdFree(data);
    return png;
}

}  // namespace

FittedLogo fit_shop_logo(std::string_view bytes) {
    check_declared_size(bytes);
    const ui::Pixels source = ui::decode_picture(bytes);
    if (source.empty()) throw LogoFitError(BROKEN);
    const auto [width, height] = fitted_size(source.width, source.height);
    // A picture that already fits skips the resampling, which could only blur it.
    const ui::Pixels fitted = width == source.width && height == source.height
                                  ? source
                                  : ui::resize_pixels(source, width, height);
    if (fitted.empty()) throw LogoFitError(BROKEN);
    return FittedLogo{encode_rgba_png(fitted), fitted.width, fitted.height};
}

FittedLogo fit_shop_logo_file(const std::string& path) {
    // With the error code a missing file is reported as LogoFitError instead of a filesystem
    // exception.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw LogoFitError(UNREADABLE);
    if (size > SHOP_LOGO_MAX_FILE_BYTES)
        throw LogoFitError("fayl çox böyükdür (ən çoxu " +
                           std::to_string(SHOP_LOGO_MAX_FILE_BYTES / (1024 * 1024)) + " MB)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LogoFitError(UNREADABLE);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw LogoFitError(UNREADABLE);
    return fit_shop_logo(bytes);
}

}  // namespace varokan::app
