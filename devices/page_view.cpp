/*
 * Scales a page while it is being drawn, so it comes out at the viewer's size with no full-size
 * picture in between, and unpacks a finished picture into plain RGBA bytes.
 */
#include "devices/page_view.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace varokan::devices {

Picture page_at_size(const PageSource& pages, int k, int width, int height) {
    Picture picture(std::max(width, 1), std::max(height, 1));
    Canvas canvas = picture.canvas();
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // A page 2480 pixels wide shown at 620 is drawn at a scale of 0.25. The lower bound of 1
    // avoids a division by zero for a source without a size.
    cairo_scale(cr, double(picture.width()) / std::max(pages.width(), 1), double(picture.height()) / std::max(pages.height(), 1));
    pages.draw(k, canvas);
    cairo_restore(cr);
    return picture;
}

std::vector<unsigned char> picture_rgba(const Picture& picture) {
    cairo_surface_t* surface = picture.surface();
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so each one is found by the stride and not by width × 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = picture.width(), h = picture.height();
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 4);
    unsigned char* to = out.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Shifting the 32-bit value gives red, green and blue whatever the machine's byte
            // order. 0x00FF8000 becomes 255, 128, 0, 255; the top byte is not used.
            const uint32_t px = row[x];
            *to++ = static_cast<unsigned char>(px >> 16);
            *to++ = static_cast<unsigned char>(px >> 8);
            *to++ = static_cast<unsigned char>(px);
            *to++ = 255;
        }
    }
    return out;
}

}  // namespace varokan::devices
