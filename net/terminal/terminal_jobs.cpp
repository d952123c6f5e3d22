/*
 * Runs detached threads and counts them in a shared State, so that close can refuse new jobs and
 * wait for the count to reach zero. Each job passes enter before it runs and leave after it, even
 * when it throws.
 */
#include "net/terminal/terminal_jobs.h"

#include <thread>

namespace varokan::net {

TerminalJobs::TerminalJobs() : state_(std::make_shared<State>()) {}

TerminalJobs::~TerminalJobs() { close(); }

bool TerminalJobs::enter(State& s) {
    std::lock_guard lock(s.mutex);
    if (s.closed) return false;
    ++s.running;
    return true;
}

void TerminalJobs::leave(State& s) {
    std::lock_guard lock(s.mutex);
    --s.running;
    s.idle.notify_all();
}

void TerminalJobs::start(std::function<void()> job) {
    if (!enter(*state_)) return;
    // The thread owns a share of State, so leave still has a valid mutex while it unlocks, even if
    // the store is already gone.
    std::thread([state = state_, job = std::move(job)] {
        try {
            job();
        } catch (...) {
        }
        leave(*state);
    }).detach();
}

std::function<void()> TerminalJobs::guarded(std::function<void()> job) {
    std::weak_ptr<State> weak = state_;
    return [weak, job = std::move(job)] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state || !enter(*state)) return;
        try {
            job();
        } catch (...) {
        }
        leave(*state);
    };
}

void TerminalJobs::wait_idle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->running == 0; });
}

// Must not be called from inside a job: that job is counted in `running`, so the wait would never
// end.
void TerminalJobs::close() {
    std::unique_lock lock(state_->mutex);
    state_->closed = true;
    state_->idle.wait(lock, [&] { return state_->running == 0; });
}

}  // namespace varokan::net
