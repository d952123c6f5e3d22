// Pages drawn when they are asked for: a document of many pages (a price-tag job of
// hundreds of sheets) never holds more than the page being drawn. The viewer draws one
// page as a picture, the PDF writer and the printer draw each page in turn onto theirs.
//
// Threads: a source is read-only once made, so its pages may be drawn on any thread.
#pragma once

#include "devices/label_picture.h"

namespace varokan::devices {

class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual int count() const = 0;
    // The page size in pixels at the source's resolution.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int dpi() const = 0;
    // Draws page k (0 to count() − 1) in page pixels onto `canvas`, background included.
    virtual void draw(int k, Canvas& canvas) const = 0;

    // Page k as a picture of width() × height() pixels.
    Picture page(int k) const {
        Picture picture(width(), height());
        Canvas canvas = picture.canvas();
        draw(k, canvas);
        return picture;
    }
};

}  // namespace varokan::devices
