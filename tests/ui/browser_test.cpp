// Which texts are handed to the browser: web addresses only.
#include "platform/browser.h"

#include <gtest/gtest.h>

namespace varokan::platform {
namespace {

TEST(Browser, OnlyWebAddressesAreOpened) {
    // The scheme is matched in either case, but it needs something after it, and a line break
    // spoils an otherwise good address.
    const std::pair<const char*, bool> cases[] = {
        {"https://varokan.az/yukle", true},
        {"HTTP://varokan.az", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"|reboot", false},
        {"https://a.az/\nx", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& [url, web] : cases) EXPECT_EQ(is_web_address(url), web) << url;
    // open_url has to apply the rule itself and report the refusal as false.
    EXPECT_FALSE(open_url("file:///etc/passwd"));
}

}  // namespace
}  // namespace varokan::platform
