// Brings a LAN client's product list up to date on a thread of its own, so that the call
// whose reply named a new product version returns at once: the till never waits for the
// list. Versions named while a synchronisation runs are kept, the newest only, and synced
// after it; the list itself is swapped whole by the product cache when its work is done.
//
// Threads: `notify` on any thread (guarded by a mutex); the sync itself only on the worker's
// own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace varokan::net {

class ProductSyncWorker {
  public:
    // `sync` brings the list to the version and key given (the product cache's `on_reply`);
    // it runs on the worker's thread only, one call at a time, and must not raise.
    using Sync = std::function<void(int64_t ver, const std::string& key)>;

    explicit ProductSyncWorker(Sync sync);
    // Waits for a synchronisation under way (it ends within the link's time limit); versions
    // not yet taken up are dropped.
    ~ProductSyncWorker();
    ProductSyncWorker(const ProductSyncWorker&) = delete;
    ProductSyncWorker& operator=(const ProductSyncWorker&) = delete;

    // A reply named version `ver` and key `key`: returns at once.
    void notify(int64_t ver, const std::string& key);
    // Waits until every version named so far has been taken up and synced.
    void wait_idle();

  private:
    void run();

    Sync sync_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::pair<int64_t, std::string>> next_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace varokan::net
