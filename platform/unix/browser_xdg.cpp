// The desktop's browser through xdg-open, started directly (no shell) with the address
// as its one argument; the child is not waited for.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

bool open_local_page(const std::string& path) {
    if (!openable_page(path)) return false;
    return spawn_opener(file_url(path));
}

std::shared_ptr<PageOpening> open_local_page_watched(const std::string& path) {
    auto watch = std::make_shared<PageOpening>();
    if (!openable_page(path) || !spawn_opener(file_url(path), watch)) watch->finish(false);
    return watch;
}

namespace unix_os {

namespace {

class XdgBrowser : public Browser {
  public:
    bool open_url(const std::string& url) override { return platform::open_url(url); }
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
