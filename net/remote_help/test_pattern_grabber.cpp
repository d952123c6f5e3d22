#include "test_pattern_grabber.h"

namespace varokan::remote_help {

platform::RgbImage TestPatternGrabber::grab(bool) {
    ++n_;
    platform::RgbImage img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = 20, p[1] = 40, p[2] = 30;
        }
    int k = static_cast<int>(n_ % 300);
    for (int y = 100; y <= 200; ++y)
        for (int x = 40 + k; x <= 140 + k; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = 22, p[1] = 163, p[2] = 74;
        }
    return img;
}

}  // namespace varokan::remote_help
