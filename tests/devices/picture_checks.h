// Looking at label pictures in tests: dark pixels (text, bars, black boxes) and where they lie.
#pragma once

#include "devices/label_picture.h"

namespace varokan::testing {

inline bool dark(const devices::Picture& p, int x, int y) {
    const devices::Rgb c = p.at(x, y);
    return c.r + c.g + c.b < 3 * 100;
}

// Dark pixels within the box (both corners included).
inline int dark_in(const devices::Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += dark(p, x, y);
    return n;
}

// The first dark column on row y from `from` on, inside the 2-pixel frame; -1 when none.
inline int first_dark(const devices::Picture& p, int y, int from = 2) {
    for (int x = from; x < p.width() - 2; ++x)
        if (dark(p, x, y)) return x;
    return -1;
}

}  // namespace varokan::testing
