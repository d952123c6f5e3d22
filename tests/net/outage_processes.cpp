/*
 * Runs helper processes for tests by starting this same test binary again with a filter that picks
 * one test. The parent forks, hands the child two pipes and its settings through environment
 * variables, and the two sides then exchange text lines. In the child, the chosen test finds those
 * variables and does its work; in an ordinary run they are absent and it skips itself. The server
 * process reports its port as its first line, which the parent waits for and passes again at the
 * next start.
 */
#include "tests/net/outage_processes.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "store/editions.h"
#include "tests/net/served_store.h"
#include "tests/store/store_fixture.h"

extern char** environ;

namespace varokan::testing {
namespace {

constexpr const char* IN_FD = "VAROKAN_CHILD_IN_FD";
constexpr const char* OUT_FD = "VAROKAN_CHILD_OUT_FD";
constexpr const char* SERVE_DIR = "VAROKAN_OUTAGE_SERVE_DIR";
constexpr const char* SERVE_PORT = "VAROKAN_OUTAGE_SERVE_PORT";

// Setting the descriptor to -1 makes a second call harmless, so a number the system has since
// given to another file is not closed.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// True when the environment entry `entry` ("NAME=value") names one of `vars`.
bool named_in(const char* entry, const std::vector<std::pair<std::string, std::string>>& vars) {
    const std::string_view text(entry);
    // The '=' must follow the name directly: for the variable "PORT", "PORT=1" matches but
    // "PORTS=1" does not.
    for (const auto& [name, value] : vars)
        if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 && text[name.size()] == '=')
            return true;
    return false;
}

}  // namespace

std::optional<ChildPipes> ChildPipes::of_this_process() {
    const char* in = std::getenv(IN_FD);
    const char* out = std::getenv(OUT_FD);
    if (!in || !out) return std::nullopt;
    return ChildPipes{std::atoi(in), std::atoi(out)};
}

std::optional<ChildPipes> ChildPipes::enter(const char* folder_var) {
    std::optional<ChildPipes> pipes = of_this_process();
    const char* folder = std::getenv(folder_var);
    if (!pipes || !folder) return std::nullopt;
    init_store_module(true);
    set_data_dir(folder);
    return pipes;
}

std::optional<std::string> ChildPipes::read_line() const {
    std::string line;
    char c = 0;
    for (;;) {
        // Reads a single byte at a time because nothing here keeps leftovers: bytes taken past the
        // line's end would be lost to the next call.
        const ssize_t n = ::read(in, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return std::nullopt;
        if (c == '\n') return line;
        line.push_back(c);
    }
}

void ChildPipes::write_line(const std::string& line) const {
    const std::string text = line + "\n";
    size_t sent = 0;
    // A pipe may accept only part of the text, so the rest is sent from where the last write
    // stopped.
    while (sent < text.size()) {
        const ssize_t n = ::write(out, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        sent += static_cast<size_t>(n);
    }
}

bool ChildProcess::start(const std::string& filter,
                         const std::vector<std::pair<std::string, std::string>>& vars) {
    kill();
    int down[2], up[2];
    // Close-on-exec keeps these ends out of the started program. If a child held its own copy of
    // the parent's writing end, it would never see its input end.
    if (::pipe2(down, O_CLOEXEC) != 0) return false;
    if (::pipe2(up, O_CLOEXEC) != 0) {
        ::close(down[0]), ::close(down[1]);
        return false;
    }
    // The child's ends are kept open across the exec by copies without close-on-exec.
    std::vector<std::string> texts;
    for (const auto& [name, value] : vars) texts.push_back(name + "=" + value);
    const std::string gtest_filter = "--gtest_filter=" + filter;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int in = ::dup(down[0]), out = ::dup(up[1]);
        texts.push_back(std::string(IN_FD) + "=" + std::to_string(in));
        texts.push_back(std::string(OUT_FD) + "=" + std::to_string(out));
        // A variable given replaces one of the same name this process has.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (!named_in(*e, vars)) env.push_back(*e);
        for (std::string& t : texts) env.push_back(t.data());
        env.push_back(nullptr);
        // The child's own test report would mix with this one's.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        ::execle("/proc/self/exe", "net_tests", gtest_filter.c_str(), static_cast<char*>(nullptr),
                 env.data());
        // Reached only when the exec failed. The parent's start() has still returned true; it
        // learns of this when read_line() finds the pipe ended.
        _exit(4);
    }
    ::close(down[0]);
    ::close(up[1]);
    to_child_ = down[1];
    from_child_ = up[0];
    // Text left over from an earlier child would otherwise be read as the new one's first line.
    buffered_.clear();
    return true;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit) {
    // The limit covers the whole call, so a child sending bits of an unfinished line cannot extend
    // it.
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (from_child_ < 0 || left.count() <= 0) return std::nullopt;
        pollfd p{from_child_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t n = ::read(from_child_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

void ChildProcess::write_line(const std::string& line) {
    const std::string text = line + "\n";
    if (to_child_ >= 0 && ::write(to_child_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        ADD_FAILURE() << "the child process did not take the line " << line;
}

void ChildProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Waiting collects the ended process, so no zombie stays and its files and sockets are
        // closed before a restart. SIGKILL also ends a paused process.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    close_fd(to_child_);
    close_fd(from_child_);
}

void ChildProcess::pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void ChildProcess::resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

// The server process itself: serves the shop's database until it is killed.
TEST(OfflineOutageServer, Serve) {
    const auto pipes = ChildPipes::enter(SERVE_DIR);
    if (!pipes) GTEST_SKIP() << "runs only as the server process of the outage tests";
    ServedStore served(std::getenv(SERVE_DIR), std::atoi(std::getenv(SERVE_PORT)), OUTAGE_JOIN_CODE);
    // Sent only once the store is being served, since the parent takes this line as the sign to go
    // on.
    pipes->write_line(std::to_string(served.port()));
    for (;;) ::pause();
}

void ServerProcess::start() {
    std::vector<std::pair<std::string, std::string>> vars = vars_;
    vars.emplace_back(SERVE_DIR, folder_);
    // The first start passes 0; if the child answers 40123, the next start passes 40123, so tills
    // find the server where it was.
    vars.emplace_back(SERVE_PORT, std::to_string(port_));
    ASSERT_TRUE(process_.start("OfflineOutageServer.Serve", vars));
    const std::optional<std::string> line = process_.read_line();
    port_ = line ? std::atoi(line->c_str()) : 0;
    ASSERT_GT(port_, 0) << "the server process did not start";
}

}  // namespace varokan::testing
