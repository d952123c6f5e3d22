// The restaurant look without a window: the colour rule that turns the widget set's greens
// into copper, the hex writer, Azerbaijani upper case, the recolouring of a whole theme
// with its default fonts, the retail colours the look replaces, and the palette answers.
#include "restaurant/restaurant_look.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "store/text_fold.h"
#include "ui/theme.h"

namespace varokan::restaurant {
namespace {

// Keeps the process-wide theme and the colours the look overwrites, and puts them back.
class LookGuard : public ::testing::Test {
  protected:
    void SetUp() override {
        theme_ = ui::theme();
        for (std::string* c : colors()) kept_.push_back(*c);
    }
    void TearDown() override {
        ui::theme() = theme_;
        for (size_t i = 0; i < kept_.size(); ++i) *colors()[i] = kept_[i];
    }
    static std::vector<std::string*> colors() {
        using namespace app;
        return {&COLOR_EMERALD,
                &COLOR_EMERALD_HOVER,
                &COLOR_BRAND,
                &COLOR_BRAND_LIGHT,
                &COLOR_BLUE,
                &COLOR_TEAL,
                &COLOR_RED,
                &COLOR_AMBER,
                &COLOR_BG_DARK,
                &COLOR_TEXT_DARK,
                &COLOR_TEXT_MUTED_DARK,
                &COLOR_CARD_DARK};
    }

