// Test entry of the customer display's tests: a private Xvfb, and inside it Xephyr with
// two screens joined by Xinerama, so that the window sees a desktop of two monitors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/virtual_display.h"
#include "tests/customer_display/nested_heads.h"

namespace varokan::testing {

namespace {
bool heads_running = false;
std::string outer;
}  // namespace

bool nested_heads() { return heads_running; }
const std::string& outer_display() { return outer; }

}  // namespace varokan::testing

namespace {

bool listing_only(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    varokan::platform::VirtualDisplay xvfb, xephyr;
    if (!listing_only(argc, argv)) {
        if (!xvfb.start("1800x1000x24")) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
        varokan::testing::outer = xvfb.display();
        varokan::testing::heads_running =
            xephyr.start_nested(2, std::to_string(varokan::testing::HEAD_W) + "x" +
                                       std::to_string(varokan::testing::HEAD_H));
        if (!varokan::testing::heads_running) setenv("DISPLAY", xvfb.display().c_str(), 1);
    }
    const int rc = RUN_ALL_TESTS();
    xephyr.stop();
    return rc;
}
