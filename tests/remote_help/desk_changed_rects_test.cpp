// Changed regions of two pictures: the tile grid, strips, vertical joining with the last
// rectangle only, the 0.6 rule at and over its edge, short last tiles.
#include <gtest/gtest.h>

#include "net/remote_help/changed_rects.h"

namespace varokan::remote_help {
namespace {

using platform::RgbImage;

struct Tile {
    int x, y;  // a pixel to change
};

struct RectsCase {
    const char* name;
    int w, h;
    std::vector<Tile> changed;
    std::vector<DeskRect> expected;
};

// Every tile start of `xs` in every row of `rows` (tile indices), changed at its top-left.
std::vector<Tile> tiles(std::vector<int> xs, std::vector<int> rows) {
    std::vector<Tile> out;
    for (int r : rows)
        for (int x : xs)
            out.push_back({x, r * kTile});
    return out;
}

TEST(DeskChangedRects, TableOfChanges) {
    const std::vector<RectsCase> cases = {
        {"one pixel", 1366, 768, {{100, 70}}, {{64, 64, 64, 64}}},
        {"right border", 1366, 768, {{1365, 0}}, {{1344, 0, 22, 64}}},
        {"short last row", 1280, 720, {{0, 719}}, {{0, 704, 64, 16}}},
        {"gap in a row", 1366, 768, tiles({0, 64, 192}, {2}), {{0, 128, 128, 64}, {192, 128, 64, 64}}},
        {"column joined downwards", 1366, 768, tiles({128}, {0, 1, 2, 3}), {{128, 0, 64, 256}}},
        {"two columns stay apart",
         1366,
         768,
         tiles({0, 128}, {0, 1}),
         {{0, 0, 64, 64}, {128, 0, 64, 64}, {0, 64, 64, 64}, {128, 64, 64, 64}}},
        {"exactly 0.6", 320, 64, tiles({0, 64, 128}, {0}), {{0, 0, 192, 64}}},
        {"over 0.6", 320, 64, tiles({0, 64, 128, 192}, {0}), {{0, 0, 320, 64}}},
        {"box inside a tile", 1366, 768, {{70, 70}, {130, 130}}, {{64, 64, 64, 64}, {128, 128, 64, 64}}},
        {"nothing", 640, 480, {}, {}},
    };
    for (const RectsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RgbImage prev(c.w, c.h), cur(c.w, c.h);
        for (const Tile& t : c.changed)
            cur.at(t.x, t.y)[2] = 1;  // one component, by one
        EXPECT_EQ(changed_rects(&prev, cur), c.expected);
    }
}

TEST(DeskChangedRects, NoPreviousOrAnotherSizeIsTheWholeFrame) {
    RgbImage cur(300, 200), other(301, 200);
    const std::vector<DeskRect> whole = {{0, 0, 300, 200}};
    EXPECT_EQ(changed_rects(nullptr, cur), whole);
    EXPECT_EQ(changed_rects(&other, cur), whole);
}

}  // namespace
}  // namespace varokan::remote_help
