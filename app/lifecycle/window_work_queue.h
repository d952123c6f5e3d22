// Work that network threads hand to the window thread, which owns the store: the threads
// post it from anywhere, and a timer of the window runs what is queued every 15 ms.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class WindowWorkQueue {
  public:
    static constexpr int POLL_MS = 15;

    // Safe on any thread.
    void post(std::function<void()> fn);
    // Runs, on the window thread, the work queued before this call; work that raises is
    // dropped (the invoker's work hands its own failures to its caller).
    void drain();

    // Starts emptying the queue on a timer of `owner` every POLL_MS; stop() ends it.
    void start_polling(ui::Widget& owner);
    void stop_polling();
    bool polling() const { return owner_ != nullptr; }

  private:
    void tick();

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    ui::Widget* owner_ = nullptr;
    std::string timer_;
};

}  // namespace varokan::app
