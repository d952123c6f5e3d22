// The window's look: palette accessors by appearance and override, tints, canvas colours
// and the cart and product-grid themes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/look/colors.h"
#include "app/look/window_look.h"
#include "app/main_window.h"
#include "tests/app/window_fixture.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

// What the look reads, set by the test: the palette override and meta settings that live
// in a map, as a store's would.
class FakeLookSource final : public LookSource {
  public:
    // Returned by reference to the live member, so a test that assigns source.pal changes what the
    // look answers at its next call, with no new look to build.
    const std::optional<Record>& palette_override() const override { return pal; }
    // Counts each call, including those that find nothing and hand back default_, so a test can
    // show that a later palette call made no read at all.
    Record _get_meta(const std::string& key, const Record& default_) override {
        ++meta_reads;
        auto it = meta.find(key);
        return it == meta.end() ? default_ : it->second;
    }
    double font_scaling() const override { return 1.0; }
    std::optional<Record> pal;
    std::map<std::string, Record> meta;
    int meta_reads = 0;
};

// The look on its own, without a window.
class Palette : public ::testing::Test {
  protected:
    // The design and the appearance are set through free functions and outlive a fixture object,
    // so both are put back before and after each test; otherwise a test that ends dark would
    // change the colours the next one sees.
    void SetUp() override {
        apply_design("");
        ui::set_appearance_mode("light");
    }
    void TearDown() override {
        ui::set_appearance_mode("light");
        apply_design("");
    }
    void set_dark(bool dark) { ui::set_appearance_mode(dark ? "dark" : "light"); }
    // Declared before look, which is built from it: members are made in declaration order and
    // destroyed in reverse, so the source exists for as long as the look does.
    FakeLookSource source;
    WindowLook look{source};
};

using Accessor = std::function<std::string(const Look&)>;
// One accessor with its expected answers. The light and dark values are those of the classic
// design, so the table holds only while no other design is applied; pal_key is the entry that
// replaces both when an override is set.
struct Role {
    const char* name;
    Accessor get;
    const char* pal_key;  // nullptr: never taken from an override
    const char* light;
    const char* dark;
};

const std::vector<Role>& roles() {
    static const std::vector<Role> r = {
        {"_bg", [](const Look& a) { return a._bg(); }, "bg", "#f3f6f4", "#0b0f0d"},
        {"_card", [](const Look& a) { return a._card(); }, "card", "#ffffff", "#151c18"},
        {"_sidebar_bg", [](const Look& a) { return a._sidebar_bg(); }, nullptr, "#ffffff",
         "#0f1512"},
        {"_text", [](const Look& a) { return a._text(); }, "text", "#122019", "#e9f0ec"},
        {"_muted", [](const Look& a) { return a._muted(); }, "muted", "#6b7c73", "#8da096"},
        {"_border", [](const Look& a) { return a._border(); }, "border", "#e3e9e5", "#26322b"},
        {"_accent", [](const Look& a) { return a._accent(); }, "acc", "#16a34a", "#34d17a"},
    };
    return r;
}

// The same look object serves both rounds, so the accessors have to ask for the appearance on each
// call and cannot fix their colours at construction.
TEST_F(Palette, AccessorsFollowTheAppearance) {
    for (bool dark : {false, true}) {
        set_dark(dark);
        EXPECT_EQ(look._is_dark(), dark);
        for (const auto& r : roles()) EXPECT_EQ(r.get(look), dark ? r.dark : r.light) << r.name;
    }
}

// The design is applied after the look was built and still shows. The values come back in the
// design's own upper-case spelling; the accessors do not normalise them.
TEST_F(Palette, AccessorsReadTheDesignColoursAtEveryCall) {
    apply_design("sehra");
    set_dark(false);
    EXPECT_EQ(look._bg(), "#F8F4EE");
    EXPECT_EQ(look._accent(), "#C2410C");
    set_dark(true);
    EXPECT_EQ(look._sidebar_bg(), "#181310");
    EXPECT_EQ(look._accent(), "#FB923C");  // the accent meant for dark backgrounds
}

