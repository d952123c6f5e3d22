#include "store/logo_image.h"

#include <gd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "store/errors.h"

namespace varokan {

namespace {

constexpr const char* kOpenFailed = "Şəkil faylı açılmadı (PNG, JPG və ya BMP seçin)";
constexpr const char* kLogoTooBig = "Loqo çox böyükdür — daha sadə / kiçik şəkil seçin";

[[noreturn]] void fail_open() { throw ValidationError(kOpenFailed); }

// ---- Recognising the picture and its declared size, before anything is decoded ----

enum class Format { Png, Jpeg, Gif, Bmp };

struct Size {
    long long width;
    long long height;
};

bool starts_with(const std::string& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::string_view(bytes).substr(0, magic.size()) == magic;
}

std::optional<Format> sniff_format(const std::string& bytes) {
    using namespace std::string_view_literals;
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n"sv)) return Format::Png;
    if (starts_with(bytes, "\xff\xd8\xff"sv)) return Format::Jpeg;
    if (starts_with(bytes, "GIF87a"sv) || starts_with(bytes, "GIF89a"sv)) return Format::Gif;
    if (starts_with(bytes, "BM"sv)) return Format::Bmp;
    return std::nullopt;
}

// Unsigned integer of `n` bytes at `at`, big- or little-endian; nullopt past the end.
std::optional<std::uint32_t> read_uint(const std::string& bytes, std::size_t at, int n,
                                       bool big_endian) {
    if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(n)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        const int k = big_endian ? i : n - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    }
    return value;
}

std::optional<Size> sized(std::optional<std::uint32_t> w, std::optional<std::uint32_t> h) {
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

// PNG: the IHDR chunk follows the signature and holds width and height.
std::optional<Size> png_size(const std::string& bytes) {
    if (bytes.size() < 16 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
    return sized(read_uint(bytes, 16, 4, true), read_uint(bytes, 20, 4, true));
}

// GIF: the logical screen; every frame must lie inside it.
std::optional<Size> gif_size(const std::string& bytes) {
    return sized(read_uint(bytes, 6, 2, false), read_uint(bytes, 8, 2, false));
}

// BMP: the old OS/2 header has 16-bit sizes, the others 32-bit signed ones, where a
// negative height means the rows are stored top-down.
std::optional<Size> bmp_size(const std::string& bytes) {
    const auto header = read_uint(bytes, 14, 4, false);
    if (!header) return std::nullopt;
    if (*header == 12) return sized(read_uint(bytes, 18, 2, false), read_uint(bytes, 20, 2, false));
    const auto w = read_uint(bytes, 18, 4, false);
    const auto h = read_uint(bytes, 22, 4, false);
    if (!w || !h) return std::nullopt;
    const long long height = static_cast<std::int32_t>(*h);
    return Size{static_cast<std::int32_t>(*w), height < 0 ? -height : height};
}

bool is_start_of_frame(unsigned marker) {
    // SOF0..SOF15, without DHT (C4), JPG (C8) and DAC (CC) that share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool is_standalone_marker(unsigned marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// JPEG: walks the marker segments up to the start-of-frame that holds the size.
std::optional<Size> jpeg_size(const std::string& bytes) {
    std::size_t at = 2;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xff) ++at;
        if (at >= bytes.size()) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(bytes[at++]);
        if (is_standalone_marker(marker)) continue;
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // image data before a size
        const auto length = read_uint(bytes, at, 2, true);
        if (!length || *length < 2) return std::nullopt;
        if (is_start_of_frame(marker))
            return sized(read_uint(bytes, at + 5, 2, true), read_uint(bytes, at + 3, 2, true));
        at += *length;
    }
    return std::nullopt;
}

std::optional<Size> declared_size(Format format, const std::string& bytes) {
    switch (format) {
        case Format::Png:
            return png_size(bytes);
        case Format::Jpeg:
            return jpeg_size(bytes);
        case Format::Gif:
            return gif_size(bytes);
        case Format::Bmp:
            return bmp_size(bytes);
    }
    return std::nullopt;
}

// ---- Decoding ----

struct GdImageDeleter {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

gdImagePtr decode_with_gd(Format format, const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    void* data = const_cast<char*>(bytes.data());  // libgd only reads from it
    switch (format) {
        case Format::Png:
            return gdImageCreateFromPngPtr(size, data);
        case Format::Jpeg:
            return gdImageCreateFromJpegPtr(size, data);
        case Format::Gif:
            return gdImageCreateFromGifPtr(size, data);
        case Format::Bmp:
            return gdImageCreateFromBmpPtr(size, data);
    }
    return nullptr;
}

// Decodes the picture after checking its declared size, so that a hostile header
// cannot make the decoder allocate gigabytes. libgd makes the picture exactly as large
// as these headers say (a GIF frame outside the screen is refused), so that one check
// is enough.
GdImage decode_picture(const std::string& bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) fail_open();
    const auto format = sniff_format(bytes);
    if (!format) fail_open();
    const auto size = declared_size(*format, bytes);
    if (!size) fail_open();
    check_picture_dimensions(size->width, size->height);
    GdImage image(decode_with_gd(*format, bytes));
    if (!image) fail_open();
    return image;
}

// ---- Flattening over white ----

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel

    RgbImage(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 3) {}
    std::uint8_t* at(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 3]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 3]; }
};

// libgd keeps alpha as 0 (opaque) .. 127 (transparent); the usual scale is 0 .. 255 opaque.
int alpha_8bit(int gd_alpha) {
    return ((gdAlphaMax - gd_alpha) * 255 + gdAlphaMax / 2) / gdAlphaMax;
}

