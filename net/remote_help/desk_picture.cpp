#include "desk_picture.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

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

platform::RgbImage desk_resize(const platform::RgbImage& img, int w, int h) {
    platform::RgbImage out(w, h);
    double sx = static_cast<double>(img.width) / w, sy = static_cast<double>(img.height) / h;
    for (int y = 0; y < h; ++y) {
        double fy = std::max(0.0, (y + 0.5) * sy - 0.5);
        int y0 = std::min(static_cast<int>(fy), img.height - 1), y1 = std::min(y0 + 1, img.height - 1);
        double wy = fy - y0;
        uint8_t* o = out.at(0, y);
        for (int x = 0; x < w; ++x) {
            double fx = std::max(0.0, (x + 0.5) * sx - 0.5);
            int x0 = std::min(static_cast<int>(fx), img.width - 1), x1 = std::min(x0 + 1, img.width - 1);
            double wx = fx - x0;
            const uint8_t *a = img.at(x0, y0), *b = img.at(x1, y0), *c = img.at(x0, y1), *d = img.at(x1, y1);
            for (int i = 0; i < 3; ++i, ++o) {
                double top = a[i] + (b[i] - a[i]) * wx, bottom = c[i] + (d[i] - c[i]) * wx;
                *o = static_cast<uint8_t>(top + (bottom - top) * wy + 0.5);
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
