#include "app/lifecycle/window_work_queue.h"

#include <tcl.h>

#include <deque>
#include <mutex>
#include <utility>

#include "ui/widget.h"

namespace varokan::app {

// What posting threads and the window thread share; a wake-up still on its way keeps it.
struct WindowWorkQueue::Core {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    Tcl_ThreadId window{};
    bool serving = false;       // the window thread is woken for new work
    bool wake_pending = false;  // a wake-up is on its way: one is enough for any number of posts
};

namespace {

using Core = WindowWorkQueue::Core;

void drain_core(Core& core) {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(core.mutex);
        due.swap(core.queue);
    }
    for (auto& fn : due) {
        try {
            fn();
        } catch (...) {
            // Nothing posted here may stop the window's event loop.
        }
    }
}

// The wake-up as an event of the window thread's queue (Tcl frees the event itself).
struct WakeEvent {
    Tcl_Event header;
    std::shared_ptr<Core>* core;
};

int on_wake(Tcl_Event* event, int flags) {
    // Run where a timer would run, so the work keeps the places the poll gives it.
    if (!(flags & (TCL_TIMER_EVENTS | TCL_FILE_EVENTS))) return 0;
    auto* wake = reinterpret_cast<WakeEvent*>(event);
    std::shared_ptr<Core> core = std::move(*wake->core);
    delete wake->core;
    wake->core = nullptr;
    {
        std::lock_guard lock(core->mutex);
        core->wake_pending = false;
    }
    drain_core(*core);
    return 1;
}

}  // namespace

WindowWorkQueue::WindowWorkQueue() : core_(std::make_shared<Core>()) {}

WindowWorkQueue::~WindowWorkQueue() { stop_polling(); }

void WindowWorkQueue::post(std::function<void()> fn) {
    std::lock_guard lock(core_->mutex);
    core_->queue.push_back(std::move(fn));
    if (!core_->serving || core_->wake_pending) return;
    core_->wake_pending = true;
    auto* wake = static_cast<WakeEvent*>(static_cast<void*>(ckalloc(sizeof(WakeEvent))));
    wake->header.proc = on_wake;
    wake->header.nextPtr = nullptr;
    wake->core = new std::shared_ptr<Core>(core_);
    Tcl_ThreadQueueEvent(core_->window, &wake->header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(core_->window);
}

void WindowWorkQueue::drain() { drain_core(*core_); }

void WindowWorkQueue::start_polling(ui::Widget& owner) {
    if (owner_) return;
    owner_ = &owner;
    {
        std::lock_guard lock(core_->mutex);
        core_->window = Tcl_GetCurrentThread();
        core_->serving = true;
    }
    timer_ = owner.after(POLL_MS, [this] { tick(); });
}

void WindowWorkQueue::stop_polling() {
    {
        std::lock_guard lock(core_->mutex);
        core_->serving = false;
    }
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