// Source-over onto opaque white of one channel value, rounded.
std::uint8_t over_white(int value, int alpha) {
    return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// The picture's colour key (GIF transparent index, PNG tRNS colour) means fully transparent.
bool is_colour_key(const gdImagePtr im, int pixel) {
    const int key = gdImageGetTransparent(im);
    if (key < 0) return false;
    if (!gdImageTrueColor(im)) return pixel == key;
    return (pixel & 0xffffff) == (key & 0xffffff);
}

RgbImage flatten_on_white(const gdImagePtr im) {
    RgbImage out(gdImageSX(im), gdImageSY(im));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int pixel = gdImageGetPixel(im, x, y);
            const int alpha = is_colour_key(im, pixel) ? 0 : alpha_8bit(gdImageAlpha(im, pixel));
            std::uint8_t* rgb = out.at(x, y);
            rgb[0] = over_white(gdImageRed(im, pixel), alpha);
            rgb[1] = over_white(gdImageGreen(im, pixel), alpha);
            rgb[2] = over_white(gdImageBlue(im, pixel), alpha);
        }
    }
    return out;
}

// ---- Lanczos-3 resampling, one axis at a time ----

double sinc(double x) {
    if (x == 0.0) return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos3(double x) { return (x > -3.0 && x < 3.0) ? sinc(x) * sinc(x / 3.0) : 0.0; }

// The source samples and their normalised weights that make one output sample.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Taps> compute_taps(int in_size, int out_size) {
    const double scale = double(in_size) / out_size;
    const double filter_scale = std::max(scale, 1.0);  // widen the kernel when shrinking
    const double support = 3.0 * filter_scale;
    std::vector<Taps> all(out_size);
    for (int i = 0; i < out_size; ++i) {
        const double center = (i + 0.5) * scale;
        const int lo = std::max(static_cast<int>(std::floor(center - support + 0.5)), 0);
        const int hi = std::min(static_cast<int>(std::floor(center + support + 0.5)), in_size);
        Taps& taps = all[i];
        taps.first = lo;
        double sum = 0.0;
        for (int x = lo; x < hi; ++x) {
            taps.weights.push_back(lanczos3((x - center + 0.5) / filter_scale));
            sum += taps.weights.back();
        }
        if (sum != 0.0)
            for (double& w : taps.weights) w /= sum;
    }
    return all;
}

std::uint8_t to_channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Resamples along x (`horizontal`) or along y to `out_size` samples.
RgbImage resample_axis(const RgbImage& src, bool horizontal, int out_size) {
    const int in_size = horizontal ? src.width : src.height;
    const int lines = horizontal ? src.height : src.width;
    RgbImage dst(horizontal ? out_size : src.width, horizontal ? src.height : out_size);
    const auto all_taps = compute_taps(in_size, out_size);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < out_size; ++i) {
            const Taps& taps = all_taps[i];
            std::array<double, 3> sum{};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const int pos = taps.first + static_cast<int>(k);
                const std::uint8_t* rgb = horizontal ? src.at(pos, line) : src.at(line, pos);
                for (int c = 0; c < 3; ++c) sum[c] += taps.weights[k] * rgb[c];
            }
            std::uint8_t* out = horizontal ? dst.at(i, line) : dst.at(line, i);
            for (int c = 0; c < 3; ++c) out[c] = to_channel(sum[c]);
        }
    }
    return dst;
}

RgbImage resize_lanczos(RgbImage image, int width, int height) {
    if (width != image.width) image = resample_axis(image, true, width);
    if (height != image.height) image = resample_axis(image, false, height);
    return image;
}

RgbImage fit_logo_width(RgbImage image) {
    if (image.width <= kLogoWidth) return image;
    const int height = scaled_height(image.width, image.height, kLogoWidth);
    return resize_lanczos(std::move(image), kLogoWidth, height);
}

// ---- Encoding ----

std::string encode_rgb_png(const RgbImage& image) {
    GdImage im(gdImageCreateTrueColor(image.width, image.height));
    if (!im) throw std::bad_alloc();
    gdImageAlphaBlending(im.get(), 0);
    gdImageSaveAlpha(im.get(), 0);  // colour type RGB, no alpha channel
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* rgb = image.at(x, y);
            gdImageTrueColorPixel(im.get(), x, y) = gdTrueColor(rgb[0], rgb[1], rgb[2]);
        }
    }
    int size = 0;
    void* data = gdImagePngPtrEx(im.get(), &size, 9);
    if (!data) throw std::runtime_error("PNG encoding failed");
    std::string png(static_cast<const char*>(data), static_cast<std::size_t>(size));
    gdFree(data);
    return png;
}

}  // namespace

void check_picture_dimensions(long long width, long long height) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        fail_open();
}

void check_logo_size(std::size_t size) {
    if (size > kMaxLogoPngBytes) throw ValidationError(kLogoTooBig);
}

int scaled_height(int width, int height, int new_width) {
    const long long numerator = static_cast<long long>(height) * new_width;
    long long q = numerator / width;
    const long long twice_rest = 2 * (numerator % width);
    if (twice_rest > width || (twice_rest == width && q % 2 == 1)) ++q;
    return static_cast<int>(std::max(q, 1LL));
}

LogoPng make_logo_png(const std::string& bytes) {
    RgbImage image = [&] {
        const GdImage picture = decode_picture(bytes);
        return flatten_on_white(picture.get());
    }();
    image = fit_logo_width(std::move(image));
    LogoPng logo{encode_rgb_png(image), image.width, image.height};
    check_logo_size(logo.png.size());
    return logo;
}

}  // namespace varokan
