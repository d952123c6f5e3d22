// The bar chart read back item by item from its canvas: guide lines, bars and their rounded
// tops, value texts and labels, the scale, the smallest drawing size and the colours.
#include "app/kits/bar_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/app/settings_page.h"
#include "ui/widget.h"

namespace varokan::app {
namespace {

using loop::settle;

// One canvas item as Tk reports it. `coords` holds x1, y1, x2, y2 for lines, rectangles and ovals,
// but only the anchor point x, y for a text; `text` stays empty for other types.
struct Item {
    std::string type;
    std::vector<double> coords;
    std::string fill, text;
};

class BarChart : public kit_testing::SettingsPage {
  protected:
    void SetUp() override {
        SettingsPage::SetUp();
        make_canvas(600, 300);
    }
    // Replaces the canvas the other helpers read through `canvas`. Border and focus ring are set
    // to 0 so that the drawing area is exactly w × h, which the pixel positions in the tests count
    // on.
    void make_canvas(int w, int h) {
        if (canvas) canvas->destroy();
        canvas = body->make<ui::TkWidget>("canvas", ui::Words{"-width", w, "-height", h, "-highlightthickness", 0, "-bd", 0});
        canvas->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "nw"}});
        settle();
    }
    // Draws and returns the items in the order of `find all`, which is Tk's stacking order from
    // the bottom up. Tests index into it, so drawing an item earlier or later in the chart moves
    // their indices. Missing labels become L0, L1 and so on, one per value.
    std::vector<Item> draw(const std::vector<double>& values, std::vector<std::string> labels = {}) {
        if (labels.empty())
            for (std::size_t i = 0; i < values.size(); ++i) labels.push_back("L" + std::to_string(i));
        _draw_bar_chart(look, canvas, values, labels);
        std::vector<Item> items;
        std::istringstream ids(tk({canvas->path(), "find", "all"}));
        for (std::string id; ids >> id;) {
            Item it;
            it.type = tk({canvas->path(), "type", id});
            std::istringstream cs(tk({canvas->path(), "coords", id}));
            for (double c; cs >> c;) it.coords.push_back(c);
            it.fill = tk({canvas->path(), "itemcget", id, "-fill"});
            if (it.type == "text") it.text = tk({canvas->path(), "itemcget", id, "-text"});
            items.push_back(it);
        }
        return items;
    }
    // Keeps the drawing order, so the n-th rectangle or oval can be matched to its bar.
    static std::vector<Item> of(const std::vector<Item>& items, const std::string& type) {
        std::vector<Item> out;
        for (const Item& i : items)
            if (i.type == type) out.push_back(i);
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Item>& items) {
        std::vector<std::string> out;
        for (const Item& i : of(items, "text")) out.push_back(i.text);
        return out;
    }
    ui::TkWidget* canvas = nullptr;
};

TEST_F(BarChart, NoValuesDrawsOnlyTheGuideAndBaseLines) {
    const auto items = draw({});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(of(items, "line").size(), 4u);
    // 600 × 300: base line at 274, guides at 274 - 248k/3, the third at the top margin.
    EXPECT_EQ(items[2].coords, (std::vector<double>{12, 26, 588, 26}));
    // The base line comes after the three guides and is the only solid line. Its y is 300 - 26 =
    // 274, and 12 pixels stay free at either side.
    EXPECT_EQ(items[3].coords, (std::vector<double>{12, 274, 588, 274}));
    // Tk numbers the items of a new canvas from 1, so ids 1 and 4 are the first guide and the base
    // line only for the first drawing on it.
    EXPECT_EQ(tk({canvas->path(), "itemcget", "1", "-dash"}), "3 4");
    EXPECT_EQ(tk({canvas->path(), "itemcget", "4", "-dash"}), "");
}

