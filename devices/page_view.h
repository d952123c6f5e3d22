// One page of a PageSource drawn straight at the size it is shown at, so that a viewer
// never draws (or holds) the page at its full resolution; and a picture's pixels as the
// window's images take them, without a PNG between.
//
// Threads: any thread.
#pragma once

#include <vector>

#include "devices/label_picture.h"
#include "devices/page_source.h"

namespace varokan::devices {

// Page k of `pages` drawn onto a white picture of width × height pixels (each side at
// least 1), scaled across and down on their own.
Picture page_at_size(const PageSource& pages, int k, int width, int height);

// The picture's pixels as RGBA rows from the top, 4 bytes each, fully opaque.
std::vector<unsigned char> picture_rgba(const Picture& picture);

}  // namespace varokan::devices
