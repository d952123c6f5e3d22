// The weather icon cache (one image per kind, size and night flag, a failed picture kept as
// none), the weather tints in both themes and the temperature colours.
#include "app/screens/home/weather_icons.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/look/colors.h"
#include "tests/app/fake_context.h"
#include "tests/app/fake_look.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

// One request that reached the painter. The requests are kept in order, so a test can tell a
// cached answer from a fresh painting.
struct PaintCall {
    std::optional<int> code;
    int side;
    bool night;
};

// The cache lives in the context's screen memory, and each test gets its own context, so it starts
// with no icons and no recorded calls.
class WeatherIcons : public ::testing::Test {
  protected:
    // Counts the pictures painted, each a plain square of the asked side.
    void count_paints() {
        // Must be set before the first lookup, or the icons asked for earlier would be missing
        // from the count.
        ctx.screen_memory.home.wx_img_cache.paint = [this](std::optional<int> code, int side,
                                                           bool night) {
            calls.push_back({code, side, night});
            return ui::Pixels(side, side);
        };
    }
    varokan::testing::FakeContext ctx;
    std::vector<PaintCall> calls;
};

TEST_F(WeatherIcons, CodesOfOneKindShareOneImagePaintedOnceAtTwiceItsSize) {
    count_paints();
    const ui::ThemedImage rain = _wx_img(ctx, 61, 24);
    ASSERT_TRUE(rain);
    // The picture is painted at 48 pixels but the image reports 24, the size it was asked for.
    EXPECT_EQ(rain.width(), 24);
    EXPECT_EQ(rain.height(), 24);
    // Codes 63 and 81 are the same kind as 61, so both lookups return the first image and the
    // painter is not called again.
    EXPECT_EQ(_wx_img(ctx, 63, 24), rain);
    EXPECT_EQ(_wx_img(ctx, 81, 24), rain);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].side, 48);
    EXPECT_FALSE(calls[0].night);

    // Night, another size and another kind are entries of their own.
    const ui::ThemedImage night = _wx_img(ctx, 61, 24, true);
    EXPECT_FALSE(night == rain);
    EXPECT_FALSE(_wx_img(ctx, 61, 52) == rain);
    EXPECT_FALSE(_wx_img(ctx, 65, 24) == rain);
    // One call for the first icon and one for each changed part of the key: the night flag, the
    // size, the kind. The size 52 request comes third, hence side 104 at index 2.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls[1].night);
    EXPECT_EQ(calls[2].side, 104);
}

TEST_F(WeatherIcons, ACodeWithoutAKindAndNoCodeShareTheCloudIcon) {
    count_paints();
    const ui::ThemedImage cloud = _wx_img(ctx, 3, 84);
    EXPECT_EQ(_wx_img(ctx, 4, 84), cloud);
    EXPECT_EQ(_wx_img(ctx, std::nullopt, 84), cloud);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WeatherIcons, APictureThatCannotBeMadeIsNoneForGoodAndNotTriedAgain) {
    int tries = 0;
    // Covers both ways to fail: size 24 asks for side 48 and throws, size 52 asks for side 104 and
    // gets an empty picture.
    ctx.screen_memory.home.wx_img_cache.paint = [&](std::optional<int>, int side, bool) {
        ++tries;
        if (side == 48) throw std::runtime_error("no image library");
        return ui::Pixels();  // an empty picture counts as none too
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(_wx_img(ctx, 0, 24));
        EXPECT_FALSE(_wx_img(ctx, 1, 24));  // "sun_few": a key of its own, failing too
        EXPECT_FALSE(_wx_img(ctx, 0, 52));
    }
    // Nine lookups but three keys: kind of code 0 at 24, "sun_few" at 24, kind of code 0 at 52. A
    // failure that was not stored would give nine tries.
    EXPECT_EQ(tries, 3);
}

TEST_F(WeatherIcons, TheRealDrawerGivesAnImageForEveryKind) {
    // The painter is not replaced here, so the cache uses its own.
    for (int code : {0, 1, 2, 3, 45, 51, 61, 65, 71, 80, 95})
        for (bool night : {false, true}) {
            const ui::ThemedImage img = _wx_img(ctx, code, 24, night);
            EXPECT_TRUE(img) << code << (night ? " night" : "");
        }
}

TEST(WeatherTints, EachKindHasItsAccentAndATintPerTheme) {
    struct Case {
        std::optional<int> code;
        const char* accent;
        const char* dark;
        const char* light;
    } cases[] = {
        {0, "#F5A524", "#2A2310", "#FFF5DC"},
        {1, "#F5A524", "#2A2310", "#FFF5DC"},
        {53, "#3BA0FF", "#0F2236", "#E6F2FF"},
        {63, "#3BA0FF", "#0F2236", "#E6F2FF"},
        {82, "#3BA0FF", "#0F2236", "#E6F2FF"},
        {80, "#3BA0FF", "#0F2236", "#E6F2FF"},
        {77, "#8CCBFF", "#14233A", "#EEF7FF"},
        {96, "#A78BFA", "#1D1733", "#F1ECFF"},
        {2, "#8FA6C0", "#18212B", "#EEF3F8"},
        {3, "#8FA6C0", "#18212B", "#EEF3F8"},
        {48, "#8FA6C0", "#18212B", "#EEF3F8"},
        {4, "#8FA6C0", "#18212B", "#EEF3F8"},
        {std::nullopt, "#8FA6C0", "#18212B", "#EEF3F8"},
    };
    varokan::testing::FakeLook look;
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        for (const Case& c : cases) {
            // The -1 only labels the case without a code in a failure message; the lookup below
            // gets the empty optional.
            SCOPED_TRACE(::testing::Message() << mode << " " << (c.code ? *c.code : -1));
            const auto [accent, tint] = _wx_tint(look, c.code);
            EXPECT_EQ(accent, c.accent);
            EXPECT_EQ(tint, std::string(mode) == "dark" ? c.dark : c.light);
        }
    }
    // The mode is set outside the test's own objects and would carry over to the tests that run
    // after it.
    ui::set_appearance_mode("light");
}

// A bound belongs to the band below it: 10 is still "#38BDF8" while 10.0001 is "#34D399". Text
// counts when all of it is a number, spaces around it allowed, so "12°" is muted and not read as
// 12.
TEST(WeatherTints, TemperaturesTakeTheColourOfTheirBandUpperBoundsIncluded) {
    const std::string muted = COLOR_TEXT_MUTED_DARK;
    const std::pair<Record, std::string> cases[] = {
        {-12.5, "#60A5FA"},    {0, "#60A5FA"},    {0.1, "#38BDF8"}, {10, "#38BDF8"},
        {10.0001, "#34D399"},  {20, "#34D399"},   {28, "#FBBF24"},  {28.5, "#FB923C"},
        {34, "#FB923C"},       {34.5, "#EF4444"}, {45, "#EF4444"},  {"12", "#34D399"},
        {" -3.5 ", "#60A5FA"}, {"30", "#FB923C"}, {nullptr, muted}, {"", muted},
        {"isti", muted},       {"12°", muted},    {"nan", muted},   {Record::array({1}), muted},
    };
    for (const auto& [t, colour] : cases) EXPECT_EQ(_wx_tcolor(t), colour) << t.dump();
    EXPECT_EQ(_wx_tcolor(std::optional<double>()), muted);
}

}  // namespace
}  // namespace varokan::app
