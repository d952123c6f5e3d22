#include "devices/page_view.h"

#include <cairo.h>

#include <algorithm>

namespace varokan::devices {

Picture page_at_size(const PageSource& pages, int k, int width, int height) {
    Picture picture(std::max(width, 1), std::max(height, 1));
    Canvas canvas = picture.canvas();
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    cairo_scale(cr, double(picture.width()) / std::max(pages.width(), 1), double(picture.height()) / std::max(pages.height(), 1));
    pages.draw(k, canvas);
    cairo_restore(cr);
    return picture;
}

}  // namespace varokan::devices
