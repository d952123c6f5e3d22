// Child processes through posix_spawn: their own process group, so that a time-out ends the
// program together with whatever it started (Wine starts several).
#include "devices/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "store/file_bytes.h"
#include "store/private_folder.h"

// Handed to posix_spawnp so that the child gets the caller's environment.
extern char** environ;

namespace varokan::devices {

namespace fs = std::filesystem;

namespace {

// A capture file that cannot be read counts as no output, so the caller still gets the rest of the
// run's result.
std::string captured(const fs::path& file) {
    try {
        return read_file_bytes(file.string());
    } catch (const std::exception&) {
        return "";
    }
}

// Waits for the child until `deadline`; true when it ended, its status in `status`.
bool wait_until(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
    for (;;) {
        // Asking before looking at the clock means that a child which has already ended is noticed
        // even with a time limit of zero.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        // An error other than an interrupted call will not go away by waiting, so polling stops
        // here.
        if (r < 0 && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const std::string& folder, double timeout_s) {
    ProgramRun run;
    if (argv.empty()) {
        run.error = "proqram verilməyib";
        return run;
    }
    const PrivateFolder capture("vr_run_");
    // Output goes to files, not pipes: the parent only polls while the child runs, and a full pipe
    // that nobody reads would block the child.
    const fs::path out_file = capture.path() / "out", err_file = capture.path() / "err";
    std::vector<char*> args;
    // The pointers refer to the strings in `argv`, which must stay unchanged until the spawn call
    // returns; the null pointer added after them marks the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The folder is changed in the child alone; changing it in the parent would affect all its
    // threads.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose number is its own pid, which is what
    // lets the negative pid in the kill call reach the whole group.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns its error number instead of setting errno, so `rc` is what strerror
    // needs.
    if (rc != 0) {
        run.error = std::strerror(rc);
        return run;
    }
    run.started = true;
    int status = 0;
    // A steady clock keeps the limit right when the system time is changed. A limit of 2.5 becomes
    // 2500 ms.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(timeout_s * 1000));
    if (!wait_until(pid, deadline, status)) {
        run.timed_out = true;
        ::kill(-pid, SIGKILL);
        // Collects the killed child, which would otherwise remain as a zombie; the call is
        // repeated when a signal interrupts it.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else if (WIFEXITED(status)) {
        // A child ended by a signal does not come here and keeps the exit status −1.
        run.exit_status = WEXITSTATUS(status);
    }
    // Read after a time-out as well, so what the program wrote before it was killed is kept.
    run.out = captured(out_file);
    run.err = captured(err_file);
    return run;
}

std::string program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return "";
    std::string dirs = path;
    size_t start = 0;
    // With "/usr/bin:/bin" the pieces start at 0 and 9; after the last one `start` is 14, past the
    // size of 13, and the loop ends.
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const fs::path candidate = fs::path(dir) / name;
            // Folders can pass the X_OK test too, hence the second test for a regular file.
            if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate)) return candidate.string();
        }
        start = end + 1;
    }
    return "";
}

}  // namespace varokan::devices
