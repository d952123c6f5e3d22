// Pictures made with libgd for the product picture tests: a picture drawn by a function of
// its pixel position, encoded in any format libgd writes, a JPEG given an EXIF orientation,
// and what a prepared JPEG is made of (its size, markers and first quantisation value).
#pragma once

#include <gd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace varokan::testing {

struct GdFree {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using GdPicture = std::unique_ptr<gdImage, GdFree>;

// A true-colour picture whose pixel (x, y) is colour(x, y), a libgd colour with alpha.
inline GdPicture draw_picture(int w, int h, const std::function<int(int, int)>& colour) {
    GdPicture im(gdImageCreateTrueColor(w, h));
    gdImageAlphaBlending(im.get(), 0);
    gdImageSaveAlpha(im.get(), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im->tpixels[y][x] = colour(x, y);
    return im;
}

enum class PictureKind { Jpeg, Png, Bmp, Gif, Webp };

inline std::string encode_picture(gdImagePtr im, PictureKind kind) {
    int size = 0;
    void* data = nullptr;
    switch (kind) {
        case PictureKind::Jpeg:
            data = gdImageJpegPtr(im, &size, 95);
            break;
        case PictureKind::Png:
            data = gdImagePngPtr(im, &size);
            break;
        case PictureKind::Bmp:
            data = gdImageBmpPtr(im, &size, 0);
            break;
        case PictureKind::Gif:
            data = gdImageGifPtr(im, &size);
            break;
        case PictureKind::Webp:
            data = gdImageWebpPtrEx(im, &size, 100);
            break;
    }
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    gdFree(data);
    return bytes;
}

// The JPEG with an EXIF segment right after its start marker holding only the
// Orientation tag (big-endian TIFF, one IFD entry of type SHORT).
inline std::string with_orientation(const std::string& jpeg, int orientation) {
    std::string tiff("MM\0*\0\0\0\x08", 8);
    tiff += std::string("\0\x01", 2);                    // one entry
    tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, 1
    tiff += std::string("\0", 1) + char(orientation) + std::string("\0\0", 2);
    tiff += std::string("\0\0\0\0", 4);  // no next IFD
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const size_t len = body.size() + 2;
    const std::string app1 = std::string("\xff\xe1", 2) + char(len >> 8) + char(len & 0xff) + body;
    return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

inline GdPicture decode_jpeg(const std::string& jpeg) {
    return GdPicture(
        gdImageCreateFromJpegPtr(static_cast<int>(jpeg.size()), const_cast<char*>(jpeg.data())));
}

// Whether the JPEG holds the marker FF `code` (SOF2 = 0xC2, SOF0 = 0xC0, APP1 = 0xE1)
// before its first scan.
inline bool has_marker(const std::string& jpeg, unsigned char code) {
    size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == code) return true;
        if (marker == 0xda) return false;
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 |
                   static_cast<unsigned char>(jpeg[at + 3]));
    }
    return false;
}

// The first value of the first quantisation table (8-bit precision), -1 when none.
inline int first_quant_value(const std::string& jpeg) {
    const size_t at = jpeg.find("\xff\xdb");
    return at == std::string::npos || at + 5 >= jpeg.size()
               ? -1
               : static_cast<unsigned char>(jpeg[at + 5]);
}

// The red, green and blue of the pixel (x, y).
struct Rgb {
    int r, g, b;
};
inline Rgb pixel_at(gdImagePtr im, int x, int y) {
    const int p = gdImageGetTrueColorPixel(im, x, y);
    return {gdTrueColorGetRed(p), gdTrueColorGetGreen(p), gdTrueColorGetBlue(p)};
}

}  // namespace varokan::testing
