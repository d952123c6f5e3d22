// The dashboard's alternative tiles under Xvfb: the change arrow's text, the sales tile's
// bottom row, the KPI tile's gaps, detail lines and click targets, and the stat card's
// tints and trend badges in the classic design's light and dark themes.
#include "app/screens/dashboard/dash_tiles_alt.h"

#include <gtest/gtest.h>

#include "tests/app/widget_kit_fixture.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

TEST(ChangeArrow, SignBeforeRoundingOneDecimal) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {{12.345, "▲ 12.3%"}, {-4, "▼ 4.0%"},      {0, "▲ 0.0%"},     {7.25, "▲ 7.2%"},
                 {-0.04, "▼ 0.0%"},   {-12.34, "▼ 12.3%"}, {1234.56, "▲ 1234.6%"}};
    for (const Case& c : cases) EXPECT_EQ(change_arrow_text(c.x), c.text) << c.x;
}

class DashTilesAlt : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        make_strip();
    }
    void make_strip() {
        strip = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        strip->pack(Record{{"fill", "x"}});
        for (int c = 0; c < 4; ++c)
            strip->columnconfigure(c, Record{{"weight", 1}, {"uniform", "t"}});
    }
    ui::Widget* card(size_t n) { return strip->children().at(n).get(); }
    ui::Widget* part(ui::Widget* w, size_t n) { return w->children().at(n).get(); }
    std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    std::string color(ui::Widget* w) { return text_of(w->cget("text_color")); }
    std::string info(const char* manager, ui::Widget* w, const std::string& key) {
        const auto words = ui::split_list(tk({manager, "info", w->path()}));
        for (size_t i = 0; i + 1 < words.size(); i += 2)
            if (words[i] == key) return words[i + 1];
        return "?";
    }
    std::string cursor(ui::Widget* w) { return tk({w->path(), "cget", "-cursor"}); }
    void to_dark() {
        ui::set_appearance_mode("dark");
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
        strip->destroy();
        make_strip();
    }
    ui::Frame* strip = nullptr;
};

TEST_F(DashTilesAlt, SalesTileShowsTheChangeOrYesterday) {
    struct Case {
        std::optional<double> chg;
        double yest;
        std::vector<std::string> texts, colors;
    } cases[] = {
        {0.0, 900, {"▲ 0.0%", "  dünənə nisbətən"}, {COLOR_BRAND, COLOR_TEXT_MUTED_LIGHT}},
        {-12.34, 900, {"▼ 12.3%", "  dünənə nisbətən"}, {"#ef4444", COLOR_TEXT_MUTED_LIGHT}},
        {-0.04, 900, {"▼ 0.0%", "  dünənə nisbətən"}, {"#ef4444", COLOR_TEXT_MUTED_LIGHT}},
        {std::nullopt, 1234.5, {"dünən 1,234.50 ₼"}, {COLOR_TEXT_MUTED_LIGHT}},
        {std::nullopt, 0, {"dünən 0.00 ₼"}, {COLOR_TEXT_MUTED_LIGHT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0]);
        _sales_tile(look, strip, 1, 2456.78, c.chg, c.yest);
        loop::settle();
        ui::Widget* tile = strip->children().back().get();
        EXPECT_EQ(info("grid", tile, "-padx"), "0");
        EXPECT_EQ(text(part(part(tile, 0), 1)), "Bugünkü satış");
        EXPECT_EQ(part(part(tile, 0), 0)->cget("fg_color"), Record("#d5eede"));
        EXPECT_EQ(text(part(tile, 1)), "2,456.78 ₼");
        ui::Widget* bottom = part(tile, 2);
        EXPECT_EQ(info("pack", bottom, "-anchor"), "w");
        EXPECT_EQ(info("pack", bottom, "-fill"), "none");
        ASSERT_EQ(bottom->children().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(text(part(bottom, i)), c.texts[i]);
            EXPECT_EQ(color(part(bottom, i)), c.colors[i]);
        }
        tile->destroy();
    }
    // No gap beside the tile in any column: it fills its column exactly.
    for (int c = 0; c < 4; ++c) _sales_tile(look, strip, c, 10, 5.0, 0);
    loop::settle();
    EXPECT_EQ(card(0)->root_x(), strip->root_x());
    for (size_t c = 1; c < 4; ++c) EXPECT_EQ(card(c)->root_x(), card(c - 1)->root_x() + card(c - 1)->width());
    EXPECT_EQ(card(3)->root_x() + card(3)->width(), strip->root_x() + strip->width());
}

