// Which parts of a screen picture changed since the picture sent last: 64 × 64 tiles on a
// grid from the top-left corner, changed tiles side by side joined into strips, strips that
// continue each other downwards joined, the whole picture when more than 0.6 of it changed.
//
// Threads: no state; any thread.
#pragma once

#include <vector>

#include "platform/screen_grab.h"

namespace varokan::remote_help {

inline constexpr int kTile = 64;

struct DeskRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DeskRect&) const = default;
};

// `prev` null (no usable picture sent) or of another size: the whole of `cur`. Equal
// pictures: empty. Any difference in any colour component counts.
std::vector<DeskRect> changed_rects(const platform::RgbImage* prev, const platform::RgbImage& cur);

}  // namespace varokan::remote_help
