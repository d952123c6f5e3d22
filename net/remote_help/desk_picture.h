// Picture steps of a session's frames: scaling a captured screen to the frame size and
// encoding one rectangle of it as JPEG.
//
// Threads: no state; any thread.
#pragma once

#include "changed_rects.h"
#include "channel.h"

namespace varokan::remote_help {

// `img` scaled to `w` × `h` with bilinear sampling.
platform::RgbImage desk_resize(const platform::RgbImage& img, int w, int h);

// The rectangle `r` of `img` as a baseline JPEG of `quality` (1–100). Throws
// std::runtime_error when the encoder fails.
Bytes desk_jpeg(const platform::RgbImage& img, const DeskRect& r, int quality);

}  // namespace varokan::remote_help