  private:
    Record theme_;
    Texts kept_;
};

TEST(RestaurantColorRule, GreensTakeTheCopperHueAndOthersStay) {
    const struct {
        Record in, out;
    } cases[] = {
        {"#16a34a", "#915328"},
        {"#14b8a6", "#9f5b2d"},
        {"#16A34A", "#915328"},  // either letter case is read
        {"#3b82f6", "#3b82f6"},  // hue 0.60: blue
        {"#0b0f0d", "#0b0f0d"},  // saturation 0.15
        {"#0a3d1f", "#482914"},  // lightness 0.14 held at 0.18
        {"#d9f7e6", "#e9c7af"},  // lightness 0.91 held at 0.8
        {"transparent", "transparent"},
        {"#fff", "#fff"},
        {13, 13},
        {"Segoe UI", "Segoe UI"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(conv(c.in), c.out) << c.in;
}

// The rule's corner cases: pure and extreme greens, hues just outside the band, dull
// greens, and values that are no six-digit colour, which all come back as they were.
TEST(RestaurantColorRule, CornerCasesOfTheBandAndValuesThatAreNoColour) {
    const struct {
        Record in, out;
    } cases[] = {
        {"#00FF00", "#c77238"},                          // hue 1/3, lightness 0.5
        {"#00ff00", "#c77238"}, {"#00FFFF", "#c77238"},  // hue exactly 0.5
        {"#FFFF00", "#FFFF00"},                          // hue 1/6
        {"#CCFF00", "#CCFF00"},                          // hue 0.2
        {"#e5f7ec", "#e9c7af"},                          // lightness 0.93 held at 0.8
        {"#03230f", "#482914"},  // lightness 0.07 held at 0.18: red 72, green 41, blue 20
        {"#6E8B74", "#6E8B74"},  // saturation 0.12
        {"#808080", "#808080"}, {"#3a7ebf", "#3a7ebf"},  // hue 0.58
        {"#C8743A", "#C8743A"},                          // the accent itself
        {"gray50", "gray50"},   {"", ""},
        {"#abc", "#abc"},       {"#00ff00ff", "#00ff00ff"},
        {"#zzzzzz", "#zzzzzz"}, {"#00ff0g", "#00ff0g"},
        {"#-1ff00", "#-1ff00"}, {2.5, 2.5},
        {true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(conv(c.in), c.out) << c.in;
}

TEST(RestaurantColorRule, TheHueAndSaturationBoundsAreAsWritten) {
    const struct {
        double h, s;
        bool takes;
    } cases[] = {{0.22, 0.6, true}, {0.5, 0.6, true},    {0.2199, 0.6, false}, {0.5001, 0.6, false},
                 {0.3, 0.3, false}, {0.3, 0.3001, true}, {0.07, 0.56, false}};
    for (const auto& c : cases) EXPECT_EQ(conv_takes(c.h, c.s), c.takes) << c.h << " " << c.s;
    EXPECT_NE(conv("#33cccc"), Record("#33cccc"));  // hue exactly 0.5
}

TEST(RestaurantColorRule, HexHalvesGoToTheEvenNeighbourAndChannelsAreHeld) {
    EXPECT_EQ(_hex({0.5, 0.3, 0.1}), "#804c1a");
    EXPECT_EQ(_hex({1.2, -0.1, 0.7}), "#ff00b2");
    EXPECT_EQ(_hex({0, 0, 0}), "#000000");
}

TEST(RestaurantCaptions, AzerbaijaniUpperCase) {
    const struct {
        const char *in, *out;
    } cases[] = {{"iki ılıq şəhər", "İKİ ILIQ ŞƏHƏR"},
                 {"şifrə", "ŞİFRƏ"},
                 {"çörək, göy, üzüm, ağ", "ÇÖRƏK, GÖY, ÜZÜM, AĞ"},
                 {"Restoranın adı", "RESTORANIN ADI"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(az_upper(c.in), c.out) << c.in;
}

using RestaurantThemeRecolouring = LookGuard;

TEST_F(RestaurantThemeRecolouring, WalksEveryValueAndSetsTheTwoDefaultFonts) {
    ui::theme() = Record{
        {"Button",
         {{"fg_color", Record::array({"#16a34a", "#14b8a6"})},
          {"text_color", "#3b82f6"},
          {"corner_radius", 6},
          {"nested", {{"deep", "#0a3d1f"}}}}},
        {"Frame", {{"fg_color", "transparent"}, {"border_color", "#fff"}}},
        {"Font",
         {{"Windows", {{"family", "Arial"}, {"size", 13}}},
          {"Linux", {{"family", "Noto Sans"}, {"size", 12}}},
          {"macOS", {{"family", "SF Pro"}}}}},
    };
    _recolor_theme();
    const Record& t = ui::theme();
    EXPECT_EQ(t["Button"]["fg_color"], Record::array({"#915328", "#9f5b2d"}));
    EXPECT_EQ(t["Button"]["text_color"], "#3b82f6");
    EXPECT_EQ(t["Button"]["corner_radius"], 6);
    EXPECT_EQ(t["Button"]["nested"]["deep"], "#482914");
    EXPECT_EQ(t["Frame"]["fg_color"], "transparent");
    EXPECT_EQ(t["Frame"]["border_color"], "#fff");
    EXPECT_EQ(t["Font"]["Windows"], Record({{"family", "Segoe UI"}, {"size", 13}}));
    EXPECT_EQ(t["Font"]["Linux"], Record({{"family", "Segoe UI"}, {"size", 12}}));
    EXPECT_EQ(t["Font"]["macOS"]["family"], "SF Pro");

    // A theme without default fonts gets none; a text that only looks like a colour is
    // kept and the walk goes on past it; the members of a light/dark pair are judged one
    // by one.
    ui::theme() =
        Record{{"A", {{"x", "#16a34a"}}},
               {"B", {{"y", "#nothex"}}},
               {"C", {{"z", "#16a34a"}, {"pair", Record::array({"#00ff00", "#808080"})}}}};
    EXPECT_NO_THROW(_recolor_theme());
    EXPECT_EQ(ui::theme()["A"]["x"], "#915328");
    EXPECT_EQ(ui::theme()["B"]["y"], "#nothex");
    EXPECT_EQ(ui::theme()["C"]["z"], "#915328");
    EXPECT_EQ(ui::theme()["C"]["pair"], Record::array({"#c77238", "#808080"}));
    EXPECT_FALSE(ui::theme().contains("Font"));
}

TEST_F(RestaurantThemeRecolouring, TheLookReplacesTheRetailColoursOnceAndForAll) {
    ui::load_theme("green");
    const std::string card_dark = app::COLOR_CARD_DARK;
    _apply_restoran_look();
    const Record once = ui::theme();
    EXPECT_EQ(app::COLOR_BRAND_LIGHT, "#C8743A");
    EXPECT_EQ(app::COLOR_EMERALD_HOVER, "#A85F2E");
    EXPECT_EQ(app::COLOR_RED, "#C4553F");
    EXPECT_EQ(app::COLOR_AMBER, "#C99A2E");
    EXPECT_EQ(app::COLOR_BLUE, "#5E7A8A");
    EXPECT_EQ(app::COLOR_TEAL, "#6E8B74");
    EXPECT_EQ(app::COLOR_BG_DARK, "#141210");
    EXPECT_EQ(app::COLOR_TEXT_DARK, "#F1E9DC");
    EXPECT_EQ(app::COLOR_TEXT_MUTED_DARK, "#9C8F7D");
    EXPECT_EQ(app::COLOR_CARD_DARK, card_dark);
    EXPECT_EQ(once["Font"]["Linux"]["family"], "Segoe UI");
    EXPECT_NE(once, [] {
        ui::load_theme("green");
        Record green = ui::theme();
        return green;
    }());
    ui::theme() = once;
    _apply_restoran_look();
    EXPECT_EQ(ui::theme(), once);
    EXPECT_EQ(app::COLOR_BRAND_LIGHT, "#C8743A");
}

// The palette answers by the appearance; the accent is the same in both.
TEST(RestaurantPalette, AccessorsFollowTheAppearance) {
    struct FakeSource : app::LookSource {
        std::optional<Record> none;
        const std::optional<Record>& palette_override() const override { return none; }
        Record _get_meta(const std::string&, const Record& d) override { return d; }
        double font_scaling() const override { return 1.0; }
    } source;
    RestaurantLook look(source);
    const struct {
        const char* mode;
        const char *bg, *card, *bar, *text, *muted, *line, *raise;
    } cases[] = {
        {"light", "#F6F1E9", "#FFFDF8", "#FFFDF8", "#2B241C", "#8C7E6C", "#E3D8C8", "#EFE7DA"},
        {"dark", "#141210", "#1C1915", "#191613", "#F1E9DC", "#9C8F7D", "#342E26", "#27221C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ui::set_appearance_mode(c.mode);
        EXPECT_EQ(look._bg(), c.bg);
        EXPECT_EQ(look._card(), c.card);
        EXPECT_EQ(look._sidebar_bg(), c.bar);
        EXPECT_EQ(look._text(), c.text);
        EXPECT_EQ(look._muted(), c.muted);
        EXPECT_EQ(look._border(), c.line);
        EXPECT_EQ(look._raise(), c.raise);
        EXPECT_EQ(raise_of(look), c.raise);
        EXPECT_EQ(look._accent(), "#C8743A");
    }
    ui::set_appearance_mode("light");
    EXPECT_THROW(look._p("nope"), std::out_of_range);
}

}  // namespace
}  // namespace varokan::restaurant
