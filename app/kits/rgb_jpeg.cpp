/*
 * Compresses RGB rows in memory and hands the result back as a string. The outer function checks
 * the arguments and owns the finished buffer, while the inner one drives libjpeg and turns its
 * fatal errors into a false return. The split keeps objects with destructors out of the function
 * that the error jump lands in.
 */
#include "app/kits/rgb_jpeg.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <memory>

namespace varokan::app {

namespace {

// libjpeg reports a failure through this jump instead of ending the program.
struct RgbJpegFailure {
    // Must stay the first member: the error handler gets a pointer to mgr and casts it back to the
    // whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it, hence the jump.
[[noreturn]] void rgb_jpeg_jump(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<RgbJpegFailure*>(cinfo->err)->jump, 1);
}

// No C++ object with a destructor lives between setjmp and the jump.
bool rgb_jpeg_encode(const unsigned char* rgb, int width, int height, int quality, bool progressive,
                     unsigned char** out, unsigned long* size) {
    jpeg_compress_struct cinfo;
    RgbJpegFailure failure;
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = rgb_jpeg_jump;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space and overwrite the coding options, so the
    // colour space is set before this call and quality, table optimisation and progression after
    // it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 100 the stride is
    // 300 bytes, so row 2 starts at byte 600.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(rgb + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::string rgb_jpeg(const unsigned char* rgb, int width, int height, int quality, bool progressive) {
    if (!rgb || width <= 0 || height <= 0) return {};
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool ok = rgb_jpeg_encode(rgb, width, height, quality, progressive, &data, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> hold(data, &std::free);
    if (!ok || !data) return {};
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace varokan::app
