#include "desk_picture.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace varokan::remote_help {

namespace {

// libjpeg reports a failure through this jump instead of ending the program.
struct DeskJpegFailure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void desk_jpeg_fail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<DeskJpegFailure*>(cinfo->err)->jump, 1);
}

// No C++ object with a destructor lives between setjmp and the jump.
bool desk_encode(const platform::RgbImage& img, const DeskRect& r, int quality,
                 unsigned char** out, unsigned long* size) {
    jpeg_compress_struct cinfo;
    DeskJpegFailure failure;
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = desk_jpeg_fail;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(r.w);
    cinfo.image_height = static_cast<JDIMENSION>(r.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = r.y; y < r.y + r.h; ++y) {
        JSAMPROW row = const_cast<JSAMPLE*>(img.at(r.x, y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

namespace {

// One sample position along an axis: the two source indices and the weight (0–256) of the
// second.
struct DeskTap {
    int a, b, w;
};

std::vector<DeskTap> desk_taps(int from, int to) {
    std::vector<DeskTap> taps(static_cast<size_t>(to));
    double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double f = std::max(0.0, (i + 0.5) * step - 0.5);
        int a = std::min(static_cast<int>(f), from - 1);
        taps[i] = {a, std::min(a + 1, from - 1), static_cast<int>((f - a) * 256 + 0.5)};
    }
    return taps;
}

}  // namespace

// Bilinear in fixed point, the column taps computed once per picture.
platform::RgbImage desk_resize(const platform::RgbImage& img, int w, int h) {
    platform::RgbImage out(w, h);
    std::vector<DeskTap> xs = desk_taps(img.width, w), ys = desk_taps(img.height, h);
    for (int y = 0; y < h; ++y) {
        const DeskTap& ty = ys[y];
        const uint8_t* r0 = img.at(0, ty.a);
        const uint8_t* r1 = img.at(0, ty.b);
        uint8_t* o = out.at(0, y);
        for (int x = 0; x < w; ++x) {
            const DeskTap& tx = xs[x];
            const uint8_t *a = r0 + tx.a * 3, *b = r0 + tx.b * 3, *c = r1 + tx.a * 3, *d = r1 + tx.b * 3;
            for (int i = 0; i < 3; ++i, ++o) {
                int top = a[i] * 256 + (b[i] - a[i]) * tx.w;
                int bottom = c[i] * 256 + (d[i] - c[i]) * tx.w;
                *o = static_cast<uint8_t>((top * 256 + (bottom - top) * ty.w + 32768) >> 16);
            }
        }
    }
    return out;
}

Bytes desk_jpeg(const platform::RgbImage& img, const DeskRect& r, int quality) {
    unsigned char* out = nullptr;
    unsigned long size = 0;
    bool ok = desk_encode(img, r, quality, &out, &size);
    Bytes bytes = ok && out ? Bytes(reinterpret_cast<char*>(out), size) : Bytes();
    std::free(out);
    if (!ok)
        throw std::runtime_error("şəkil kodlanmadı (JPEG)");
    return bytes;
}

}  // namespace varokan::remote_help
