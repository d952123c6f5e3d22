/*
 * Runs test code in forked child processes and brings their results back through pipes.
 * run_together lines up several children at a common start: each sends a byte on a shared pipe
 * when ready, closing a second pipe releases them, and each reports on a pipe of its own.
 * kill_after_save holds one child between two steps while another process opens and closes the
 * same file, then lets it save and kills it. In both, the end of a pipe is itself a signal, so
 * each side has to close the ends it does not use. One deadline per call bounds the waiting for
 * messages.
 */
#include "tests/store/process_pair.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "store/database.h"
#include "store/db_files.h"
#include "tests/store/file_locks.h"

namespace varokan::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Holds plain descriptors and does not close them itself; the code that uses an end closes it
// through close_fd.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

// Setting the descriptor to -1 makes a second call harmless, and other code reads the -1 as "this
// pipe has ended".
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text or be interrupted by a signal, so it goes on from
        // `done`. After another failure it gives up quietly, and the reader then sees a report
        // that is short or absent.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Milliseconds left until `deadline`, never below 0.
int millis_left(Clock::time_point deadline) {
    // The floor at 0 matters because poll takes a negative timeout as "wait for ever". Less than a
    // millisecond is cut to 0, which makes poll look once and return.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The child's whole life: get ready, say so, wait for the common start, work, report.
[[noreturn]] void child_main(int index, const ChildWork& child, Pipe& ready, Pipe& go,
                             Pipe& result) {
    // The child must give up its copy of go.write in particular: while it held one, its own read
    // on that pipe could not reach the end and the start would not come.
    close_fd(ready.read);
    close_fd(go.write);
    close_fd(result.read);
    ::signal(SIGPIPE, SIG_IGN);  // a report the test no longer reads is no crash
    bool ok = false;
    std::string text;
    // Sends the one byte the parent counts and then closes the end, which also records that this
    // child has spoken.
    auto say_ready = [&] {
        write_all(ready.write, "r");
        close_fd(ready.write);
    };
    try {
        if (child.prepare) child.prepare(index);
        say_ready();
        char c;
        // No byte is sent on this pipe. The read returns 0 once the last write end is closed, and
        // that happens for all the children together.
        while (::read(go.read, &c, 1) < 0 && errno == EINTR) {
        }
        text = child.work(index);
        ok = true;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "unknown failure";
    }
    // When `prepare` threw, the byte has not been sent yet. Sending it now keeps the parent from
    // waiting until the deadline for this child.
    if (ready.write >= 0) say_ready();
    // The report is written before _exit, which ends the child without running exit handlers or
    // flushing stdio buffers copied from the parent.
    write_all(result.write, text);
    ::_exit(ok ? 0 : 1);
}

// Waits until `count` children said they are ready, or the deadline passes.
void wait_ready(int fd, int count, Clock::time_point deadline) {
    int seen = 0;
    while (seen < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, millis_left(deadline)) <= 0) return;
        char buf[16];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return;
        // One read may pick up the bytes of several children, so the bytes are counted and not the
        // reads. Returning early is no error: the caller gives the start in any case.
        seen += static_cast<int>(n);
    }
}

// Reads every child's report until each pipe ends or the deadline passes.
void collect(std::vector<int>& fds, std::vector<std::string>& texts, Clock::time_point deadline) {
    for (;;) {
        std::vector<pollfd> open;
        // Finished pipes are left out of the poll list, so its positions shift; `which` leads from
        // a place in that list back to the child's index.
        std::vector<size_t> which;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i] >= 0) {
                open.push_back({fds[i], POLLIN, 0});
                which.push_back(i);
            }
        // A descriptor still open on return tells run_together that its report did not end in
        // time.
        if (open.empty() || ::poll(open.data(), open.size(), millis_left(deadline)) <= 0) return;
        for (size_t k = 0; k < open.size(); ++k) {
            if (!open[k].revents) continue;
            char buf[4096];
            // One read per ready pipe and round lets the reports come in side by side. A child
            // with a report larger than the pipe's buffer would otherwise block in its write.
            ssize_t n = ::read(open[k].fd, buf, sizeof buf);
            if (n > 0)
                texts[which[k]].append(buf, static_cast<size_t>(n));
            else
                close_fd(fds[which[k]]);
        }
    }
}

}  // namespace

