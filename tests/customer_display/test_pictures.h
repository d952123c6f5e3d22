// Picture files the customer display's tests show: plain colours of a given size.
#pragma once

#include <gd.h>

#include <cstdio>
#include <string>

namespace varokan::testing {

// A PNG (or, for a name ending in .jpg, a JPEG) of `w` × `h` in one colour.
inline void write_picture(const std::string& path, int w, int h, int r, int g, int b) {
    gdImagePtr im = gdImageCreateTrueColor(w, h);
    gdImageFilledRectangle(im, 0, 0, w - 1, h - 1, gdTrueColor(r, g, b));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0)
        gdImageJpeg(im, f, 90);
    else
        gdImagePng(im, f);
    std::fclose(f);
    gdImageDestroy(im);
}

}  // namespace varokan::testing
