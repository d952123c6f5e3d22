// The advert pictures of the customer display: the folder's pictures in showing order,
// and one picture fitted into the display's box, made off the window thread.
//
// Threads: `list_slides` and `count_pictures` on any thread; `fit_slide` is meant for a
// worker (it reads and decodes the file and touches no widget).
#pragma once

#include <string>
#include <vector>

#include "ui/images.h"

namespace varokan::app::cdisp {

// The most pictures one opening shows.
inline constexpr size_t MAX_SLIDES = 60;
// A picture file larger than this is not read.
inline constexpr unsigned long long MAX_SLIDE_BYTES = 64ull * 1024 * 1024;

// Whether a file name is a picture by its ending (.jpg .jpeg .png .webp .bmp, any case).
bool is_picture_name(const std::string& name);
// The pictures of `folder` (one level), names sorted by their bytes ("10.jpg" before
// "2.jpg", "A.png" before "b.JPG"), joined to the folder; the first MAX_SLIDES. Empty for
// no folder, a missing one or one that cannot be listed.
std::vector<std::string> list_slides(const std::string& folder);
// How many pictures `folder` holds, without the limit; 0 when it cannot be listed.
size_t count_pictures(const std::string& folder);

// The picture at `path` fitted into a box of `box_w` × `box_h` (each at least 1) with
// Lanczos resampling, centred on the display's background colour, opaque. Refuses a file
// over MAX_SLIDE_BYTES and a picture whose header declares more pixels than may be
// decoded, before decoding. Throws std::runtime_error when the picture cannot be made.
ui::Pixels fit_slide(const std::string& path, int box_w, int box_h);

}  // namespace varokan::app::cdisp
