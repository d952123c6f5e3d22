// The colours of the design chooser's tiles: each design in the palette of the appearance
// in force with its own accent, the classic tile in the classic look even while another
// design is applied. No display is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/settings/look/design_chooser.h"

namespace varokan::app {
namespace {

class DesignTiles : public ::testing::Test {
  protected:
    void SetUp() override { apply_design(""); }
    void TearDown() override { apply_design(""); }
};

TEST_F(DesignTiles, EachTileShowsItsDesignInTheAppearanceInForce) {
    struct Case {
        const char* key;
        bool dark;
        Record want;  // bg, card, side, text, muted, border, acc
    };
    const std::vector<Case> cases = {
        {"okean", false, {{"bg", "#F1F5FB"}, {"card", "#FFFFFF"}, {"side", "#F8FAFE"}, {"text", "#0F1E33"},
                          {"muted", "#5F6F86"}, {"border", "#DCE4F0"}, {"acc", "#2563EB"}}},
        {"okean", true, {{"bg", "#0A1220"}, {"card", "#111C2E"}, {"side", "#0D1626"}, {"text", "#E6EEF8"},
                         {"muted", "#8C9DB5"}, {"border", "#1F2E45"}, {"acc", "#60A5FA"}}},
        {"sehra", true, {{"bg", "#15110D"}, {"card", "#1F1914"}, {"side", "#181310"}, {"text", "#F2EAE0"},
                         {"muted", "#A89A8A"}, {"border", "#352B22"}, {"acc", "#FB923C"}}},
        {"", false, {{"bg", "#f3f6f4"}, {"card", "#ffffff"}, {"side", "#ffffff"}, {"text", "#122019"},
                     {"muted", "#6b7c73"}, {"border", "#e3e9e5"}, {"acc", "#16a34a"}}},
        {"", true, {{"bg", "#0b0f0d"}, {"card", "#151c18"}, {"side", "#0f1512"}, {"text", "#e9f0ec"},
                    {"muted", "#8da096"}, {"border", "#26322b"}, {"acc", "#34d17a"}}},
    };
    for (const char* applied : {"", "lavanda"}) {
        apply_design(applied);  // the classic tile keeps the classic look whatever is applied
        for (const Case& c : cases)
            for (const auto& [k, v] : c.want.items())
                EXPECT_EQ(design_tile_colors(c.key, c.dark)[k], v) << applied << " " << c.key << " " << c.dark << " " << k;
    }
    EXPECT_EQ(design_tile_colors("yoxdur", true), design_tile_colors("", true));
}

}  // namespace
}  // namespace varokan::app
