// A stand-in for the window thread in network tests: one thread that runs posted work in
// order, as the window's event loop does, and can be kept busy on purpose.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace varokan::testing {

class WindowThread {
  public:
    WindowThread() : thread_([this] { loop(); }) {}
    ~WindowThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        }
        wake_.notify_all();
    }
    // Keeps the thread busy for `d`, as a long job of the window would.
    void block_for(std::chrono::milliseconds d) {
        post([d] { std::this_thread::sleep_for(d); });
    }
    std::thread::id id() const { return thread_.get_id(); }

  private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            auto fn = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace varokan::testing
