// Statistic tiles: their place in the strip, the figure with or without a caption, and
// clicks with their hover border.
#include "app/kits/stat_tiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/app/settings_page.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using loop::settle;

// The strip sits in a settings page's body, and tests reach its tiles and their labels by child
// order, which is the order of creation.
class StatTiles : public kit_testing::SettingsPage {
  protected:
    void SetUp() override {
        SettingsPage::SetUp();
        make_strip();
    }
    void make_strip() {
        strip = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        strip->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
        // Equal weights and the shared uniform group "t" keep the four columns the same width
        // whatever their texts.
        for (int c = 0; c < 4; ++c)
            strip->columnconfigure(c, Record{{"weight", 1}, {"uniform", "t"}});
    }
    // `sales_strip` fills columns 0 to 3 in order, so `n` is also the column. `at` throws for a
    // tile that is not there.
    ui::Widget* tile(int n) { return strip->children().at(n).get(); }
    // The result keeps the child positions: 0 is the title, 1 the figure and 2 the caption if
    // there is one. A child that is not a label would appear as a null pointer.
    std::vector<ui::Label*> labels(ui::Widget* t) {
        std::vector<ui::Label*> out;
        for (const auto& c : t->children()) out.push_back(dynamic_cast<ui::Label*>(c.get()));
        return out;
    }
    std::string pack_pady(ui::Widget* w) {
        // Tk answers with a flat list of option and value pairs, hence the step of two. The "?"
        // returned for a missing option equals no expected value.
        const auto info = ui::split_list(tk({"pack", "info", w->path()}));
        for (size_t i = 0; i + 1 < info.size(); i += 2)
            if (info[i] == "-pady") return info[i + 1];
        return "?";
    }
    std::string padx_in_grid(ui::Widget* w) {
        const auto info = ui::split_list(tk({"grid", "info", w->path()}));
        for (size_t i = 0; i + 1 < info.size(); i += 2)
            if (info[i] == "-padx") return info[i + 1];
        return "?";
    }
    // The strip a list screen shows over its sales list.
    void sales_strip(const ui::Callback& on_debts = {}) {
        // A value is either a plain figure or an array of figure and caption.
        _mini_stat(look, strip, 0, "Bu gün satış", "1 245.50 ₼");
        _mini_stat(look, strip, 1, "Çeklər", Record::array({"38", "orta çek 32.78 ₼"}));
        _mini_stat(look, strip, 2, "Qaytarma", Record::array({"2", ""}), COLOR_RED);
        _mini_stat(look, strip, 3, "Nisyə borclar", Record::array({"640.00 ₼", "7 müştəri"}),
                   COLOR_AMBER, on_debts);
        // Positions and widths are only meaningful after Tk has laid the tiles out.
        settle();
    }
    ui::Frame* strip = nullptr;
};

