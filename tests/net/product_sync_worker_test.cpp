// The product list's background synchronisation: a reply's call returns at once while the
// list is brought up to date elsewhere, versions named meanwhile come down to the newest,
// and the worker's end waits for a synchronisation under way.
#include "net/product_sync_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

// A synchronisation that holds until the test lets it go, noting the versions it was given.
struct HeldSync {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::vector<int64_t> synced;
    std::promise<void> started;
    bool told = false;

    void operator()(int64_t ver, const std::string&) {
        std::unique_lock lock(mutex);
        if (!told) {
            told = true;
            started.set_value();
        }
        cv.wait(lock, [&] { return open; });
        synced.push_back(ver);
    }
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
};

TEST(ProductSyncWorker, TheReplyReturnsAtOnceAndTheNewestVersionNamedMeanwhileFollows) {
    HeldSync held;
    auto started = held.started.get_future();
    net::ProductSyncWorker worker([&](int64_t v, const std::string& k) { held(v, k); });
    const auto t0 = std::chrono::steady_clock::now();
    worker.notify(5, "e:5");
    ASSERT_EQ(started.wait_for(5s), std::future_status::ready);
    for (int64_t v : {6, 7, 8}) worker.notify(v, "e:" + std::to_string(v));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s) << "no reply waited for the list";
    held.let_go();
    worker.wait_idle();
    EXPECT_EQ(held.synced, (std::vector<int64_t>{5, 8}));
}

TEST(ProductSyncWorker, ItsEndWaitsForTheSynchronisationUnderWayAndDropsTheRest) {
    HeldSync held;
    auto started = held.started.get_future();
    auto worker = std::make_unique<net::ProductSyncWorker>(
        [&](int64_t v, const std::string& k) { held(v, k); });
    worker->notify(1, "e:1");
    ASSERT_EQ(started.wait_for(5s), std::future_status::ready);
    worker->notify(2, "e:2");
    auto ended = std::async(std::launch::async, [&] { worker.reset(); });
    EXPECT_EQ(ended.wait_for(200ms), std::future_status::timeout) << "waits for version 1";
    held.let_go();
    ended.get();
    EXPECT_EQ(held.synced, (std::vector<int64_t>{1}));
}

}  // namespace
}  // namespace varokan::testing