// An override has one colour per role, not a light and dark pair, so the same six values are
// expected in both appearances. The sidebar row has no pal_key and goes on following the
// appearance.
TEST_F(Palette, AnOverrideAnswersEveryRoleButTheSidebar) {
    const Record pal{{"card", "#000001"}, {"bg", "#000002"},    {"border", "#000003"},
                     {"text", "#000004"}, {"muted", "#000005"}, {"acc", "#000006"}};
    for (bool dark : {false, true}) {
        set_dark(dark);
        source.pal = pal;
        for (const auto& r : roles()) {
            const std::string want =
                r.pal_key ? pal[r.pal_key].get<std::string>() : (dark ? r.dark : r.light);
            EXPECT_EQ(r.get(look), want) << r.name;
        }
        source.pal = Record::object();  // an empty map is no override
        for (const auto& r : roles()) EXPECT_EQ(r.get(look), dark ? r.dark : r.light) << r.name;
    }
    // An override has to be complete. With only "card" in it, asking for the text colour throws
    // instead of falling back to the design's text colour.
    source.pal = Record{{"card", "#000001"}};
    EXPECT_THROW(look._text(), std::exception);
}

TEST_F(Palette, ReceiptPaperThemeStaysLightInTheDarkAppearance) {
    set_dark(true);
    // The dark variant is asked for here and is still a pale card with dark text, while the
    // sidebar, which no override reaches, keeps its dark classic colour.
    source.pal = cart_pal_map("C", look._is_dark());
    EXPECT_EQ(look._card(), "#F7F4EC");
    EXPECT_EQ(look._text(), "#2B2A26");
    EXPECT_EQ(look._sidebar_bg(), "#0f1512");
}

// Each channel moves from the card towards the colour by t and is then rounded. For a white card,
// #16a34a and 0.12, red is 255 × 0.88 + 22 × 0.12 = 227.04, so e3; green gives 243.96, so f4; blue
// gives 233.28, so e9. The result is written in lower case even when t is 0 and the card was given
// in upper case.
TEST_F(Palette, TintsMixIntoTheCardColour) {
    struct Case {
        const char* card;
        const char* color;
        double t;
        const char* want;
    };
    const Case cases[] = {
        {"#ffffff", "#16a34a", 0.12, "#e3f4e9"},
        {"#000000", "#FFFFFF", 0.5, "#808080"},  // 127.5 goes to the even 128
        {"#000000", "#010101", 0.5, "#000000"},  // 0.5 goes to 0
        {"#000000", "#030303", 0.5, "#020202"},  // 1.5 goes to 2
        {"#ABCDEF", "#16a34a", 0, "#abcdef"},
        {"#ffffff", "#16A34A", 1, "#16a34a"},
        {"#ffffff", "#16a34a80", 1, "#16a34a"},  // digits after the sixth are ignored
        {"#ffffff", "##16a34a", 1, "#16a34a"},
        {"#000000", "#ffffff", 2, "#ffffff"},  // beyond the colour: held at the ends
        {"#ffffff", "#000000", -1, "#ffffff"},
    };
    for (const auto& c : cases) {
        // Only the card varies between cases. The other roles are black, so a tint mixed into the
        // wrong one would give a different result for the white cards.
        source.pal = Record{{"card", c.card},    {"bg", "#000000"},    {"border", "#000000"},
                            {"text", "#000000"}, {"muted", "#000000"}, {"acc", "#000000"}};
        EXPECT_EQ(look._tint(c.color, c.t), c.want) << c.card << " " << c.color << " " << c.t;
    }
    source.pal.reset();
    EXPECT_EQ(look._tint("#16a34a", 0.12), "#e3f4e9");  // the classic light card is white
    // Input without six hex digits is refused with an exception, the three-digit short form
    // included; no fallback colour is made up for it.
    for (const char* bad : {"#abc", "green", "", "#12345g"})
        EXPECT_THROW(look._tint(bad, 0.5), std::invalid_argument) << bad;
}

TEST_F(Palette, CanvasColoursAreAlwaysSingleHexColours) {
    struct Case {
        Record color;
        const char* light;
        const char* dark;
    };
    // The entry for the appearance is picked first and checked afterwards: {"#ffffff", "gray17"}
    // gives its hex colour in light but the fallback #1f2937 in dark. A list of one serves both
    // appearances, and a hex text keeps its letter case.
    const Case cases[] = {
        {Record::array({"#ffffff", "#1f1f1f"}), "#ffffff", "#1f1f1f"},
        {"#AbCdEf", "#AbCdEf", "#AbCdEf"},
        {"gray17", "#1f2937", "#1f2937"},
        {"transparent", "#1f2937", "#1f2937"},
        {nullptr, "#1f2937", "#1f2937"},
        {12, "#1f2937", "#1f2937"},
        {Record::array({"#ffffff", "gray17"}), "#ffffff", "#1f2937"},
        {Record::array({"#123456"}), "#123456", "#123456"},
        {Record::array(), "#1f2937", "#1f2937"},
    };
    for (bool dark : {false, true}) {
        set_dark(dark);
        for (const auto& c : cases)
            EXPECT_EQ(look._bg_hex(c.color), dark ? c.dark : c.light) << c.color.dump();
    }
}