TEST_F(DashTilesAlt, KpiTileGapsDetailLinesAndClickTargets) {
    int clicks = 0;
    window->geometry("1400x600+0+0");
    _kpi_tile(look, strip, 0, "💵", "Mənfəət", "312.40 ₼", std::nullopt, "bu gün", "#3b82f6");
    _kpi_tile(look, strip, 1, "🛒", "Çeklər", "48", 7.25, "dünənə nisbətən", "#f59e0b",
              [&] { ++clicks; }, DetailLines{{"Orta çek", "22.10 ₼"}, {"Endirim", "14.00 ₼"}});
    _kpi_tile(look, strip, 2, "↩", "Qaytarma", "2", -3.0, "", "#ef4444", {}, DetailLines{});
    loop::settle();
    EXPECT_EQ(info("grid", card(0), "-padx"), "0");
    EXPECT_EQ(info("grid", card(1), "-padx"), "14 0");
    EXPECT_EQ(info("grid", card(2), "-padx"), "14 0");

    // Without a delta the bottom row holds the note alone; an empty extra adds nothing.
    EXPECT_EQ(part(card(0), 2)->children().size(), 1u);
    EXPECT_EQ(card(0)->children().size(), 3u);
    EXPECT_EQ(card(2)->children().size(), 3u);
    EXPECT_EQ(info("pack", part(card(2), 2), "-pady"), "0 14");
    EXPECT_EQ(part(part(card(0), 0), 0)->cget("fg_color"), Record(look._tint("#3b82f6", 0.18)));

    // The rise takes the accent colour, not the tile's; the fall is red.
    EXPECT_EQ(text(part(part(card(1), 2), 0)), "▲ 7.2%");  // an exact half goes to the even digit
    EXPECT_EQ(color(part(part(card(1), 2), 0)), look._accent());
    EXPECT_EQ(color(part(part(card(2), 2), 0)), COLOR_RED);

    // Two detail pairs: a 1 px separator, two lines, then 10 px of space.
    ui::Widget* kpi = card(1);
    ASSERT_EQ(kpi->children().size(), 7u);
    EXPECT_EQ(part(kpi, 3)->height(), 1);
    EXPECT_EQ(part(kpi, 3)->cget("fg_color"), Record(look._border()));
    EXPECT_EQ(text(part(part(kpi, 4), 0)), "Orta çek");
    EXPECT_EQ(color(part(part(kpi, 4), 0)), look._muted());
    EXPECT_EQ(text(part(part(kpi, 5), 1)), "14.00 ₼");
    EXPECT_EQ(part(part(kpi, 5), 1)->cget("font"), (Record{{"size", 12}, {"weight", "bold"}}));
    EXPECT_EQ(part(kpi, 6)->height(), 10);

    // The card frame, its top row and its bottom row take the click; its labels do not.
    for (ui::Widget* w : {kpi, part(kpi, 0), part(kpi, 2)}) {
        EXPECT_EQ(cursor(w), "hand2");
        click(w->path(), 2, 2);
    }
    EXPECT_EQ(clicks, 3);
    for (ui::Widget* w : {part(kpi, 1), part(part(kpi, 0), 1), part(part(kpi, 4), 1)}) {
        EXPECT_EQ(cursor(w), "");
        click(w->path());
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(cursor(card(0)), "");
    screenshot("dash_tiles_alt_kpi_light");
}

TEST_F(DashTilesAlt, StatCardTintsAndBadgesInBothThemes) {
    struct Theme {
        bool dark;
        std::string fill, border, red_badge, green_badge, sales_square;
    } themes[] = {{false, "#f1f6fe", "#bad3fc", "#fde3e3", "#dcf1e4", "#d5eede"},
                  {true, "#1a2935", "#264a7c", "#452522", "#153a23", "#1b3d2a"}};
    window->geometry("1400x600+0+0");
    for (const Theme& t : themes) {
        SCOPED_TRACE(t.dark);
        if (t.dark) to_dark();
        while (!strip->children().empty()) strip->children().back()->destroy();
        _stat_card(look, strip, 0, "Satış", "2,456.78 ₼", "📈", "#3b82f6", "↑ 12% dünənə",
                   std::make_pair(std::string("Orta çek"), std::string("51.18 ₼")));
        _stat_card(look, strip, 1, "Qaytarma", "3", "", "#3b82f6", "↓ 2 çek");
        _stat_card(look, strip, 2, "Borc", "640.00 ₼", "", "#3b82f6", "");
        loop::settle();
        ui::Widget* up = card(0);
        EXPECT_EQ(up->cget("fg_color"), Record(t.fill));
        EXPECT_EQ(up->cget("border_color"), Record(t.border));
        EXPECT_EQ(info("grid", up, "-padx"), "0");
        EXPECT_EQ(info("grid", card(1), "-padx"), "10 0");
        // Dot, title and icon; no icon label when the icon is empty.
        EXPECT_EQ(part(up, 0)->children().size(), 3u);
        EXPECT_EQ(part(card(1), 0)->children().size(), 2u);
        EXPECT_EQ(color(part(part(up, 0), 1)), "#3b82f6");
        // The green and red badges, padded with two blanks; plain muted text otherwise.
        ui::Widget* badge = part(up, 2);
        EXPECT_EQ(text(badge), "  ↑ 12% dünənə  ");
        EXPECT_EQ(badge->cget("fg_color"), Record(t.green_badge));
        EXPECT_EQ(color(badge), COLOR_EMERALD);
        EXPECT_EQ(info("pack", badge, "-pady"), "6 14");
        EXPECT_EQ(part(card(1), 2)->cget("fg_color"), Record(t.red_badge));
        EXPECT_EQ(info("pack", part(card(1), 2), "-pady"), "6 18");
        EXPECT_EQ(text(part(card(2), 2)), "");
        EXPECT_EQ(color(part(card(2), 2)), look._muted());
        // Extra: the tinted separator, the caption and the figure in the card's colour.
        ASSERT_EQ(up->children().size(), 6u);
        EXPECT_EQ(card(1)->children().size(), 3u);
        if (!t.dark) {
            EXPECT_EQ(part(up, 3)->cget("fg_color"), Record("#b1cdfb"));
        }
        EXPECT_EQ(text(part(up, 5)), "51.18 ₼");
        EXPECT_EQ(color(part(up, 5)), "#3b82f6");
        EXPECT_EQ(info("pack", part(up, 5), "-pady"), "2 16");
        // The sales tile's icon square in the same theme.
        _sales_tile(look, strip, 3, 1, std::nullopt, 0);
        loop::settle();
        screenshot(t.dark ? "dash_tiles_alt_stat_dark" : "dash_tiles_alt_stat_light");
        EXPECT_EQ(part(part(card(3), 0), 0)->cget("fg_color"), Record(t.sales_square));
        card(3)->destroy();
    }
}

}  // namespace
}  // namespace varokan::app
