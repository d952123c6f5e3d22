// The shop logo: any picture the user picks becomes a small opaque RGB PNG that the
// receipts and the screens can show. (The base64 text it is kept as: store/digest.h.)
//
// Threads: any thread; no shared state.
#pragma once

#include <cstddef>
#include <string>

namespace varokan {

// Largest logo PNG the store keeps, in bytes.
inline constexpr std::size_t kMaxLogoPngBytes = 600000;
// Largest picture accepted for decoding: no side over this, and no more pixels in all.
inline constexpr long long kMaxPictureSide = 20000;
inline constexpr long long kMaxPicturePixels = 100000000;
// Logos wider than this are scaled down to exactly this width.
inline constexpr int kLogoWidth = 1000;

struct LogoPng {
    std::string png;
    int width;
    int height;
};

// Decodes a PNG, JPEG, BMP or GIF picture (the first frame of an animation), lays it
// over white, narrows it to `kLogoWidth` when wider and encodes it as an 8-bit RGB PNG.
// Throws ValidationError when the bytes are no picture or the PNG comes out too big.
LogoPng make_logo_png(const std::string& bytes);

// Throws ValidationError when a picture of this size may not be decoded.
void check_picture_dimensions(long long width, long long height);

// Throws ValidationError when a logo PNG of `size` bytes is too big to keep.
void check_logo_size(std::size_t size);

// Height of a picture narrowed from `width` to `new_width`, keeping its proportions:
// the nearest whole number (an exact half goes to the even one), at least 1.
int scaled_height(int width, int height, int new_width);

}  // namespace varokan