// The values get no text either: the list holds the three labels alone.
TEST_F(BarChart, ValuesAtOrBelowZeroDrawNoBarsButEveryLabel) {
    const auto items = draw({0, -5, 0}, {"a", "b", "c"});
    EXPECT_TRUE(of(items, "rectangle").empty());
    EXPECT_TRUE(of(items, "oval").empty());
    EXPECT_EQ(texts(items), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(BarChart, TheScaleIsAtLeastOneAndTheHighestBarReachesTheTop) {
    struct Case {
        std::vector<double> values;
        std::vector<double> tops;  // each bar's top y
    } cases[] = {
        {{0.4, 0.2}, {274 - 0.4 * 248, 274 - 0.2 * 248}},
        {{50, 100}, {274 - 124, 26}},
    };
    for (const Case& c : cases) {
        const auto items = draw(c.values);
        std::vector<double> tops;
        for (const Item& r : of(items, "rectangle")) tops.push_back(r.coords[1]);
        // A rounded bar is two rectangles: the body starts r below the top, the cap at it.
        std::vector<double> bar_top;
        // Taking rectangles in pairs works because every bar here is higher than six pixels; a
        // plain bar has one rectangle and would shift the pairs after it.
        for (std::size_t i = 0; i + 1 < tops.size(); i += 2) bar_top.push_back(std::min(tops[i], tops[i + 1]));
        ASSERT_EQ(bar_top.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_NEAR(bar_top[i], c.tops[i], 0.01);
    }
}

// Up to sixteen bars leave 18 pixels of each slot free, so sixteen are 36 - 18 = 18 wide. From
// seventeen on the gap is 4 and the value texts go: 576 / 17 - 4 is about 29.9.
TEST_F(BarChart, SixteenBarsCarryValuesAndSeventeenAreNarrowerWithout) {
    const BarLayout one = bar_layout(600, 300, 1);
    EXPECT_DOUBLE_EQ(one.slot, 576);
    EXPECT_DOUBLE_EQ(one.bar_width, 558);
    const BarLayout sixteen = bar_layout(600, 300, 16);
    EXPECT_DOUBLE_EQ(sixteen.bar_width, 576.0 / 16 - 18);
    EXPECT_TRUE(sixteen.value_texts);
    const BarLayout seventeen = bar_layout(600, 300, 17);
    EXPECT_DOUBLE_EQ(seventeen.bar_width, 576.0 / 17 - 4);
    EXPECT_FALSE(seventeen.value_texts);
    // The slot is 376 / 200 = 1.88 pixels, less than the gap itself, so the lower limit applies.
    EXPECT_DOUBLE_EQ(bar_layout(400, 220, 200).bar_width, 4);  // never narrower than 4
    // Here 376 / 12 - 18 gives about 13.3, just under the limit of 14.
    EXPECT_DOUBLE_EQ(bar_layout(400, 220, 12).bar_width, 14);  // nor than 14 with values

    // Sixteen values and sixteen labels make 32 texts; with seventeen bars only the labels remain.
    EXPECT_EQ(texts(draw(std::vector<double>(16, 5))).size(), 32u);
    EXPECT_EQ(texts(draw(std::vector<double>(17, 5))).size(), 17u);
}

TEST_F(BarChart, ABarSixPixelsHighIsPlainAndAHigherOneGetsItsRoundedTop) {
    // 248 px of height for the top value: 6 of 248 is exactly six pixels.
    auto items = draw({6, 248});
    auto rects = of(items, "rectangle");
    EXPECT_EQ(of(items, "oval").size(), 2u);  // only the high bar's two corners
    // One rectangle for the plain bar, then body and cap of the high one.
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_DOUBLE_EQ(rects[0].coords[1], 268);  // the plain bar
    EXPECT_DOUBLE_EQ(rects[0].coords[3], 274);
    items = draw({6.5, 248});
    // Both bars are rounded now. Four ovals, not six, also show that a new drawing replaces the
    // one before.
    EXPECT_EQ(of(items, "oval").size(), 4u);
}

// Each bar's value text comes before its label. Halves go to the even neighbour: 2.5 becomes 2 and
// 3.5 becomes 4.
TEST_F(BarChart, ValueTextsAreWholeNumbersInThousandGroups) {
    EXPECT_EQ(texts(draw({12345.6, 2.5, 3.5}, {"a", "b", "c"})),
              (std::vector<std::string>{"12 346", "a", "2", "b", "4", "c"}));
}

// The 200 × 100 canvas is drawn as if it were 400 × 220: the base line lies at 220 - 26 = 194 and
// ends at 400 - 12 = 388. The only label is centred at x 200, 15 pixels below the line.
TEST_F(BarChart, ASmallCanvasIsDrawnAtTheSmallestSize) {
    make_canvas(200, 100);
    const auto items = draw({1});
    EXPECT_EQ(items[3].coords, (std::vector<double>{12, 194, 388, 194}));
    const auto label = of(items, "text").back();
    EXPECT_EQ(label.coords, (std::vector<double>{200, 209}));
}

TEST_F(BarChart, TheLastBarIsInTheAccentAndTheOthersInItsTintInBothThemes) {
    for (const char* theme : {"light", "dark"}) {
        SCOPED_TRACE(theme);
        open_window(theme);
        // Forgets the canvas made before open_window, since make_canvas would otherwise call
        // destroy() on it.
        canvas = nullptr;
        make_canvas(600, 300);
        const auto items = draw({3, 5, 8});
        const auto ovals = of(items, "oval");
        // Two corners per bar in bar order: 0 belongs to the first bar, 5 to the last.
        ASSERT_EQ(ovals.size(), 6u);
        EXPECT_EQ(ovals[0].fill, look._tint(look._accent(), 0.55));
        EXPECT_EQ(ovals[5].fill, look._accent());
        // The last text is the last bar's label, the first one the value above the first bar.
        const auto t = of(items, "text");
        EXPECT_EQ(t.back().fill, look._accent());
        EXPECT_EQ(t.front().fill, look._muted());
        EXPECT_EQ(of(items, "line").front().fill, look._border());
        EXPECT_EQ(tk({canvas->path(), "cget", "-background"}), look._card());
        screenshot(std::string("bar_chart_") + theme);
    }
}

// Values and labels are given, so the null canvas is the only thing that can stop the drawing.
TEST_F(BarChart, NoCanvasIsLeftAlone) {
    EXPECT_NO_THROW(_draw_bar_chart(look, nullptr, {1, 2}, {"a", "b"}));
}

}  // namespace
}  // namespace varokan::app
