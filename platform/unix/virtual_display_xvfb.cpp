#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/virtual_display.h"

namespace varokan::platform {

bool VirtualDisplay::start(const std::string& screen) {
    return launch({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
}

bool VirtualDisplay::start_nested(int heads, const std::string& size) {
    std::vector<std::string> argv{"Xephyr"};
    for (int i = 0; i < heads; ++i) {
        argv.push_back("-screen");
        argv.push_back(size);
    }
    for (const char* word : {"+xinerama", "-ac", "-nolisten", "tcp", "-noreset"}) argv.push_back(word);
    return launch(argv);
}

bool VirtualDisplay::launch(std::vector<std::string> argv) {
    if (running()) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The words are made before the fork: the child of a process with threads only execs.
    argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    std::vector<char*> words;
    for (std::string& w : argv) words.push_back(w.data());
    words.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // A crashed or killed parent must not leave the server running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        execvp(words[0], words.data());
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it is ready; end of file means it failed.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return false;
    }
    pid_ = pid;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void VirtualDisplay::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // A server busy elsewhere may be slow to end; after 3 seconds it is killed outright,
    // so that the program that started it never hangs on its way out.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            display_.clear();
            return;
        }
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    display_.clear();
}

}  // namespace varokan::platform
