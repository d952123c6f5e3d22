/*
 * Forks a child that runs the work under an address-space limit and sends one text back through a
 * pipe, its first byte telling a result from an exception. The parent collects that text until the
 * pipe closes or the deadline passes, kills a child that is late, and reaps it in either case
 * before judging the outcome. The order matters: the exit status is known only after the wait, and
 * the tag byte is read only once the output is known not to be empty.
 */
#include "store/child_work.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace varokan {
namespace {

// The first byte of the child's output says how the work ended.
constexpr char DONE = 'R';
constexpr char RAISED = 'E';

// A pipe may take fewer bytes than offered, so `at` advances by what was written and the rest is
// offered again; a signal just repeats the call.
void write_all(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

[[noreturn]] void child(int fd, const std::function<std::string()>& work, long memory_mb) {
    // The cast comes before the multiplication so that the product is formed in `rlim_t`; 512
    // gives 536870912 bytes. The limit counts the whole address space, including what the child
    // inherited from the caller.
    const rlim_t limit = static_cast<rlim_t>(memory_mb) * 1024 * 1024;
    const rlimit as{limit, limit};
    setrlimit(RLIMIT_AS, &as);
    std::string out;
    try {
        out = DONE + work();
    } catch (const std::exception& e) {
        out = RAISED + std::string(e.what());
    } catch (...) {
        // An exception of another type has no text to pass on, so the caller gets a
        // std::runtime_error with an empty message.
        out = RAISED;
    }
    write_all(fd, out);
    ::close(fd);
    // Unlike `exit`, this runs no atexit handlers or static destructors and flushes no stdio
    // buffers, all of which the child merely inherited from the caller.
    _exit(0);
}

// Reads the child's output until it closes the pipe or the time is up; false on time-out.
bool read_until_closed(int fd, std::string& out, std::chrono::steady_clock::time_point until) {
    char buffer[65536];
    for (;;) {
        // The time left is worked out anew on each round, so neither signals nor output arriving
        // in small pieces extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? false : true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

std::string run_in_child(const std::function<std::string()>& work, int timeout_s, long memory_mb) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1], work, memory_mb);
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now; while it stayed open, the read would not report
    // end of file after the child ended.
    std::string out;
    const bool closed = read_until_closed(
        fds[0], out, std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s));
    ::close(fds[0]);
    if (!closed) ::kill(pid, SIGKILL);
    int status = 0;
    // Reaping is needed after a kill too, or the dead child would remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exited = closed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty();
    if (!exited) throw ChildWorkFailed(closed ? "the child process stopped" : "the child process took too long");
    if (out[0] == RAISED) throw std::runtime_error(out.substr(1));
    return out.substr(1);
}

}  // namespace varokan
