// The desktop's browser through xdg-open, started directly (no shell) with the address
// as its one argument; the child is not waited for. An application's own link goes the same
// way once xdg-mime names a program registered for its scheme.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/browser.h"
#include "platform/unix/unix_facilities.h"

extern char** environ;

namespace varokan::platform {

namespace {

// Starts xdg-open with `arg` as its one argument; false when it cannot be started. Its
// outcome goes into `watch` when one is given: opened when it exits with 0.
bool spawn_opener(const std::string& arg, std::shared_ptr<PageOpening> watch = nullptr) {
    std::string program = "xdg-open", word = arg;
    char* argv[] = {program.data(), word.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The child is reaped when it ends, so none is left behind as a zombie.
    std::thread([pid, watch] {
        int status = 0;
        const bool ended = waitpid(pid, &status, 0) == pid;
        if (watch) watch->finish(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return true;
}

constexpr std::chrono::milliseconds HANDLER_QUERY_LIMIT{1000};

// The desktop file of the program registered for links of `scheme`, as xdg-mime tells it
// within `limit`; "" when none is registered, xdg-mime cannot run, fails or takes longer
// (it is then stopped, so that the window thread never waits past the limit).
std::string scheme_handler(const std::string& scheme, std::chrono::milliseconds limit) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-mime", query = "query", what = "default",
                type = "x-scheme-handler/" + scheme;
    char* argv[] = {program.data(), query.data(), what.data(), type.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool finished = !started;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) finished = true;
        else answer.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    if (!started) return {};
    int status = 0;
    if (!finished) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return {};
    }
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

// Whether `path` is a page the opener may be given: absolute, a regular file itself.
bool openable_page(const std::string& path) {
    struct stat st {};
    return !file_url(path).empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool open_url(const std::string& url) {
    if (!is_web_address(url)) return false;
    return spawn_opener(url);
}

bool open_app_link(const std::string& url) {
    if (!is_app_link(url) || scheme_handler(link_scheme(url), HANDLER_QUERY_LIMIT).empty()) return false;
    return spawn_opener(url);
}

bool open_local_page(const std::string& path) {
    if (!openable_page(path)) return false;
    return spawn_opener(file_url(path));
}

std::shared_ptr<PageOpening> open_local_page_watched(const std::string& path) {
    auto watch = std::make_shared<PageOpening>();
    if (!openable_page(path) || !spawn_opener(file_url(path), watch)) watch->finish(false);
    return watch;
}

bool open_local_folder(const std::string& path) {
    struct stat st;
    if (path.empty() || path[0] != '/' || lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return spawn_opener(file_url(path));
}

namespace unix_os {

namespace {

class XdgBrowser : public Browser {
  public:
    bool open_url(const std::string& url) override { return platform::open_url(url); }
    bool open_app_link(const std::string& url) override { return platform::open_app_link(url); }
    bool open_local_page(const std::string& path) override {
        return platform::open_local_page(path);
    }
    std::shared_ptr<PageOpening> open_local_page_watched(const std::string& path) override {
        return platform::open_local_page_watched(path);
    }
};

}  // namespace

Browser& browser() {
    static XdgBrowser xdg;
    return xdg;
}

}  // namespace unix_os

}  // namespace varokan::platform
