// Work that network threads hand to the window thread, which owns the store: the threads
// post it from anywhere, the window thread is woken at once to run it, and a timer of the
// window also empties the queue every 15 ms, in case a wake-up went astray.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class WindowWorkQueue {
  public:
    static constexpr int POLL_MS = 15;

    WindowWorkQueue();
    ~WindowWorkQueue();
    WindowWorkQueue(const WindowWorkQueue&) = delete;
    WindowWorkQueue& operator=(const WindowWorkQueue&) = delete;

    // Safe on any thread. While the queue is served, wakes the window thread's event loop.
    void post(std::function<void()> fn);
    // Runs, on the window thread, the work queued before this call; work that raises is
    // dropped (the invoker's work hands its own failures to its caller).
    void drain();

    // Serves the queue from the calling thread's event loop, the window thread's: at once
    // after each post, and on a timer of `owner` every POLL_MS. stop_polling() ends both.
    void start_polling(ui::Widget& owner);
    void stop_polling();
    bool polling() const { return owner_ != nullptr; }

    struct Core;

  private:
    void tick();

    std::shared_ptr<Core> core_;
    ui::Widget* owner_ = nullptr;
    std::string timer_;
};

}  // namespace varokan::app
