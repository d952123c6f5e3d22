/*
 * Turns the bytes of a picture into a small square JPEG, with the cheap refusals ahead of the
 * expensive work. A path is read into memory under a size limit and then joins the route for
 * bytes: the header is checked, the picture decoded upright, cut to a square, resampled and
 * encoded. The large buffers are let go between these stages to keep the peak of memory down.
 * Steps report failure by throwing ThumbError, and running out of memory is turned into the same
 * type.
 */
#include "app/screens/product_card/picture_thumb.h"

#include <gd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "app/kits/rgb_jpeg.h"
#include "ui/images.h"

namespace varokan::app {

namespace {

// The widget layer's decoder refuses larger pictures by itself, without saying why.
static_assert(THUMB_MAX_SOURCE_PIXELS <= ui::MAX_PICTURE_PIXELS);

constexpr const char* NOT_A_PICTURE =
    "fayl şəkil deyil və ya bu növ oxunmur (JPG, PNG, WebP, BMP, GIF)";
constexpr const char* BROKEN_PICTURE = "şəkil faylı zədəlidir və ya sonadək yazılmayıb";
constexpr const char* UNREADABLE_FILE = "fayl oxunmadı";
constexpr const char* ENCODING_FAILED = "şəkil JPEG kimi yazılmadı";
constexpr const char* NO_MEMORY = "şəkil üçün yaddaş çatmadı";

std::string read_source(const std::string& path) {
    std::error_code ec;
    // The size is asked before the file is opened for reading, so an oversized file is refused
    // without being loaded.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ThumbError(UNREADABLE_FILE);
    if (size > THUMB_MAX_FILE_BYTES)
        throw ThumbError("fayl çox böyükdür (ən çoxu " +
                         std::to_string(THUMB_MAX_FILE_BYTES / (1024 * 1024)) + " MB)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ThumbError(UNREADABLE_FILE);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ThumbError(UNREADABLE_FILE);
    return bytes;
}

// Refuses a source whose header declares more pixels than may be decoded.
void check_source_size(std::string_view bytes) {
    const auto [width, height] = ui::declared_picture_size(bytes);
    if (width <= 0 || height <= 0) throw ThumbError(NOT_A_PICTURE);
    // The sides are tested first, so the product stays within 20,000 × 20,000 = 400 million and
    // cannot overflow. A picture of 8000 × 6000 (48 million) passes; 9000 × 6000 (54 million) is
    // refused.
    if (width > THUMB_MAX_SOURCE_SIDE || height > THUMB_MAX_SOURCE_SIDE ||
        width * height > THUMB_MAX_SOURCE_PIXELS)
        throw ThumbError("şəkil çox böyükdür: " + std::to_string(width) + " × " +
                         std::to_string(height) + " piksel (ən çoxu " +
                         std::to_string(THUMB_MAX_SOURCE_PIXELS / 1'000'000) + " meqapiksel)");
}

struct GdDeleter {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using GdImage = std::unique_ptr<gdImage, GdDeleter>;

// The largest centred square of the upright picture as an opaque libgd picture: the
// colour under a transparent pixel is kept as it is, the transparency dropped.
GdImage centred_square(const ui::Pixels& px) {
    // For 400 × 301 the side is 301, left is 49 and top 0; the odd column left over falls off on
    // the right.
    const int side = std::min(px.width, px.height);
    const int left = (px.width - side) / 2, top = (px.height - side) / 2;
    GdImage im(gdImageCreateTrueColor(side, side));
    if (!im) throw ThumbError(BROKEN_PICTURE);
    for (int y = 0; y < side; ++y) {
        int* row = im->tpixels[y];
        for (int x = 0; x < side; ++x) {
            const unsigned char* p = px.at(left + x, top + y);
            // gdTrueColor leaves the alpha bits at 0, which libgd reads as fully opaque.
            row[x] = gdTrueColor(p[0], p[1], p[2]);
        }
    }
    return im;
}

GdImage lanczos_to_side(gdImagePtr square) {
    gdImageSetInterpolationMethod(square, GD_LANCZOS3);
    GdImage out(gdImageScale(square, THUMB_SIDE, THUMB_SIDE));
    // A null result and a wrong size end the same way, so the encoder gets exactly THUMB_SIDE
    // pixels on both sides.
    if (!out || gdImageSX(out.get()) != THUMB_SIDE || gdImageSY(out.get()) != THUMB_SIDE)
        throw ThumbError(BROKEN_PICTURE);
    return out;
}


// The RGB rows of `im`, top to bottom.
std::vector<unsigned char> rgb_rows(gdImagePtr im) {
    const int w = gdImageSX(im), h = gdImageSY(im);
    // Widened to size_t before multiplying, so the byte count is not computed in int.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int p = im->tpixels[y][x];
            rgb[at++] = static_cast<unsigned char>(gdTrueColorGetRed(p));
            rgb[at++] = static_cast<unsigned char>(gdTrueColorGetGreen(p));
            rgb[at++] = static_cast<unsigned char>(gdTrueColorGetBlue(p));
        }
    return rgb;
}

std::string progressive_jpeg(gdImagePtr im) {
    const std::vector<unsigned char> rgb = rgb_rows(im);
    std::string jpeg = rgb_jpeg(rgb.data(), gdImageSX(im), gdImageSY(im), THUMB_QUALITY, true);
    if (jpeg.empty()) throw ThumbError(ENCODING_FAILED);
    return jpeg;
}

// Decoded upright, cut, resampled and encoded: the whole preparation after the checks.
std::string thumb_of(std::string_view bytes) {
    GdImage square = [&] {
        // decode_picture applies the EXIF orientation; its pixels go before the resampling.
        const ui::Pixels upright = ui::decode_picture(bytes);
        if (upright.empty()) throw ThumbError(BROKEN_PICTURE);
        return centred_square(upright);
    }();
    const GdImage thumb = lanczos_to_side(square.get());
    // The cut square can be far larger than the thumbnail, so it is freed before the encoder takes
    // its own buffers.
    square.reset();
    return progressive_jpeg(thumb.get());
}

}  // namespace

std::string make_thumb_from_bytes(std::string_view bytes) {
    check_source_size(bytes);
    // Just bad_alloc is translated; a ThumbError from the steps inside passes through with its own
    // text.
    try {
        return thumb_of(bytes);
    } catch (const std::bad_alloc&) {
        throw ThumbError(NO_MEMORY);
    }
}

std::string _make_thumb(const std::string& path) {
    // Declared outside the try because it outlives it: the handler here covers reading, and
    // make_thumb_from_bytes has its own for decoding.
    std::string bytes;
    try {
        bytes = read_source(path);
    } catch (const std::bad_alloc&) {
        throw ThumbError(NO_MEMORY);
    }
    return make_thumb_from_bytes(bytes);
}

}  // namespace varokan::app