TEST_F(StatTiles, TilesLineUpAndShowFigureAndCaption) {
    sales_strip();
    ASSERT_EQ(strip->children().size(), 4u);
    EXPECT_EQ(padx_in_grid(tile(0)), "0");
    // The gap is left padding on every tile but the first, so nothing is added at the strip's
    // right edge.
    for (int n = 1; n < 4; ++n) EXPECT_EQ(padx_in_grid(tile(n)), "10 0");
    EXPECT_EQ(tile(0)->cget("fg_color"), Record(look._card()));
    // Tiles touch the strip's left edge and stand 10 px apart.
    EXPECT_EQ(tile(0)->root_x(), strip->root_x());
    EXPECT_EQ(tile(1)->root_x() - (tile(0)->root_x() + tile(0)->width()), 10);

    // The figure's bottom padding depends on the caption: 12 when the figure ends the tile, 2 when
    // a caption follows. "2" with an empty caption therefore expects "0 12".
    struct Case {
        int tile;
        std::string figure, caption, color, figure_pady;
    } cases[] = {
        {0, "1 245.50 ₼", "", look._text(), "0 12"},
        {1, "38", "orta çek 32.78 ₼", look._text(), "0 2"},
        {2, "2", "", COLOR_RED, "0 12"},  // an empty caption is no caption
        {3, "640.00 ₼", "7 müştəri", COLOR_AMBER, "0 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const auto parts = labels(tile(c.tile));
        ASSERT_EQ(parts.size(), c.caption.empty() ? 2u : 3u);
        EXPECT_EQ(parts[0]->cget("text_color"), Record(look._muted()));
        EXPECT_EQ(text_of_widget(parts[1]), c.figure);
        EXPECT_EQ(parts[1]->cget("text_color"), Record(c.color));
        EXPECT_EQ(parts[1]->cget("font"), (Record{{"size", 20}, {"weight", "bold"}}));
        EXPECT_EQ(pack_pady(parts[1]), c.figure_pady);
        if (!c.caption.empty()) {
            EXPECT_EQ(text_of_widget(parts[2]), c.caption);
        }
    }
    // One or two entries are accepted; a third is refused with an exception.
    EXPECT_THROW(_mini_stat(look, strip, 4, "x", Record::array({"1", "2", "3"})),
                 std::invalid_argument);
}

TEST_F(StatTiles, ATileWithACommandTakesClicksEverywhere) {
    int clicks = 0;
    sales_strip([&] { ++clicks; });
    ui::Widget* plain = tile(0);
    ui::Widget* debts = tile(3);
    EXPECT_EQ(tk({plain->path(), "cget", "-cursor"}), "");
    EXPECT_EQ(plain->cget("border_width"), Record(0));
    click(plain);
    EXPECT_EQ(clicks, 0);

    // The tile, its title and its caption get one click each. A total of exactly 3 also shows that
    // a click on a label is not counted again for the tile around it.
    for (ui::Widget* w : {debts, static_cast<ui::Widget*>(labels(debts)[0]),
                          static_cast<ui::Widget*>(labels(debts)[2])}) {
        EXPECT_EQ(tk({w->path(), "cget", "-cursor"}), "hand2");
        click(w);
    }
    EXPECT_EQ(clicks, 3);

    // The border shows while the pointer is over the tile, also over its labels.
    EXPECT_EQ(debts->cget("border_width"), Record(1));
    // Sends a crossing event to the tile itself, with the pointer placed `dx`, `dy` from the top
    // left corner of `w`. For a label 12 px inside the tile and `dx` 3, `-x` is 15, while `-rootx`
    // is the label's screen position plus 3.
    auto at = [&](const char* event, ui::Widget* w, int dx, int dy) {
        tk({"event", "generate", debts->path(), event, "-x", w->root_x() - debts->root_x() + dx,
            "-y", w->root_y() - debts->root_y() + dy, "-rootx", w->root_x() + dx, "-rooty",
            w->root_y() + dy});
        settle();
    };
    // Six pixels up and left of the corner is outside the tile, so the check starts unhovered
    // whatever the clicks did. The border is then drawn in the card's colour.
    at("<Leave>", debts, -6, -6);
    EXPECT_EQ(debts->cget("border_color"), Record(look._card()));
    at("<Enter>", debts, 4, 4);
    EXPECT_EQ(debts->cget("border_color"), Record(COLOR_EMERALD));
    // Tk also reports a leave when the pointer moves onto a child, so the event alone must not
    // clear the border; the position decides.
    at("<Leave>", labels(debts)[1], 3, 3);  // onto the figure
    EXPECT_EQ(debts->cget("border_color"), Record(COLOR_EMERALD));
    at("<Leave>", debts, -6, -6);  // out of the tile
    EXPECT_EQ(debts->cget("border_color"), Record(look._card()));
}

TEST_F(StatTiles, AClickMayRefreshTheStripItCameFrom) {
    int refreshes = 0;
    // Destroys all tiles, including the one whose click is still being handled, and builds new
    // ones that carry the same command. It is a named `std::function` so that it can hand itself
    // on.
    std::function<void()> refresh = [&] {
        ++refreshes;
        while (!strip->children().empty()) strip->children().back()->destroy();
        sales_strip(refresh);
    };
    sales_strip(refresh);
    press(labels(tile(3))[1]);
    // The tile is looked up again because the first press destroyed the earlier one.
    press(tile(3));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(strip->children().size(), 4u);
}

TEST_F(StatTiles, ATileStrip) {
    sales_strip([] {});
    screenshot("stat_tiles_light");
    open_window("dark");
    // Has to follow `open_window`: it builds into the current `body` and points `strip` at the new
    // frame.
    make_strip();
    sales_strip([] {});
    EXPECT_TRUE(std::filesystem::exists(screenshot("stat_tiles_dark")));
}

}  // namespace
}  // namespace varokan::app
