// Picture files made with libgd for the tests: the bytes a libgd writer returns, taken over
// into a string.
#pragma once

#include <gd.h>

#include <cstddef>
#include <string>

namespace varokan::testing {

// Takes over the buffer a libgd writer (gdImagePngPtr, gdImageJpegPtr ...) returned.
inline std::string gd_bytes(void* data, int size) {
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    gdFree(data);
    return bytes;
}

// `im` as a PNG file; the picture stays the caller's.
inline std::string png_bytes(gdImagePtr im) {
    int size = 0;
    void* data = gdImagePngPtr(im, &size);
    return gd_bytes(data, size);
}

// A PNG of width × height in one true colour.
inline std::string one_colour_png(int width, int height, int colour) {
    gdImagePtr im = gdImageCreateTrueColor(width, height);
    gdImageFilledRectangle(im, 0, 0, width - 1, height - 1, colour);
    std::string png = png_bytes(im);
    gdImageDestroy(im);
    return png;
}

}  // namespace varokan::testing
