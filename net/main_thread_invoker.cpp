/*
 * Carries work to the window thread and brings its result or exception back to the caller. Both
 * sides share a Job whose mutex guards its state: Queued, Running, Done, or Queued to Withdrawn.
 * Whichever thread moves it out of Queued first decides whether the work runs.
 */
#include "net/main_thread_invoker.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace varokan::net {

namespace {

enum class JobState { Queued, Running, Done, Withdrawn };

// One piece of work and its answer, shared by the waiting thread and the window thread.
struct Job {
    MainThreadInvoker::Work work;
    std::mutex mutex;
    std::condition_variable changed;
    JobState state = JobState::Queued;
    Record result;
    std::exception_ptr error;

    // On the window thread: runs the work unless its caller has withdrawn it.
    void run() {
        {
            std::lock_guard lock(mutex);
            if (state != JobState::Queued) return;
            state = JobState::Running;
        }
        // The work runs unlocked; otherwise a caller reaching its limit would block on the mutex.
        Record out;
        std::exception_ptr failure;
        try {
            out = work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            result = std::move(out);
            error = failure;
            state = JobState::Done;
        }
        changed.notify_all();
    }
};

}  // namespace

MainThreadInvoker::MainThreadInvoker(Post post) : post_(std::move(post)) {}

Record MainThreadInvoker::call(Work work, double timeout_s) {
    // Shared ownership keeps the job alive after a timed-out caller has left.
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    post_([job] { job->run(); });
    std::unique_lock lock(job->mutex);
    const auto limit = std::chrono::duration<double>(timeout_s);
    if (!job->changed.wait_for(lock, limit, [&] { return job->state != JobState::Queued; })) {
        job->state = JobState::Withdrawn;
        throw InvokerTimeout();
    }
    // The change to Running notifies nobody, so the caller may first sit out its limit; this
    // second wait has none.
    job->changed.wait(lock, [&] { return job->state == JobState::Done; });
    if (job->error) std::rethrow_exception(job->error);
    return std::move(job->result);
}

}  // namespace varokan::net
