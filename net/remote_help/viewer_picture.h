// Picture steps of the viewer: a strip of the host's frame decoded from JPEG and copied into
// the framebuffer.
//
// Threads: no state; any thread.
#pragma once

#include <cstddef>

#include "channel.h"
#include "platform/screen_grab.h"

namespace varokan::remote_help {

// Widest and tallest strip a viewer decodes: a host cannot make it allocate more.
inline constexpr int kViewerMaxSide = 16384;

// The JPEG in `data` from byte `at` as RGB. Throws std::runtime_error for data that is no
// baseline or progressive JPEG, or a picture wider or taller than kViewerMaxSide.
platform::RgbImage viewer_unjpeg(const Bytes& data, size_t at = 0);

// `strip` copied into `into` with its top-left corner at (x, y); what falls outside is cut.
void viewer_paste(platform::RgbImage& into, const platform::RgbImage& strip, int x, int y);

}  // namespace varokan::remote_help
