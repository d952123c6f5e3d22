// The line icons: every kind draws at the asked size in the asked colour, unknown kinds
// give the ring, the shapes that need exact pixels (cut-out sheet, ruler ticks, barcode
// bars, wider strokes), the window's icon caches, and a picture of the whole set.
#include "app/look/line_icons.h"

#include <gtest/gtest.h>

#include <array>

#include "app/look/colors.h"
#include "tests/app/menu_fixture.h"
#include "ui/frame.h"

namespace varokan::app::menu_test {
namespace {

int alpha(const ui::Pixels& p, int x, int y) { return p.at(x, y)[3]; }

// Share of the picture's area that the drawing covers (alpha weighted).
double coverage(const ui::Pixels& p) {
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) sum += alpha(p, x, y) / 255.0;
    return sum / (p.width * p.height);
}

// Lengths of the opaque runs along row y from x0 to x1.
std::vector<int> runs(const ui::Pixels& p, int y, int x0, int x1) {
    std::vector<int> out;
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
        if (alpha(p, x, y) == 255)
            ++n;
        else if (n)
            out.push_back(n), n = 0;
    }
    if (n) out.push_back(n);
    return out;
}

int column_count(const ui::Pixels& p, int x) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) n += alpha(p, x, y) == 255;
    return n;
}

TEST(LineIcons, EveryKindDrawsAtTheAskedSizeInTheAskedColour) {
    ASSERT_EQ(line_icon_kinds().size(), 43u);
    const ui::Pixels ring = draw_nav_icon("nonesuch", "#16a34a", 40);
    for (const std::string& kind : line_icon_kinds()) {
        for (int size : {20, 40, 72}) {
            const ui::Pixels p = draw_nav_icon(kind, "#16a34a", size);
            ASSERT_EQ(p.width, size) << kind;
            ASSERT_EQ(p.height, size) << kind;
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const unsigned char* px = p.at(x, y);
                    if (px[3] == 0) {
                        EXPECT_EQ(px[0] + px[1] + px[2], 0) << kind;  // untouched: (0, 0, 0, 0)
                        continue;
                    }
                    opaque += px[3] == 255;
                    ASSERT_EQ((std::array<int, 3>{px[0], px[1], px[2]}),
                              (std::array<int, 3>{0x16, 0xa3, 0x4a}))
                        << kind;
                }
            EXPECT_GT(opaque, size * size / 40) << kind << " " << size;
        }
        EXPECT_NE(draw_nav_icon(kind, "#16a34a", 40).rgba, ring.rgba) << kind << " draws the ring";
    }
    // At 72 the canvas comes back as it is: hard edges, nothing in between.
    const ui::Pixels whole = draw_nav_icon("settings", "#000000", 72);
    for (size_t i = 3; i < whole.rgba.size(); i += 4)
        ASSERT_TRUE(whole.rgba[i] == 0 || whole.rgba[i] == 255);
    // Smaller sizes are the same picture: the same share of the area covered.
    for (const std::string& kind : line_icon_kinds())
        EXPECT_NEAR(coverage(draw_nav_icon(kind, "#000000", 40)),
                    coverage(draw_nav_icon(kind, "#000000", 72)), 0.02)
            << kind;
    // Same arguments, same picture.
    EXPECT_EQ(draw_nav_icon("pos", "#123456", 40).rgba, draw_nav_icon("pos", "#123456", 40).rgba);
    EXPECT_EQ(draw_nav_icon("pos", "#fff", 20).rgba, draw_nav_icon("pos", "#ffffff", 20).rgba);
}

TEST(LineIcons, ANameWithoutADrawingGivesTheRing) {
    const ui::Pixels ring = draw_nav_icon("nonesuch", "#000000", 72);
    for (const std::string name : {"", "POS", "Dashboard", "gift_cards", "pos "})
        EXPECT_EQ(draw_nav_icon(name, "#000000", 72).rgba, ring.rgba) << name;
    // A ring of radius 20 round the centre, 6 pixels wide, lying inside its circle.
    EXPECT_EQ(alpha(ring, 36, 36), 0);
    EXPECT_EQ(runs(ring, 36, 0, 71), (std::vector<int>{6, 6}));
    EXPECT_EQ(alpha(ring, 16, 36), 255);
    EXPECT_EQ(alpha(ring, 15, 36), 0);
    EXPECT_EQ(alpha(ring, 56, 36), 255);
    EXPECT_EQ(alpha(ring, 57, 36), 0);
}

