// Real processes for the outage tests: this test program started again with a test filter
// and a few variables, talking to the test by lines over two pipes. The shop server is one
// such process (it serves a shop's database on the loopback until it is killed); a till can
// be another, killed and started again on the same data folder.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varokan::testing {

inline constexpr const char* OUTAGE_JOIN_CODE = "246810";

// The line pipes of a child process, as the child sees them.
struct ChildPipes {
    // The pipes named by the child's variables; nothing when this is no child of a test.
    static std::optional<ChildPipes> of_this_process();
    // The same for a child working in the data folder named by the variable `folder_var`:
    // the store module set up and that folder made the data folder. Nothing (and nothing set
    // up) when this is no such child.
    static std::optional<ChildPipes> enter(const char* folder_var);
    // One line of the parent's, without its end; nothing once the parent closed its end.
    std::optional<std::string> read_line() const;
    // One line to the parent; a parent that stopped listening ends this process.
    void write_line(const std::string& line) const;

    int in = -1;
    int out = -1;
};

// A test program of its own running one test (`filter`) with variables added (each in place of
// one of the same name this process has).
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts it; false when it could not be started.
    bool start(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& vars);
    // The child's next line, or nothing when none came within `limit` or the child ended.
    std::optional<std::string> read_line(std::chrono::milliseconds limit = std::chrono::seconds(30));
    void write_line(const std::string& line);
    // Kills the process at once, as a power cut or a crash would, and waits for it.
    void kill();
    // Stops the process where it stands (a computer that hangs) and lets it go on.
    void pause();
    void resume();
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string buffered_;
};

// The shop server as a process of its own, started again on the same port after a kill.
class ServerProcess {
  public:
    // `folder` holds the shop's market database; `vars` are added to the process's
    // variables (a window test's child is given its display, so that it starts no X server).
    explicit ServerProcess(std::string folder, std::vector<std::pair<std::string, std::string>> vars = {})
        : folder_(std::move(folder)), vars_(std::move(vars)) {}

    // Starts the server and waits for its port (reported by an assertion failure otherwise).
    void start();
    void kill() { process_.kill(); }
    // The server hangs (it answers nothing, connections wait) until it is resumed.
    void pause() { process_.pause(); }
    void resume() { process_.resume(); }
    int port() const { return port_; }

  private:
    std::string folder_;
    std::vector<std::pair<std::string, std::string>> vars_;
    int port_ = 0;
    ChildProcess process_;
};

}  // namespace varokan::testing
