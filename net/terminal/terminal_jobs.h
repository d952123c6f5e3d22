// Background work of a terminal store: each job runs on a thread of its own that never
// keeps the program alive, and none outlives the store. `close` (from the store's
// destructor) lets no new job start and waits for the running ones, so a job may use the
// store it was started for. A job's error is swallowed: background work has nobody to tell.
//
// Threads: any thread; the job count and the closed mark are guarded by a mutex.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace varokan::net {

class TerminalJobs {
  public:
    TerminalJobs();
    ~TerminalJobs();
    TerminalJobs(const TerminalJobs&) = delete;
    TerminalJobs& operator=(const TerminalJobs&) = delete;

    // Starts `job` on a background thread, unless closed.
    void start(std::function<void()> job);
    // `job` as a callable that another component may run on its own thread later: it runs
    // the job as a job of this set while the set is open, and does nothing after `close`.
    std::function<void()> guarded(std::function<void()> job);
    // Waits until every job started so far has ended.
    void wait_idle();
    void close();

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
        bool closed = false;
    };
    static bool enter(State& s);
    static void leave(State& s);
    std::shared_ptr<State> state_;
};

}  // namespace varokan::net
