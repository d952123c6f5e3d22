// Colour designs: the constants they rewrite, the recolouring of the theme's greens and
// the way back to the classic look. No display is needed: the theme tree is plain data.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

struct DesignSnapshot {
    Record colors;
    Record theme;
    bool operator==(const DesignSnapshot&) const = default;
};

DesignSnapshot current_look() {
    DesignSnapshot l{Record::object(), ui::theme()};
    for (const auto& name : DESIGN_NAMES()) l.colors[name] = *color_constant(name);
    return l;
}

class Designs : public ::testing::Test {
  protected:
    void SetUp() override { apply_design(""); }
    void TearDown() override { apply_design(""); }
};

TEST_F(Designs, TableListsTheFourDesignsInOrder) {
    const Record& d = DESIGNS();
    std::vector<std::pair<std::string, std::string>> seen;
    for (auto it = d.begin(); it != d.end(); ++it)
        seen.emplace_back(it.key(), it.value()["title"].get<std::string>());
    const std::vector<std::pair<std::string, std::string>> want = {
        {"", "Klassik"}, {"okean", "Okean"}, {"lavanda", "Lavanda"}, {"sehra", "Səhra"}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(d[""], (Record{{"title", "Klassik"}, {"desc", "Varokan yaşılı"}}));
    EXPECT_EQ(d["sehra"]["desc"], "isti qum, mis düymələr");
    for (const char* key : {"okean", "lavanda", "sehra"}) {
        for (const char* pal : {"light", "dark"})
            for (const char* f : {"bg", "card", "side", "text", "muted", "border"})
                EXPECT_TRUE(d[key][pal][f].is_string()) << key << " " << pal << " " << f;
        for (const char* acc : {"acc", "acc_h", "acc_d", "acc_dh"})
            EXPECT_TRUE(d[key][acc].is_string());
    }
    ASSERT_EQ(DESIGN_NAMES().size(), 16u);
    EXPECT_EQ(DESIGN_NAMES().front(), "COLOR_BG_LIGHT");
    EXPECT_EQ(DESIGN_NAMES().back(), "COLOR_BRAND_LIGHT");
    EXPECT_EQ(color_constant("COLOR_NOPE"), nullptr);
}

TEST_F(Designs, OkeanRewritesTheSixteenColours) {
    apply_design("okean");
    const std::vector<std::pair<const char*, const char*>> want = {
        {"COLOR_BG_LIGHT", "#F1F5FB"},
        {"COLOR_BG_DARK", "#0A1220"},
        {"COLOR_CARD_LIGHT", "#FFFFFF"},
        {"COLOR_CARD_DARK", "#111C2E"},
        {"COLOR_SIDEBAR_LIGHT", "#F8FAFE"},
        {"COLOR_SIDEBAR_DARK", "#0D1626"},
        {"COLOR_TEXT_LIGHT", "#0F1E33"},
        {"COLOR_TEXT_DARK", "#E6EEF8"},
        {"COLOR_TEXT_MUTED_LIGHT", "#5F6F86"},
        {"COLOR_TEXT_MUTED_DARK", "#8C9DB5"},
        {"COLOR_BORDER_LIGHT", "#DCE4F0"},
        {"COLOR_BORDER_DARK", "#1F2E45"},
        {"COLOR_EMERALD", "#2563EB"},
        {"COLOR_EMERALD_HOVER", "#1D4ED8"},
        {"COLOR_BRAND", "#2563EB"},
        {"COLOR_BRAND_LIGHT", "#60A5FA"},
    };
    for (const auto& [name, value] : want) EXPECT_EQ(*color_constant(name), value) << name;
}

TEST_F(Designs, OtherDesignsTakeTheirOwnAccentsAndSurfaces) {
    struct Case {
        const char* key;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"lavanda", "COLOR_EMERALD", "#7C3AED"},     {"lavanda", "COLOR_BRAND_LIGHT", "#A78BFA"},
        {"lavanda", "COLOR_CARD_DARK", "#1A1626"},   {"sehra", "COLOR_EMERALD_HOVER", "#9A3412"},
        {"sehra", "COLOR_SIDEBAR_LIGHT", "#FCF9F5"}, {"sehra", "COLOR_TEXT_MUTED_DARK", "#A89A8A"},
    };
    for (const auto& c : cases) {
        apply_design(c.key);
        EXPECT_EQ(*color_constant(c.name), c.value) << c.key << " " << c.name;
    }
}

TEST_F(Designs, SignalColoursKeepTheirValuesUnderEveryDesign) {
    for (const char* key : {"", "okean", "lavanda", "sehra", "abc"}) {
        apply_design(key);
        EXPECT_EQ(COLOR_BLUE, "#3b82f6") << key;
        EXPECT_EQ(COLOR_AMBER, "#f59e0b") << key;
        EXPECT_EQ(COLOR_RED, "#ef4444") << key;
        EXPECT_EQ(COLOR_TEAL, "#14b8a6") << key;
    }
}