TEST_F(Palette, CartThemesAreListedInOrder) {
    std::vector<std::string> keys;
    for (auto it = CART_THEMES().begin(); it != CART_THEMES().end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"", "A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(CART_THEMES()[""], "Hazırkı");
    EXPECT_EQ(CART_THEMES()["C"], "C · Çek kağızı (açıq)");
    EXPECT_EQ(CART_THEMES()["F"], "F · Dəniz firuzəyi");
    EXPECT_FALSE(CART_PAL().contains(""));
    // Each lettered theme holds two variants of six colours; cart_pal_map picks one of them and
    // gives the colours their role names.
    for (const char* k : {"A", "B", "C", "D", "E", "F"}) {
        ASSERT_EQ(CART_PAL()[k].size(), 2u) << k;
        for (const auto& variant : CART_PAL()[k]) EXPECT_EQ(variant.size(), 6u) << k;
    }
}

// The second argument is the dark flag. The resulting keys are the same six that the look reads
// from an override, so a map can be used as one directly.
TEST_F(Palette, ThemeMapsTakeTheVariantOfTheAppearance) {
    EXPECT_EQ(cart_pal_map("E", true), (Record{{"card", "#1B1828"},
                                               {"bg", "#15121F"},
                                               {"border", "#2E2944"},
                                               {"text", "#ECE8F7"},
                                               {"muted", "#9C95B5"},
                                               {"acc", "#a78bfa"}}));
    EXPECT_EQ(cart_pal_map("F", false), (Record{{"card", "#EDF6F7"},
                                                {"bg", "#E0EEF0"},
                                                {"border", "#CCE1E4"},
                                                {"text", "#12292D"},
                                                {"muted", "#577276"},
                                                {"acc", "#0f766e"}}));
    // A key without a palette gives null and does not throw, whether it is listed among the themes
    // or unknown.
    EXPECT_TRUE(cart_pal_map("", true).is_null());
    EXPECT_TRUE(cart_pal_map("Z", false).is_null());
}

TEST_F(Palette, CartAndGridKeysAreReadOnceFromTheSettings) {
    source.meta["cart_theme"] = "A";
    source.meta["grid_theme"] = "";
    set_dark(true);
    ASSERT_TRUE(look._cart_palette().has_value());
    EXPECT_EQ((*look._cart_palette())["card"], "#141C26");
    EXPECT_EQ(look.cart_theme_key, "A");
    EXPECT_FALSE(look._grid_palette().has_value());
    EXPECT_EQ(look.grid_theme_key, "");
    // Taken after both palettes were asked for once, so any further read would show as a
    // difference. The grid's key is kept as well, although it leads to no palette.
    const int reads = source.meta_reads;

    // The kept key spares the settings; the appearance is taken at each call.
    source.meta["cart_theme"] = "B";
    // The card is now theme A's light one: the appearance is looked up anew, while the stored "B"
    // goes unnoticed because A's key is still kept.
    set_dark(false);
    EXPECT_EQ((*look._cart_palette())["card"], "#EEF3F9");
    EXPECT_FALSE(look._grid_palette().has_value());
    EXPECT_EQ(source.meta_reads, reads);

    // A missing setting, a key without a theme and a stored non-text all mean none.
    for (const Record& stored : {Record(), Record("Z"), Record(5)}) {
        // Clearing the kept key is what makes the next call go back to the settings; without it,
        // each round would still answer with theme A.
        look.cart_theme_key.reset();
        if (stored.is_null())
            source.meta.erase("cart_theme");
        else
            source.meta["cart_theme"] = stored;
        EXPECT_FALSE(look._cart_palette().has_value()) << stored.dump();
    }
}

// The window's own look reads the window's settings: none before the store is open.
using PaletteWindow = testing::WindowFixture<MainWindow>;

// Reading gives back the caller's default and writing is accepted without an error, so code that
// runs before the store is open needs no check of its own.
TEST_F(PaletteWindow, WithoutAStoreTheSettingsGiveTheirDefaults) {
    EXPECT_EQ(window->_get_meta("cart_theme", "x"), "x");
    EXPECT_NO_THROW(window->_set_meta("ui_theme", "dark"));
    EXPECT_FALSE(window->look()._cart_palette().has_value());
}

}  // namespace
}  // namespace varokan::app
