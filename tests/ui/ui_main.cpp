// Test entry of the window tests: runs them on a private virtual X server (Xvfb) so that
// they never need or disturb a real screen. A display given in VAROKAN_TEST_DISPLAY is
// used instead (to watch the tests on a screen of one's own).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

pid_t g_xvfb = 0;

void stop_xvfb() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

// Starts Xvfb on a free display number, which it writes to a pipe once ready.
bool start_xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_xvfb = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

bool listing_only(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!listing_only(argc, argv)) {
        if (const char* d = std::getenv("VAROKAN_TEST_DISPLAY")) {
            setenv("DISPLAY", d, 1);
        } else if (!start_xvfb()) {
            fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
    }
    int rc = RUN_ALL_TESTS();
    stop_xvfb();
    return rc;
}
