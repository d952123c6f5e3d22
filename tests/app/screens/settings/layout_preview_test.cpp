// The layout pictures of the layout chooser: which picture a kind and key give, the sizes of
// canvas and result, where the fractional shapes fall on the canvas, and the palettes that
// are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/settings/look/layout_preview.h"

namespace varokan::app {
namespace {

const Record PALETTE{{"bg", "#101010"},     {"card", "#202020"}, {"side", "#303030"},
                     {"acc", "#40a040"},    {"border", "#505050"}, {"muted", "#606060"}};

Rgba rgb(const char* hex) { return preview_color(hex); }
Rgba at_units(const RgbaCanvas& c, double x, double y) {
    return c.at(static_cast<int>(x * PREVIEW_SCALE), static_cast<int>(y * PREVIEW_SCALE));
}

TEST(LayoutPreview, KindAndKeyChooseThePictureAndUnknownKeysGiveTheClassicOne) {
    auto pixels = [](const std::string& kind, const std::string& key) {
        return draw_layout_preview(kind, key, PALETTE).rgba;
    };
    const auto admin_classic = pixels("admin", "");
    for (const char* kind : {"", "x", "ADMIN"}) EXPECT_EQ(pixels(kind, ""), admin_classic) << kind;
    EXPECT_EQ(pixels("admin", "col"), admin_classic);  // a till key is no admin picture
    EXPECT_EQ(pixels("admin", "Top"), admin_classic);
    const auto pos_classic = pixels("pos", "");
    EXPECT_NE(pos_classic, admin_classic);
    for (const char* key : {"zzz", "top", "Big"}) EXPECT_EQ(pixels("pos", key), pos_classic) << key;
    std::vector<std::vector<unsigned char>> all;
    for (const char* key : {"", "col", "dock", "big"}) all.push_back(pixels("pos", key));
    for (const char* key : {"", "top", "rail", "tiles"}) all.push_back(pixels("admin", key));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
}

TEST(LayoutPreview, TheCanvasIsThreePixelsAUnitAndThePictureTwoAndOpaque) {
    const RgbaCanvas canvas = draw_layout_canvas("pos", "", PALETTE);
    EXPECT_EQ(canvas.width(), 468);
    EXPECT_EQ(canvas.height(), 288);
    const ui::Pixels picture = draw_layout_preview("pos", "", PALETTE);
    EXPECT_EQ(picture.width, 312);
    EXPECT_EQ(picture.height, 192);
    for (size_t i = 3; i < picture.rgba.size(); i += 4) ASSERT_EQ(picture.rgba[i], 255) << i;
    // The reduction smooths: the background corner stays the background.
    EXPECT_EQ(picture.rgba[0], 0x10);
}

TEST(LayoutPreview, TouchStripButtonsAreTwentyFiveUnitsApartInTheMarkerColours) {
    const RgbaCanvas c = draw_layout_canvas("pos", "dock", PALETTE);
    const char* markers[] = {"#d97706", "#2563eb", "#7c3aed", "#dc2626", "#0d9488", "#475569"};
    for (int i = 0; i < 6; ++i) {
        const double x0 = 4 + 25 * i, x1 = 27 + 25 * i;
        EXPECT_EQ(at_units(c, (x0 + x1) / 2, 84), rgb(markers[i])) << i;
        EXPECT_EQ(at_units(c, x0 + 0.4, 84), rgb(markers[i])) << i;
        EXPECT_EQ(at_units(c, x1 + 0.5, 84), rgb("#101010")) << i;  // the gap to the next button
    }
    EXPECT_EQ(at_units(c, 15, 93.2), rgb("#101010"));  // the buttons end at y = 93
}

TEST(LayoutPreview, IconRailQuickButtonsAndSummaryCardsFallOnHalfUnits) {
    const RgbaCanvas c = draw_layout_canvas("admin", "rail", PALETTE);
    // Quick buttons 22.5 wide with 2 units between: 18 … 38.5, 40.5 … 61.
    EXPECT_EQ(at_units(c, 38.2, 12), rgb("#d97706"));
    EXPECT_EQ(at_units(c, 39.5, 12), rgb("#101010"));
    EXPECT_EQ(at_units(c, 40.7, 12), rgb("#2563eb"));
    // Summary cards 18 … 49.5, 52.5 … 84: outline at the edges, card inside, gap between.
    EXPECT_EQ(at_units(c, 30, 33), rgb("#202020"));
    EXPECT_EQ(at_units(c, 51, 33), rgb("#101010"));
    EXPECT_EQ(at_units(c, 60, 33), rgb("#202020"));
    // Only the first rail icon is in the accent.
    EXPECT_EQ(at_units(c, 7, 11), rgb("#40a040"));
    EXPECT_EQ(at_units(c, 7, 20), rgb("#606060"));
}

TEST(LayoutPreview, ChartBarsStandOnTheirBaseLine) {
    const RgbaCanvas top = draw_layout_canvas("admin", "top", PALETTE);
    const int base = 88 * PREVIEW_SCALE;
    for (int i = 0; i < 6; ++i) {
        const int x = (14 + 13 * i) * PREVIEW_SCALE, height = (8 + 4 * i) * PREVIEW_SCALE;
        EXPECT_EQ(top.at(x, base - 1), rgb("#40a040")) << i;
        EXPECT_EQ(top.at(x, base - height), rgb("#40a040")) << i;
        EXPECT_EQ(top.at(x, base - height - 1), rgb("#202020")) << i;
        EXPECT_EQ(top.at(x, base), rgb("#202020")) << i;
    }
    const RgbaCanvas classic = draw_layout_canvas("admin", "", PALETTE);
    EXPECT_EQ(classic.at(52 * 3, 86 * 3 - 1), rgb("#40a040"));
    EXPECT_EQ(classic.at(52 * 3, 86 * 3 - 10 * 3 - 1), rgb("#202020"));
    // The fourth summary card reaches x = 153, past the content card's edge at 152.
    EXPECT_EQ(classic.at(153 * 3 - 1, 12 * 3), rgb("#505050"));
    EXPECT_EQ(classic.at(152 * 3 + 1, 50 * 3), rgb("#101010"));
}

TEST(LayoutPreview, SectionTilesAreOutlinedAndStripedInTheirRowColours) {
    const RgbaCanvas c = draw_layout_canvas("admin", "tiles", PALETTE);
    const char* rows[] = {"#40a040", "#2563eb", "#d97706", "#7c3aed"};
    for (int j = 0; j < 4; ++j) {
        const int count = j < 2 ? 4 : 3;
        for (int i = 0; i < 4; ++i) {
            const double cx = 14 + 22 * i, y = 14.5 + 20 * j;
            EXPECT_EQ(at_units(c, cx, y), i < count ? rgb(rows[j]) : rgb("#101010")) << i << "," << j;
            if (i < count) EXPECT_EQ(at_units(c, cx, y + 9), rgb("#202020")) << i << "," << j;
        }
    }
}

TEST(LayoutPreview, GridCellsAreFractionalAndLinesStartAtTheirFirstRow) {
    RgbaCanvas c(200, 60, rgb("#000000"));
    PreviewPainter d(c, preview_palette(PALETTE));
    d.tiles(0, 0, 55, 10, 2, 1);  // cells 27.5 wide, each drawn 25.5 wide
    EXPECT_EQ(c.at(3, 15), rgb("#505050"));    // x = 1 unit: the first cell's outline
    EXPECT_EQ(c.at(2, 15), rgb("#000000"));
    EXPECT_EQ(c.at(79, 15), rgb("#505050"));   // 26.5 units = 79.5 px: its right outline
    EXPECT_EQ(c.at(80, 15), rgb("#000000"));
    EXPECT_EQ(c.at(85, 15), rgb("#505050"));   // 28.5 units: the second cell begins
    EXPECT_EQ(c.at(84, 15), rgb("#000000"));
    EXPECT_EQ(c.at(40, 15), rgb("#202020"));   // inside: card
    RgbaCanvas l(60, 60, rgb("#000000"));
    PreviewPainter(l, preview_palette(PALETTE)).lines(0, 10, 10, 1);
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(l.at(15, y), y >= 29 && y <= 31 ? rgb("#606060") : rgb("#000000")) << y;
    PreviewPainter(l, preview_palette(PALETTE)).lines(0, 2, 10, 0);  // nothing
    EXPECT_EQ(l.at(15, 6), rgb("#000000"));
}

TEST(LayoutPreview, TheTillsButtonColumnsShowTheMarkerColoursInOrder) {
    const char* markers[] = {"#d97706", "#2563eb", "#7c3aed", "#dc2626", "#0d9488", "#475569"};
    struct Case {
        const char* key;
        int buttons;
        double x, y0, step;  // the middle of the first button and the distance to the next
    } cases[] = {{"big", 6, 10, 13, 13}, {"col", 5, 137, 17.5, 11}};
    for (const Case& k : cases) {
        const RgbaCanvas c = draw_layout_canvas("pos", k.key, PALETTE);
        for (int i = 0; i < k.buttons; ++i)
            EXPECT_EQ(at_units(c, k.x, k.y0 + k.step * i), rgb(markers[i])) << k.key << " " << i;
    }
    const RgbaCanvas col = draw_layout_canvas("pos", "col", PALETTE);
    EXPECT_EQ(at_units(col, 137, 71), rgb("#101010"));  // no sixth payment button
    EXPECT_EQ(at_units(col, 137, 85), rgb("#40a040"));  // the pay button
    const RgbaCanvas big = draw_layout_canvas("pos", "big", PALETTE);
    EXPECT_EQ(at_units(big, 136, 12.5), rgb("#ffffff"));  // the amount chip on the total bar
    EXPECT_EQ(at_units(big, 60, 12.5), rgb("#40a040"));
}

TEST(LayoutPreview, APaletteWithoutAKeyOrWithANonColourIsRefused) {
    for (const char* key : {"bg", "card", "side", "acc", "border", "muted"}) {
        Record p = PALETTE;
        p.erase(key);
        EXPECT_THROW(draw_layout_preview("pos", "", p), std::invalid_argument) << key;
        p[key] = "mavi";
        EXPECT_THROW(draw_layout_preview("admin", "top", p), std::invalid_argument) << key;
        p[key] = 5;
        EXPECT_THROW(draw_layout_preview("pos", "big", p), std::invalid_argument) << key;
    }
    for (const char* bad : {"", "#", "#12345", "#1234567", "#gg0000", "12345678", "#12 456"})
        EXPECT_THROW(preview_color(bad), std::invalid_argument) << bad;
    EXPECT_EQ(preview_color("#fA0"), (Rgba{255, 170, 0, 255}));
    EXPECT_THROW(draw_layout_preview("pos", "", Record("x")), std::invalid_argument);
}

}  // namespace
}  // namespace varokan::app
