// The RGBA drawer: which pixels each shape sets, that shapes replace colour and alpha
// without blending and clip at the edge, and that the Lanczos reduction keeps the colours of
// transparent pixels out of the edges.
#include "app/kits/rgba_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varokan::app {
namespace {

constexpr Rgba RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR{};

// A pixel to read back. With `set` false it must differ from the shape's colour; what it holds
// instead is not checked.
struct Probe {
    int x, y;
    bool set;
};

void expect_probes(const RgbaCanvas& c, Rgba colour, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
        EXPECT_EQ(c.at(p.x, p.y) == colour, p.set);
    }
}

// Pixel (x, y) has its centre at (x + 0.5, y + 0.5), and the probes lie just inside and just
// outside each outline.
TEST(RgbaCanvas, EachShapeSetsThePixelsWhoseCentresItCovers) {
    {
        SCOPED_TRACE("disc in the box (10, 10, 30, 30)");
        RgbaCanvas c(40, 40);
        // Centre (20, 20), radius 10. Pixel (10, 19) has its centre about 9.5 away and is set; (9,
        // 19) is about 10.5 away and is not.
        c.ellipse(10, 10, 30, 30, RED);
        expect_probes(c, RED,
                      {{10, 19, true},
                       {29, 20, true},
                       {19, 10, true},
                       {20, 29, true},
                       {9, 19, false},
                       {30, 20, false},
                       {10, 10, false},
                       {29, 29, false}});
    }
    {
        SCOPED_TRACE("stroke 10 wide from (5, 20) to (35, 20): square ends at the points");
        RgbaCanvas c(40, 40);
        // The stroke reaches 5 to either side of y 20, so rows 15 to 24 are set, and columns 5 to
        // 34.
        c.line({5, 20}, {35, 20}, 10, RED);
        expect_probes(c, RED,
                      {{5, 15, true},
                       {34, 24, true},
                       {4, 20, false},
                       {35, 20, false},
                       {20, 14, false},
                       {20, 25, false}});
    }
    {
        SCOPED_TRACE("triangle (0, 0), (20, 0), (0, 20)");
        RgbaCanvas c(40, 40);
        // A centre is inside while x + y is below 20: pixel (9, 9) gives 19, pixel (10, 10) gives
        // 21. No probe has a centre exactly on the slanted edge, where the result would depend on
        // how ties are settled.
        c.polygon({{0, 0}, {20, 0}, {0, 20}}, RED);
        expect_probes(c, RED,
                      {{0, 0, true},
                       {18, 0, true},
                       {0, 18, true},
                       {9, 9, true},
                       {10, 10, false},
                       {20, 0, false}});
    }
    {
        SCOPED_TRACE("rounded box (0, 10, 40, 20), radius 20 joins into semicircles");
        RgbaCanvas c(40, 40);
        // The box is 10 high, so the radius is held to 5. Pixel (0, 15) is about 4.5 from the left
        // arc's centre (5, 15) and set; the corner pixel (0, 10) is about 6.4 away.
        c.rounded_rect(0, 10, 40, 20, 20, RED);
        expect_probes(c, RED,
                      {{0, 15, true},
                       {39, 14, true},
                       {20, 10, true},
                       {20, 19, true},
                       {0, 10, false},
                       {39, 19, false},
                       {20, 9, false},
                       {20, 20, false}});
    }
}

// The order of the calls matters: the erasing disc lies inside the green one, and each shape
// overwrites what is under it.
TEST(RgbaCanvas, ShapesReplaceColourAndAlphaAndClipAtTheEdge) {
    RgbaCanvas c(20, 20, BLUE);
    c.ellipse(-10, -10, 10, 10, RED);               // a quarter on the canvas
    c.ellipse(5, 5, 15, 15, Rgba{0, 255, 0, 128});  // half-transparent green, not blended
    c.ellipse(8, 8, 12, 12, CLEAR);                 // erases
    // One pixel wide around y 19.5, the stroke covers exactly the bottom row, 19.
    c.line({-50, 19.5}, {50, 19.5}, 1, RED);        // ends far outside, clipped
    EXPECT_EQ(c.at(0, 0), RED);
    // This pixel was opaque blue before; blending would have left some blue and a higher alpha.
    EXPECT_EQ(c.at(6, 10), (Rgba{0, 255, 0, 128}));
    EXPECT_EQ(c.at(10, 10), CLEAR);
    EXPECT_EQ(c.at(19, 10), BLUE);
    EXPECT_EQ(c.at(0, 19), RED);
    EXPECT_EQ(c.at(19, 19), RED);
}

TEST(RgbaCanvas, LanczosWorksOnPremultipliedAlpha) {
    // Opaque red beside fully transparent blue: the reduced edge is red of lower alpha, with
    // no blue bled in and no darkening.
    RgbaCanvas c(40, 40, Rgba{0, 0, 255, 0});
    // Radius 0 gives square corners, so columns 0 to 19 are red from top to bottom. Reduced four
    // times, the edge falls at x 5.
    c.rounded_rect(0, 0, 20, 40, 0, RED);
    const ui::Pixels small = c.scaled(10, 10);
    ASSERT_EQ(small.width, 10);
    ASSERT_EQ(small.height, 10);
    int partial = 0;
    for (int x = 0; x < 10; ++x) {
        const unsigned char* p = small.at(x, 5);
        if (p[3] == 0) {
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << "a transparent pixel is (0, 0, 0, 0), x " << x;
            continue;
        }
        // Colour is weighted by alpha before filtering and divided by it afterwards, so an edge
        // pixel keeps full red and only its alpha drops. Filtering the plain channels would mix in
        // the hidden blue.
        EXPECT_EQ(p[0], 255) << x;
        EXPECT_EQ(p[2], 0) << x;
        if (p[3] < 255) ++partial;
    }
    EXPECT_GE(partial, 1);  // the edge is smoothed
    // The outermost pixels have their centres 4.5 reduced pixels from the edge, and must be fully
    // opaque and fully transparent.
    EXPECT_EQ(small.at(0, 5)[3], 255);
    EXPECT_EQ(small.at(9, 5)[3], 0);
}

// The sizes cover strong reduction, a single pixel, sizes below 1, which count as 1, and
// enlargement to unequal sides.
TEST(RgbaCanvas, LanczosKeepsAUniformPictureAndGivesTheAskedSize) {
    struct Case {
        int from, to_w, to_h;
    } cases[] = {{400, 48, 48}, {400, 168, 168}, {400, 1, 1}, {40, 0, -3}, {10, 25, 13}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.from << " -> " << k.to_w << "x" << k.to_h);
        const ui::Pixels out =
            RgbaCanvas(k.from, k.from, Rgba{12, 200, 99, 180}).scaled(k.to_w, k.to_h);
        ASSERT_EQ(out.width, std::max(k.to_w, 1));
        ASSERT_EQ(out.height, std::max(k.to_h, 1));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const unsigned char* p = out.at(x, y);
                // One step of tolerance leaves room for rounding on the way through premultiplied
                // values: 12 × 180 / 255 is 8.47, and a rounded 8 would come back as 11. ASSERT
                // stops at the first wrong pixel instead of reporting thousands.
                ASSERT_NEAR(p[0], 12, 1);
                ASSERT_NEAR(p[1], 200, 1);
                ASSERT_NEAR(p[2], 99, 1);
                ASSERT_NEAR(p[3], 180, 1);
            }
    }
    // An empty source has nothing to sample, so the result is empty too and not a 10 × 10 picture.
    EXPECT_TRUE(lanczos_resize(ui::Pixels{}, 10, 10).empty());
}

}  // namespace
}  // namespace varokan::app
