// Scaling and encoding of session pictures: edges and averages of the scaled picture, a
// rectangle's JPEG of its own size.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include "net/remote_help/desk_picture.h"

namespace varokan::remote_help {
namespace {

TEST(DeskPicture, HalvingAveragesPairsAndKeepsFlatAreasFlat) {
    platform::RgbImage img(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            img.at(x, y)[0] = x < 4 ? 200 : (x % 2 ? 100 : 0);  // flat left, striped right
    platform::RgbImage half = desk_resize(img, 4, 2);
    ASSERT_EQ(half.width, 4);
    EXPECT_EQ(half.at(0, 0)[0], 200);
    EXPECT_EQ(half.at(1, 1)[0], 200);
    EXPECT_EQ(half.at(3, 0)[0], 50);
    // Scaled to 1 × 1 and up again: no reads past the edges.
    EXPECT_EQ(desk_resize(desk_resize(img, 1, 1), 9, 5).width, 9);
}

TEST(DeskPicture, JpegOfARectangleHasItsSize) {
    platform::RgbImage img(100, 80);
    Bytes jpeg = desk_jpeg(img, {10, 20, 37, 13}, 55);
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(d.image_width, 37u);
    EXPECT_EQ(d.image_height, 13u);
    jpeg_destroy_decompress(&d);
}

}  // namespace
}  // namespace varokan::remote_help
