// The desktop's browser through xdg-open, started directly (no shell) with the address
// as its one argument; the child is not waited for.
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/browser.h"
#include "platform/unix/unix_facilities.h"

extern char** environ;

namespace varokan::platform {

bool open_url(const std::string& url) {
    if (!is_web_address(url)) return false;
    std::string program = "xdg-open", arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The child is reaped when it ends, so none is left behind as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

namespace unix_os {

namespace {

class XdgBrowser : public Browser {
  public:
    bool open_url(const std::string& url) override { return platform::open_url(url); }
};

}  // namespace

Browser& browser() {
    static XdgBrowser xdg;
    return xdg;
}

}  // namespace unix_os

}  // namespace varokan::platform
