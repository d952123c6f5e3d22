// Which monitors the desktop offers, from what RandR and Xinerama answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/monitors.h"

namespace varokan::platform {
namespace {

using List = std::vector<MonitorArea>;

TEST(UsableMonitors, RandrOrXineramaWhicheverShowsTheScreensApart) {
    const MonitorArea left{0, 0, 1920, 1080, true}, right{1920, 0, 1280, 800, false};
    struct Case {
        std::string what;
        List randr, xinerama, want;
    };
    const std::vector<Case> cases = {
        {"RandR's two monitors", {left, right}, {}, {left, right}},
        {"RandR wins over heads when it sees two", {right, left}, {left}, {right, left}},
        {"RandR shows one joined screen: the Xinerama heads",
         {{0, 0, 3200, 1080, true}},
         {{0, 0, 1920, 1080, false}, {1920, 0, 1280, 800, false}},
         {{0, 0, 1920, 1080, true}, {1920, 0, 1280, 800, false}}},
        {"no RandR, one head", {}, {{0, 0, 800, 600, false}}, {{0, 0, 800, 600, true}}},
        {"neither", {}, {}, {}},
        {"a zero-size monitor is never kept",
         {left, {1920, 0, 0, 0, false}, {0, 0, 1024, 0, false}},
         {},
         {left}},
        {"only zero-size monitors", {{0, 0, 0, 0, false}}, {{5, 5, 0, 600, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(usable_monitors(c.randr, c.xinerama), c.want);
    }
}

TEST(UsableMonitors, ExactlyOneIsPrimary) {
    struct Case {
        std::string what;
        List given;
        size_t primary;
    };
    const std::vector<Case> cases = {
        {"none flagged: the one at the origin",
         {{-1280, 0, 1280, 800, false}, {0, 0, 1920, 1080, false}},
         1},
        {"none flagged, none at the origin: the first",
         {{100, 0, 800, 600, false}, {900, 0, 800, 600, false}},
         0},
        {"two flagged: the first of them",
         {{0, 0, 800, 600, false}, {800, 0, 800, 600, true}, {1600, 0, 800, 600, true}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const List got = usable_monitors(c.given, {});
        ASSERT_EQ(got.size(), c.given.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].primary, i == c.primary) << i;
    }
}

}  // namespace
}  // namespace varokan::platform
