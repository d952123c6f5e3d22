#include "viewer_picture.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace varokan::remote_help {

namespace {

// A decoder failure jumps back here instead of ending the program.
struct ViewerJpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

[[noreturn]] void viewer_jpeg_error_exit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ViewerJpegErrors*>(cinfo->err)->back, 1);
}

void viewer_jpeg_quiet(j_common_ptr) {}

// 0 decoded, 1 failed, 2 too large. `out` is sized by `size_of` once the header is read;
// no C++ object with a destructor is made between setjmp and a jump.
int viewer_decode(const unsigned char* bytes, size_t size, platform::RgbImage& out) {
    jpeg_decompress_struct cinfo;
    ViewerJpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = viewer_jpeg_error_exit;
    errors.mgr.output_message = viewer_jpeg_quiet;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kViewerMaxSide ||
        cinfo.image_height > kViewerMaxSide) {
        jpeg_destroy_decompress(&cinfo);
        return 2;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}  // namespace

platform::RgbImage viewer_unjpeg(const Bytes& data, size_t at) {
    if (at >= data.size())
        throw std::runtime_error("boş JPEG");
    platform::RgbImage img;
    int rc = viewer_decode(reinterpret_cast<const unsigned char*>(data.data()) + at, data.size() - at, img);
    if (rc == 2)
        throw std::runtime_error("JPEG çox böyükdür");
    if (rc != 0)
        throw std::runtime_error("JPEG oxunmadı");
    return img;
}

void viewer_paste(platform::RgbImage& into, const platform::RgbImage& strip, int x, int y) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(into.width, x + strip.width), y1 = std::min(into.height, y + strip.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    size_t row = static_cast<size_t>(x1 - x0) * 3;
    for (int yy = y0; yy < y1; ++yy)
        std::memcpy(into.at(x0, yy), strip.at(x0 - x, yy - y), row);
}

}  // namespace varokan::remote_help