std::vector<ChildReport> run_together(int count, const ChildWork& child,
                                      std::chrono::seconds limit) {
    // One moment for all phases: time spent on getting ready is taken from the time left for the
    // work.
    const Clock::time_point deadline = Clock::now() + limit;
    Pipe ready, go;
    std::vector<Pipe> results(count);
    std::vector<pid_t> pids;
    // Empties the stdio buffers before forking, so that pending output is not copied into the
    // children and printed twice.
    std::fflush(nullptr);
    for (int i = 0; i < count; ++i) {
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        // child_main does not return, so the rest of the loop runs in the parent only.
        if (pid == 0) child_main(i, child, ready, go, results[i]);
        pids.push_back(pid);
        // A pipe ends only when each copy of its write end is closed. The parent drops its copy at
        // once, so children forked later do not inherit it.
        close_fd(results[i].write);
    }
    close_fd(ready.write);
    close_fd(go.read);
    wait_ready(ready.read, count, deadline);
    close_fd(go.write);  // every waiting child starts now
    close_fd(ready.read);

    std::vector<int> fds;
    for (Pipe& p : results) fds.push_back(p.read);
    std::vector<std::string> texts(count);
    // The reports are read before waitpid, because a child blocked on a full pipe would not exit.
    collect(fds, texts, deadline);

    std::vector<ChildReport> reports(count);
    for (int i = 0; i < count; ++i) {
        const bool late = fds[i] >= 0;
        // A late child is killed first; otherwise the waitpid below could block without limit. Its
        // partial text is replaced by the message.
        if (late) {
            ::kill(pids[i], SIGKILL);
            close_fd(fds[i]);
        }
        int status = 0;
        while (::waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
        }
        reports[i].ok = !late && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        reports[i].text = late ? "the child did not end in time" : texts[i];
        if (!late && WIFSIGNALED(status))
            reports[i].text +=
                " (the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return reports;
}

namespace {

// One line from `fd` (without its end), or nothing when none came before `deadline`.
std::optional<std::string> line_from(int fd, Clock::time_point deadline) {
    // Reads byte by byte so that nothing after the line end is taken from the pipe; the next call
    // then starts at the next message. If the pipe ends in the middle of a line, that part is
    // dropped and nothing is returned.
    std::string line;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, millis_left(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return std::nullopt;
        if (c == '\n') return line;
        line.push_back(c);
    }
}

// Empty text means success. A failure starts with "x ", so it is not empty even when the exception
// has no message and cannot be taken for the "r ..." or "s" messages.
template <class Work>
std::string failure_of(const Work& work) {
    try {
        work();
        return "";
    } catch (const std::exception& e) {
        return std::string("x ") + e.what();
    } catch (...) {
        return "x an unknown failure";
    }
}

[[noreturn]] void saving_child(const std::function<void()>& open, const std::function<void()>& step,
                               const std::function<void()>& save, const std::string& path, Pipe& up,
                               Pipe& down) {
    close_fd(up.read);
    close_fd(down.write);
    bool before = false, after = false;
    // The lock is looked at from inside this process, right before and right after `step`, so the
    // test can tell whether `step` changed it.
    std::string failed = failure_of([&] {
        open();
        before = process_locks_file(path);
        step();
        after = process_locks_file(path);
    });
    // The ready message holds both answers as digits: "r 1 0" means locked before the step and not
    // after it.
    write_all(up.write, failed.empty() ? "r " + std::to_string(before) + " " + std::to_string(after) + "\n"
                                       : failed + "\n");
    if (!failed.empty()) _exit(1);
    char go = 0;
    while (::read(down.read, &go, 1) < 0 && errno == EINTR) {
    }
    failed = failure_of(save);
    write_all(up.write, (failed.empty() ? std::string("s") : failed) + "\n");
    // The child stays here with its database open, so no destructor or close can tidy up the file.
    // pause returns after a handled signal, hence the loop.
    for (;;) ::pause();  // killed here
}

// Another program on the same file: it opens it, reads, and closes it again.
bool open_and_close_apart(const std::string& path) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const std::string failed = failure_of([&] {
            auto db = db_connect(path);
            // SQLite reads the file at the first query and not when the connection is made, so the
            // query is what really touches it.
            db->scalar("SELECT COUNT(*) FROM sqlite_master");
            db->close();
        });
        _exit(failed.empty() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

KilledSave kill_after_save(const std::string& path, const std::function<void()>& open,
                           const std::function<void()>& step, const std::function<void()>& save) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    Pipe up, down;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) saving_child(open, step, save, path, up, down);
    close_fd(up.write);
    close_fd(down.read);
    KilledSave out;
    // Each way out after the fork goes through here, so the child is killed, waited for and its
    // pipes closed whatever happened. SIGKILL cannot be caught, so the child gets no chance to
    // clean up.
    auto end_child = [&] {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        close_fd(up.read);
        close_fd(down.write);
        return out;
    };
    const std::optional<std::string> ready = line_from(up.read, deadline);
    if (!ready || !ready->starts_with("r ")) {
        out.text = ready ? *ready : "the program did not get ready in time";
        return end_child();
    }
    // Positions 2 and 4 are the digits of the message: "r 1 0" gives locked_before true and
    // locked_after false.
    out.locked_before = ready->substr(2, 1) == "1";
    out.locked_after = ready->substr(4, 1) == "1";
    // This has to end before the "g" is sent, since the save must come after the other program has
    // closed the file.
    if (!open_and_close_apart(path)) {
        out.text = "the other program could not open and close the file";
        return end_child();
    }
    write_all(down.write, "g");
    const std::optional<std::string> saved = line_from(up.read, deadline);
    out.ok = saved && *saved == "s";
    if (!out.ok) out.text = saved ? *saved : "the program did not save in time";
    return end_child();
}

}  // namespace varokan::testing
