// The restaurant program's entry opens the restaurant window class: a fresh installation
// started from the executable shows a window whose title is the restaurant's own (the
// version straight after the edition name), not the retail window's "Varokan Restoran v…".
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "restaurant/store/restoran_store.h"
#include "tests/edition_programs.h"
#include "tests/store/store_fixture.h"

extern char** environ;

namespace varokan::restaurant {
namespace {

// Other tests share the display: a window they close while the tree is walked answers
// BadWindow, which Xlib's own handler would turn into the end of this test's process.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Every window name on the display, depth first.
void window_names(Display* d, Window w, std::vector<std::string>& out) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        out.emplace_back(name);
        XFree(name);
    }
    Window root_ret, parent_ret, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root_ret, &parent_ret, &kids, &n)) return;
    for (unsigned i = 0; i < n; ++i) window_names(d, kids[i], out);
    if (kids) XFree(kids);
}

TEST(RestoranEntry, OpensTheRestaurantWindowClass) {
    testing::TempDir folder;
    std::string exe = varokan::testing::restoran_program(), arg = folder.path().string();
    char* argv[] = {exe.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The installation file is the folder's own, whatever the tests' environment names.
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VAROKAN_INSTALL_FILE=", 0) != 0) env_text.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XErrorHandler before = XSetErrorHandler(ignore_x_error);
    const std::string want = "Varokan Restoran " + RS_VERSION;
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!seen && std::chrono::steady_clock::now() < end) {
        std::vector<std::string> names;
        window_names(d, DefaultRootWindow(d), names);
        for (const std::string& n : names) seen = seen || n == want;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(d);
    XSetErrorHandler(before);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(seen) << want;
}

}  // namespace
}  // namespace varokan::restaurant
