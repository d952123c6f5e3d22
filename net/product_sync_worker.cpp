/*
 * Runs product synchronisations on one thread fed from a single slot. A notification overwrites
 * the slot, so versions 5, 6 and 7 named during a run lead to one more run, for 7. The mutex
 * guards the slot and both flags, and is released while the sync runs.
 */
#include "net/product_sync_worker.h"

namespace varokan::net {

ProductSyncWorker::ProductSyncWorker(Sync sync) : sync_(std::move(sync)) {
    thread_ = std::thread([this] { run(); });
}

ProductSyncWorker::~ProductSyncWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        next_.reset();
    }
    // Worker and idle waiters share this condition, so waking just one could miss the worker.
    wake_.notify_all();
    thread_.join();
}

void ProductSyncWorker::notify(int64_t ver, const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        next_ = std::make_pair(ver, key);
    }
    wake_.notify_all();
}

void ProductSyncWorker::wait_idle() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || (!next_ && !running_); });
}

void ProductSyncWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || next_; });
        if (stopping_) return;
        const auto [ver, key] = std::move(*next_);
        next_.reset();
        // Set before the lock is released, so that wait_idle cannot take the emptied slot for
        // idleness.
        running_ = true;
        lock.unlock();
        try {
            sync_(ver, key);
        } catch (...) {
            // A failed synchronisation keeps the old list; the next reply tries again.
        }
        lock.lock();
        running_ = false;
        wake_.notify_all();
    }
}

}  // namespace varokan::net
