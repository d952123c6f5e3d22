// Reading pixels of X images: the position of a colour mask's lowest bit.
//
// Threads: no state; any thread.
#pragma once

namespace varokan::platform {

// How far a pixel value is shifted right to bring `mask`'s component to the low bits.
inline int x11_mask_shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace varokan::platform
