/*
 * Starts private X servers and takes pictures of their screens. A display number counts as free
 * when no connection to it can be opened, and a started server counts as ready when one can. The
 * two servers of the tests are held by one static object, which starts them on first use and ends
 * them when the program exits.
 */
#include "tests/remote_help/viewer_window/viewer_displays.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace varokan::remote_help::testing {

int viewer_start_xvfb(int first, int last, const std::string& size, std::string& name) {
    for (int n = first; n <= last; ++n) {
        std::string display = ":" + std::to_string(n);
        if (Display* taken = XOpenDisplay(display.c_str())) {
            XCloseDisplay(taken);
            continue;
        }
        std::vector<std::string> words = {"Xvfb", display, "-screen", "0", size, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        // The server ends with this program, also when the program is killed.
        pid_t parent = getpid();
        pid_t pid = fork();
        if (pid < 0)
            return 0;
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died between fork and prctl, the death signal would never come. The
            // parent's pid has then changed, and the child leaves by itself.
            if (getppid() != parent)
                _exit(1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        // Up to 100 tries 50 ms apart, about 5 s, for the server to accept connections.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (Display* d = XOpenDisplay(display.c_str())) {
                XCloseDisplay(d);
                name = display;
                return pid;
            }
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid)
                break;  // the number was taken after all
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return 0;
}

// A pid of 0 means no server was started. It must not reach kill, where 0 stands for the caller's
// whole process group.
void viewer_end_xvfb(int pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

namespace {

struct Servers {
    ViewerDisplays names;
    pid_t host = 0, viewer = 0;
    Servers() {
        host = viewer_start_xvfb(181, 185, "1024x768x24", names.host);
        viewer = viewer_start_xvfb(186, 189, "1600x1000x24", names.viewer);
        // Tk picks its screen from DISPLAY, so this has to happen before the interpreter is
        // created.
        if (!names.viewer.empty())
            ::setenv("DISPLAY", names.viewer.c_str(), 1);
    }
    ~Servers() {
        viewer_end_xvfb(host);
        viewer_end_xvfb(viewer);
    }
};

}  // namespace

const ViewerDisplays& viewer_displays() {
    static Servers servers;
    return servers.names;
}

bool viewer_screenshot(const std::string& display, const std::string& png) {
    std::vector<std::string> words = {"import", "-display", display, "-window", "root", png};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "import", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // Waits for the program to finish, so on true the picture is complete. A signal or a non-zero
    // exit code counts as failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace varokan::remote_help::testing
