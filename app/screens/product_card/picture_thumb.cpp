#include "app/screens/product_card/picture_thumb.h"

#include <gd.h>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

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
    const int side = std::min(px.width, px.height);
    const int left = (px.width - side) / 2, top = (px.height - side) / 2;
    GdImage im(gdImageCreateTrueColor(side, side));
    if (!im) throw ThumbError(BROKEN_PICTURE);
    for (int y = 0; y < side; ++y) {
        int* row = im->tpixels[y];
        for (int x = 0; x < side; ++x) {
            const unsigned char* p = px.at(left + x, top + y);
            row[x] = gdTrueColor(p[0], p[1], p[2]);
        }
    }
    return im;
}

GdImage lanczos_to_side(gdImagePtr square) {
    gdImageSetInterpolationMethod(square, GD_LANCZOS3);
    GdImage out(gdImageScale(square, THUMB_SIDE, THUMB_SIDE));
    if (!out || gdImageSX(out.get()) != THUMB_SIDE || gdImageSY(out.get()) != THUMB_SIDE)
        throw ThumbError(BROKEN_PICTURE);
    return out;
}

// libjpeg reports a failure through this jump instead of ending the program.
struct JpegFailure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jump_out(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}

// The RGB rows of `im`, top to bottom.
std::vector<JSAMPLE> rgb_rows(gdImagePtr im) {
    const int w = gdImageSX(im), h = gdImageSY(im);
    std::vector<JSAMPLE> rgb(static_cast<size_t>(w) * h * 3);
    size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int p = im->tpixels[y][x];
            rgb[at++] = static_cast<JSAMPLE>(gdTrueColorGetRed(p));
            rgb[at++] = static_cast<JSAMPLE>(gdTrueColorGetGreen(p));
            rgb[at++] = static_cast<JSAMPLE>(gdTrueColorGetBlue(p));
        }
    return rgb;
}

// Encodes with libjpeg itself, since libgd's encoder cannot optimise the entropy tables.
// No C++ object with a destructor lives between setjmp and the jump.
bool encode_jpeg(const JSAMPLE* rgb, int width, int height, unsigned char** out,
                 unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegFailure failure;
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = jump_out;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, THUMB_QUALITY, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(rgb + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::string progressive_jpeg(gdImagePtr im) {
    const std::vector<JSAMPLE> rgb = rgb_rows(im);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool ok = encode_jpeg(rgb.data(), gdImageSX(im), gdImageSY(im), &data, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> hold(data, &std::free);
    if (!ok || !data) throw ThumbError(ENCODING_FAILED);
    return std::string(reinterpret_cast<const char*>(data), size);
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
    square.reset();
    return progressive_jpeg(thumb.get());
}

}  // namespace

std::string make_thumb_from_bytes(std::string_view bytes) {
    check_source_size(bytes);
    try {
        return thumb_of(bytes);
    } catch (const std::bad_alloc&) {
        throw ThumbError(NO_MEMORY);
    }
}

std::string _make_thumb(const std::string& path) {
    std::string bytes;
    try {
        bytes = read_source(path);
    } catch (const std::bad_alloc&) {
        throw ThumbError(NO_MEMORY);
    }
    return make_thumb_from_bytes(bytes);
}

}  // namespace varokan::app