TEST(LineIcons, ShapesThatNeedExactPixels) {
    // The front sheet is cleared inside: the back sheet's outline shows only above it and
    // to its right.
    const ui::Pixels docs = draw_nav_icon("documents", "#000000", 72);
    EXPECT_EQ(alpha(docs, 22, 36), 0);    // the back sheet's left edge, behind the front sheet
    EXPECT_EQ(alpha(docs, 30, 50), 0);    // inside the front sheet
    EXPECT_EQ(alpha(docs, 40, 6), 255);   // the back sheet's top edge, above the front sheet
    EXPECT_EQ(alpha(docs, 60, 30), 255);  // its right edge
    EXPECT_EQ(alpha(docs, 12, 40), 255);  // the front sheet's own left edge
    // The ruler's four ticks are equally long, from its top edge down to y 32.
    const ui::Pixels ruler = draw_nav_icon("gy_report", "#000000", 72);
    std::vector<int> ticks;
    for (int x : {18, 30, 42, 54}) {
        int n = 0;
        for (int y = 28; y < 44; ++y) n += alpha(ruler, x, y) == 255;
        ticks.push_back(n);
        EXPECT_EQ(alpha(ruler, x, 32), 255) << x;
        EXPECT_EQ(alpha(ruler, x, 34), 0) << x;
    }
    EXPECT_EQ(ticks, (std::vector<int>(4, ticks[0])));
    // The barcode's seven bars, 2, 2, 4, 2, 4, 4 and 4 wide (their boxes take both edges).
    EXPECT_EQ(runs(draw_nav_icon("tf_imei", "#000000", 72), 25, 0, 46),
              (std::vector<int>{3, 3, 5, 3, 5, 5, 5}));
    // Strokes: 6 for the menu bars, 8 for the arrow, 9 for the check mark.
    EXPECT_EQ(column_count(draw_nav_icon("menu", "#000000", 72), 30), 18);
    EXPECT_EQ(column_count(draw_nav_icon("arrow", "#000000", 72), 20), 8);
    const ui::Pixels check = draw_nav_icon("check", "#000000", 72);
    EXPECT_GT(column_count(check, 45), 12);  // 9 across a line this steep
    // Solid parts keep the full colour after the scaling.
    EXPECT_EQ(alpha(draw_nav_icon("trophy", "#000000", 40), 20, 9), 255);
}

TEST(LineIcons, AColourThatCannotBeReadIsRefused) {
    for (const std::string bad : {"", "#12zz56", "#1234", "green-ish", "#"})
        EXPECT_THROW(draw_nav_icon("pos", bad, 20), std::invalid_argument) << bad;
}

using LineIconWindow = MenuTest;

TEST_F(LineIconWindow, TheCachesDrawOnceAndRememberFailures) {
    const ui::ThemedImage a = window->icons()._ico("check", "#16a34a", 20);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.width(), 20);
    EXPECT_TRUE(window->icons()._ico("check", "#16a34a", 20) == a);
    EXPECT_FALSE(window->icons()._ico("check", "#16a34a", 26) == a);
    EXPECT_EQ(window->icons()._arrow().width(), 16);
    const size_t cached = window->icons()._nav_icon_cache.size();
    EXPECT_TRUE(window->icons()._ico("check", "#zz0000", 20).empty());
    EXPECT_TRUE(window->icons()._ico("check", "#zz0000", 20).empty());
    EXPECT_EQ(window->icons()._nav_icon_cache.size(), cached + 1);
    // A colour name that the window knows is read through Tk.
    EXPECT_FALSE(window->icons()._ico("pos", "white", 20).empty());
}

TEST_F(LineIconWindow, PictureOfTheWholeSet) {
    for (const std::string mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        auto* sheet =
            window->make<ui::Frame>(Record{{"fg_color", window->_bg()}, {"corner_radius", 0}});
        sheet->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1}, {"relheight", 1}});
        Texts kinds = line_icon_kinds();
        kinds.push_back("nonesuch");
        const std::vector<std::pair<std::string, int>> looks = {{window->_text(), 36},
                                                                {window->_muted(), 20},
                                                                {window->_accent(), 20},
                                                                {COLOR_RED, 48}};
        for (size_t i = 0; i < kinds.size(); ++i)
            for (size_t r = 0; r < looks.size(); ++r) {
                const auto& [colour, size] = looks[r];
                auto* cell = sheet->make<ui::Label>(Record{{"text", r == 0 ? kinds[i] : ""},
                                                           {"compound", "top"},
                                                           {"font", Record{{"size", 9}}},
                                                           {"text_color", window->_muted()},
                                                           {"width", 86}});
                cell->configure(Record{
                    {"image", window->icons()._ico(kinds[i], colour, size).option_for(*cell)}});
                cell->grid(Record{{"row", static_cast<int>(i / 14 * looks.size() + r)},
                                  {"column", static_cast<int>(i % 14)},
                                  {"padx", 2},
                                  {"pady", 2}});
            }
        loop::run_for(200);
        const std::string file = picture("line_icons_" + mode);
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
        sheet->destroy();
    }
}

}  // namespace
}  // namespace varokan::app::menu_test
