// Test entry of the window tests: runs them on a private virtual X server (Xvfb) so that
// they never need or disturb a real screen. A display given in VAROKAN_TEST_DISPLAY is
// used instead (to watch the tests on a screen of one's own).
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/virtual_display.h"

namespace {

bool listing_only(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    return false;
}

// Every test starts with the pointer where a new X server puts it, in the middle of the
// screen, as when the test runs alone. A pointer a test left elsewhere would give the next
// test's windows the focus through the pointer or take it from them; Tk keeps that focus in
// its display record, which outlives the interpreter, and a later "focus -force" then reads
// a window of an interpreter already deleted.
class PointerParking : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Display* dpy = XOpenDisplay(nullptr);
        if (!dpy) return;
        Screen* screen = DefaultScreenOfDisplay(dpy);
        XWarpPointer(dpy, None, RootWindowOfScreen(screen), 0, 0, 0, 0, WidthOfScreen(screen) / 2,
                     HeightOfScreen(screen) / 2);
        XSync(dpy, False);
        XCloseDisplay(dpy);
    }
};

// The user's cache and runtime folders point into a temporary folder of this run, so pages,
// pictures and files the windows write for the user land there, never in the home folder.
class PrivateUserFolders {
public:
    PrivateUserFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varokan-ui-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        ::setenv("XDG_CACHE_HOME", root_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    }
    ~PrivateUserFolders() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    PrivateUserFolders user_folders;
    varokan::platform::VirtualDisplay xvfb;
    if (!listing_only(argc, argv)) {
        if (const char* d = std::getenv("VAROKAN_TEST_DISPLAY")) {
            setenv("DISPLAY", d, 1);
        } else if (!xvfb.start()) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        } else {
            // Only the private server's pointer is moved, never the one of a person's screen.
            testing::UnitTest::GetInstance()->listeners().Append(new PointerParking);
        }
    }
    return RUN_ALL_TESTS();
}
