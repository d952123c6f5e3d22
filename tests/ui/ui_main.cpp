// Test entry of the window tests: runs them on a private virtual X server (Xvfb) so that
// they never need or disturb a real screen. A display given in VAROKAN_TEST_DISPLAY is
// used instead (to watch the tests on a screen of one's own).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/virtual_display.h"

namespace {

bool listing_only(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    varokan::platform::VirtualDisplay xvfb;
    if (!listing_only(argc, argv)) {
        if (const char* d = std::getenv("VAROKAN_TEST_DISPLAY")) {
            setenv("DISPLAY", d, 1);
        } else if (!xvfb.start()) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
