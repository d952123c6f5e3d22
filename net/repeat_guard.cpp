/*
 * Runs the work of a request key once and hands its answer to the repeats. The first caller to
 * claim a key runs the work outside both locks, while a repeat blocks on the shared slot until it
 * is settled. Kept slots stay in the map until newer ones push them out.
 */
#include "net/repeat_guard.h"

#include <condition_variable>

namespace varokan::net {

struct RepeatGuard::Slot {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    bool kept = false;
    Record answer;
};

std::shared_ptr<RepeatGuard::Slot> RepeatGuard::claim(const std::string& key, bool& first) {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(key);
    first = it == slots_.end();
    if (!first) return it->second;
    auto slot = std::make_shared<Slot>();
    slots_.emplace(key, slot);
    return slot;
}

void RepeatGuard::settle(const std::string& key, const std::shared_ptr<Slot>& slot, Record answer,
                         bool keep) {
    {
        std::lock_guard lock(mutex_);
        if (!keep) {
            slots_.erase(key);
        } else {
            // Only settled keys enter the queue, so a running request is not evicted. With
            // capacity 2, keeping a third answer drops the first, whose repeat would then run
            // again.
            order_.push_back(key);
            while (order_.size() > capacity_) {
                slots_.erase(order_.front());
                order_.pop_front();
            }
        }
    }
    {
        std::lock_guard lock(slot->mutex);
        slot->answer = std::move(answer);
        slot->kept = keep;
        slot->done = true;
    }
    slot->ready.notify_all();
}

Record RepeatGuard::answer_once(const std::string& key, const Work& work) {
    for (;;) {
        bool first = false;
        const auto slot = claim(key, first);
        if (first) {
            std::pair<Record, bool> out;
            try {
                out = work();
            } catch (...) {
                // Settling without keeping erases the key before waking the waiters, so they loop
                // and one of them claims it afresh.
                settle(key, slot, nullptr, false);
                throw;
            }
            settle(key, slot, out.first, out.second);
            return out.first;
        }
        std::unique_lock lock(slot->mutex);
        slot->ready.wait(lock, [&] { return slot->done; });
        if (slot->kept) return slot->answer;
        // The first did not run; this repeat runs the request itself.
    }
}

}  // namespace varokan::net
