// A 12-megapixel photo (4000 x 3000 JPEG, as phones write them) for the picture benchmarks,
// and their common floor: the file read and decoded by libgd, nothing else.
#pragma once

#include <benchmark/benchmark.h>
#include <gd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/screens/product_card/test_pictures.h"

namespace varokan::bench {

// Smooth shading with fine detail, so the decoder and the encoder have real work.
inline int photo_colour(int x, int y) {
    const int r = (x * 255 / 4000 + ((x * 7 + y * 13) % 17)) & 0xff;
    const int g = (y * 255 / 3000 + ((x * 3 + y * 5) % 23)) & 0xff;
    const int b = static_cast<int>(128 + 100 * std::sin(x / 90.0) * std::cos(y / 70.0)) & 0xff;
    return gdTrueColor(r, g, b);
}

// The photo's JPEG bytes; with an EXIF `orientation` other than 0.
inline std::string photo_12mp_jpeg(int orientation = 0) {
    const auto im = testing::draw_picture(4000, 3000, photo_colour);
    const std::string jpeg = testing::encode_picture(im.get(), testing::PictureKind::Jpeg);
    return orientation ? testing::with_orientation(jpeg, orientation) : jpeg;
}

// One round of the floor: the JPEG file at `path` read and decoded.
inline void decode_jpeg_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gdImagePtr im = gdImageCreateFromJpegPtr(static_cast<int>(bytes.size()), bytes.data());
    benchmark::DoNotOptimize(im);
    gdImageDestroy(im);
}

}  // namespace varokan::bench
