/*
 * Runs queued jobs on threads made on demand up to a ceiling; the queue, the idle count and the
 * ending flag change under one mutex, while the jobs themselves run outside it.
 */
#include "net/request_threads.h"

#include <utility>

namespace varokan::net {

// A ceiling of zero becomes one, or no job would ever run.
RequestThreads::RequestThreads(size_t most) : most_(most ? most : 1) {}

RequestThreads::~RequestThreads() { shutdown(); }

void RequestThreads::enqueue(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // Idle threads already woken for earlier work are counted until they take it.
    if (jobs_.size() > idle_ && threads_.size() < most_)
        threads_.emplace_back([this] { serve(); });
    else
        work_.notify_one();
}

void RequestThreads::shutdown() {
    std::vector<std::thread> ending;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        // Taken out under the lock but joined after it: a worker needs the mutex to finish. A
        // second call finds nothing to join.
        ending.swap(threads_);
    }
    work_.notify_all();
    for (auto& t : ending) t.join();
}

size_t RequestThreads::threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void RequestThreads::serve() {
    for (;;) {
        std::function<void()> fn;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            work_.wait(lock, [this] { return !jobs_.empty() || ending_; });
            --idle_;
            // Reached with an empty queue only when ending, so queued jobs still run first.
            if (jobs_.empty()) return;
            fn = std::move(jobs_.front());
            jobs_.pop_front();
        }
        fn();
    }
}

}  // namespace varokan::net
