// The title bar's dark attribute: which modes ask for it and which attribute number is
// taken.
#include "platform/title_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace varokan::platform {
namespace {

TEST(TitleBar, DarkValueForTheDarkModeInAnyCase) {
    // Only the whole word counts, in any case: "darker" and the empty text give 0, and so does
    // "system", which is not resolved to a mode here.
    const std::pair<const char*, int> cases[] = {
        {"Dark", 1}, {"DARK", 1}, {"dark", 1}, {"light", 0}, {"system", 0}, {"", 0}, {"darker", 0},
    };
    for (const auto& [mode, value] : cases) EXPECT_EQ(titlebar_value(mode), value) << mode;
}

TEST(TitleBar, OlderAttributeNumberWhenTheNewOneIsRefused) {
    struct Case {
        std::vector<int> accepted;
        int answer;
        std::vector<int> tried;
    };
    // The answer is the number that was accepted, or 0 when both are refused. The list of tries
    // shows that 19 is asked for only after 20 fails.
    const Case cases[] = {
        {{20, 19}, 20, {20}},
        {{19}, 19, {20, 19}},
        {{}, 0, {20, 19}},
    };
    for (const auto& c : cases) {
        std::vector<int> tried;
        // Records each number it is offered and accepts just those the case lists.
        const int answer = set_dark_titlebar_attribute([&](int attribute) {
            tried.push_back(attribute);
            return std::find(c.accepted.begin(), c.accepted.end(), attribute) != c.accepted.end();
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(tried, c.tried);
    }
}

}  // namespace
}  // namespace varokan::platform
