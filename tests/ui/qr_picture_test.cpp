// The QR pictures: their size, the white quiet zone, the three finder squares where readers
// look for them, sharp module edges, and what gives no picture.
#include <gtest/gtest.h>

#include <string>

#include "ui/qr_picture.h"

namespace varokan::ui {
namespace {

bool dark(const Pixels& p, int x, int y) { return p.at(x, y)[0] == 0; }

// The module at (mx, my) of a code `modules` wide (quiet zone included), read at its middle.
bool module_dark(const Pixels& p, int modules, int mx, int my) {
    const double m = static_cast<double>(p.width) / modules;
    return dark(p, static_cast<int>((mx + 0.5) * m), static_cast<int>((my + 0.5) * m));
}

// A finder square whose corner module is at (x0, y0): a dark ring of 7, a light ring, a
// dark 3 × 3 middle.
void expect_finder(const Pixels& p, int modules, int x0, int y0) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool middle = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(module_dark(p, modules, x0 + x, y0 + y), ring || middle) << x0 + x << "," << y0 + y;
        }
}

TEST(QrPicture, TheInvitationCodeGivesAReadableSquare) {
    // "varokan-filial:482917" fits a version 2 code at level M: 25 modules, 33 with the zone.
    const Pixels p = qr_pixels("varokan-filial:482917", 180);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.width, 180);
    EXPECT_EQ(p.height, 180);
    const int modules = 33;
    for (int i = 0; i < 180; ++i) {
        EXPECT_FALSE(dark(p, i, 0));
        EXPECT_FALSE(dark(p, 0, i));
        EXPECT_FALSE(dark(p, i, 179));
        EXPECT_FALSE(dark(p, 179, i));
    }
    expect_finder(p, modules, 4, 4);
    expect_finder(p, modules, modules - 4 - 7, 4);
    expect_finder(p, modules, 4, modules - 4 - 7);
    // Nearest neighbour: only black and white, fully opaque.
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        ASSERT_TRUE(p.rgba[i] == 0 || p.rgba[i] == 255);
        ASSERT_EQ(p.rgba[i + 3], 255);
    }
}

TEST(QrPicture, NoPictureWhenTheTextOrTheSizeDoesNotAllowOne) {
    struct Case {
        std::string text;
        int side;
    };
    const Case cases[] = {
        {std::string(3000, 'x'), 400},      // beyond the largest code at level M
        {"varokan-filial:482917", 32},      // fewer pixels than the 33 modules
        {"varokan-filial:482917", 0},
    };
    for (const Case& c : cases) EXPECT_TRUE(qr_pixels(c.text, c.side).empty()) << c.text.size() << " " << c.side;
    EXPECT_FALSE(qr_pixels("varokan-filial:482917", 33).empty());
}

}  // namespace
}  // namespace varokan::ui