TEST_F(Designs, EveryCallStartsFromTheClassicLook) {
    const DesignSnapshot classic = current_look();
    ASSERT_TRUE(DESIGN_BASE().has_value());
    EXPECT_EQ(DESIGN_BASE()->colors, classic.colors);
    EXPECT_EQ(DESIGN_BASE()->theme, classic.theme);

    apply_design("okean");
    EXPECT_NE(current_look(), classic);
    apply_design("");
    EXPECT_EQ(current_look(), classic);

    apply_design("okean");
    EXPECT_NO_THROW(apply_design("abc"));
    EXPECT_EQ(current_look(), classic);

    apply_design("lavanda");
    const DesignSnapshot once = current_look();
    apply_design("lavanda");
    EXPECT_EQ(current_look(), once);

    apply_design("sehra");
    const DesignSnapshot sehra = current_look();
    apply_design("okean");
    apply_design("sehra");
    EXPECT_EQ(current_look(), sehra);

    // The snapshot itself never changes.
    EXPECT_EQ(DESIGN_BASE()->theme, classic.theme);
}

TEST_F(Designs, TheLiveThemeFollowsTheDesignAndKeepsWhatIsNotGreen) {
    const Record before = ui::theme();
    const Record* tree = &ui::theme();
    apply_design("okean");
    EXPECT_EQ(&ui::theme(), tree);  // the same tree, changed in place
    // The green accent pair: a light green (lightness 0.48) and a darker one (0.42-).
    EXPECT_EQ(ui::theme()["Button"]["fg_color"], Record::array({"#2563EB", "#3B82F6"}));
    EXPECT_EQ(ui::theme()["Button"]["hover_color"], Record::array({"#1D4ED8", "#3B82F6"}));
    // Greys, "transparent", numbers and fonts stay.
    for (const char* kind : {"Frame", "Label", "Font", "Entry", "Window"})
        EXPECT_EQ(ui::theme()[kind], before[kind]) << kind;
    EXPECT_EQ(ui::theme()["Button"]["corner_radius"], before["Button"]["corner_radius"]);
}

// One design entry to convert with: okean's accents.
const Record& okean() { return DESIGNS()["okean"]; }
constexpr const char* ACC = "#2563EB";
constexpr const char* ACC_H = "#1D4ED8";
constexpr const char* ACC_D = "#60A5FA";
constexpr const char* ACC_DH = "#3B82F6";

TEST(DesignGreens, SingleColoursByRoleLightnessHueAndSaturation) {
    struct Case {
        Record value;
        const char* light;  // converted in the light role
        const char* dark;   // converted in the dark role
    };
    const Case cases[] = {
        {"#00ff00", ACC, ACC_D},            // lightness 0.5
        {"#009900", ACC_H, ACC_DH},         // lightness 0.3
        {"#00FF00", ACC, ACC_D},            // either letter case
        {"#00d600", ACC_H, ACC_DH},         // lightness 214/510, just under 0.42
        {"#00d700", ACC, ACC_D},            // lightness 215/510, just over 0.42
        {"#aafa00", ACC, ACC_D},            // hue exactly 0.22
        {"#77af00", ACC_H, ACC_DH},         // hue exactly 0.22, darker
        {"#00ffff", ACC, ACC_D},            // hue exactly 0.5
        {"#abfa00", "#abfa00", "#abfa00"},  // hue just under 0.22
        {"#00fcff", "#00fcff", "#00fcff"},  // hue just over 0.5
        {"#386864", "#386864", "#386864"},  // saturation exactly 0.3
        {"#376864", ACC_H, ACC_DH},         // saturation just over 0.3
        {"#808080", "#808080", "#808080"},  // grey
        {"#3b82f6", "#3b82f6", "#3b82f6"},  // blue
        {"#ef4444", "#ef4444", "#ef4444"},  // red
        {"#facc15", "#facc15", "#facc15"},  // yellow
        {"#ffff00", "#ffff00", "#ffff00"},  // red and green tie: hue 1/6
        {"transparent", "transparent", "transparent"},
        {"#0f0", "#0f0", "#0f0"},
        {"#00ff00ff", "#00ff00ff", "#00ff00ff"},
        {"#00gg00", "#00gg00", "#00gg00"},
        {"green", "green", "green"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recolor_green(c.value, false, okean()), c.light) << c.value;
        EXPECT_EQ(recolor_green(c.value, true, okean()), c.dark) << c.value;
    }
    EXPECT_EQ(recolor_green(6, false, okean()), 6);
    EXPECT_TRUE(recolor_green(nullptr, false, okean()).is_null());
}

TEST(DesignGreens, TreesConvertPairsByRoleAndOtherListsInTheLightRole) {
    struct Case {
        Record tree;
        Record want;
    };
    const Case cases[] = {
        // A pair: first light role (lightness 0.5), second dark role (lightness 0.3).
        {Record::array({"#00ff00", "#009900"}), Record::array({ACC, ACC_DH})},
        // A single colour in a map.
        {Record{{"fg", "#009900"}, {"radius", 6}}, Record{{"fg", ACC_H}, {"radius", 6}}},
        // Three colours: each in the light role.
        {Record::array({"#00ff00", "#009900", "#808080"}), Record::array({ACC, ACC_H, "#808080"})},
        // A pair nested in another list stays a pair; a text beside a number is no pair.
        {Record::array({Record::array({"#00ff00", "#00ff00"}), 3}),
         Record::array({Record::array({ACC, ACC_D}), 3})},
        {Record::array({"#00ff00", 5}), Record::array({ACC, 5})},
        // Maps inside maps.
        {Record{{"A", {{"B", Record::array({"#009900", "#00ff00"})}}}},
         Record{{"A", {{"B", Record::array({ACC_H, ACC_D})}}}}},
    };
    for (const auto& c : cases) {
        Record t = c.tree;
        recolor_greens(t, okean());
        EXPECT_EQ(t, c.want) << c.tree.dump();
    }
}

}  // namespace
}  // namespace varokan::app
