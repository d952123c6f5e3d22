#include "app/lifecycle/window_work_queue.h"

#include <utility>

#include "ui/widget.h"

namespace varokan::app {

void WindowWorkQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

void WindowWorkQueue::drain() {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(queue_);
    }
    for (auto& fn : due) {
        try {
            fn();
        } catch (...) {
            // Nothing posted here may stop the window's timer.
        }
    }
}

void WindowWorkQueue::start_polling(ui::Widget& owner) {
    if (owner_) return;
    owner_ = &owner;
    timer_ = owner.after(POLL_MS, [this] { tick(); });
}

void WindowWorkQueue::stop_polling() {
    if (!owner_) return;
    ui::Widget* owner = std::exchange(owner_, nullptr);
    try {
        owner->after_cancel(timer_);
    } catch (...) {
        // The window's timers may be gone with it already.
    }
    timer_.clear();
}

void WindowWorkQueue::tick() {
    if (!owner_) return;
    drain();
    if (owner_) timer_ = owner_->after(POLL_MS, [this] { tick(); });
}

}  // namespace varokan::app
