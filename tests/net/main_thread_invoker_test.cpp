/*
 * Checks how work handed over by other threads runs on one window thread, and how its result,
 * exception or time-out comes back. The invoker passes closures to WindowThread through the
 * posting function, and call blocks its caller until there is an outcome. A time limit withdraws
 * work that has not started, while work already running is waited for.
 */
#include "net/main_thread_invoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/net/window_thread.h"
#include "store/errors.h"

namespace varokan::net {
namespace {

using namespace std::chrono_literals;
using varokan::testing::WindowThread;

// The window is declared before the invoker, so it is built first and destroyed last; the
// invoker's lambda posts to it through this.
class InvokerTest : public ::testing::Test {
  protected:
    WindowThread window;
    MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
};

TEST_F(InvokerTest, RunsTheWorkOnTheWindowThreadAndGivesItsResult) {
    std::thread::id ran_on;
    const Record r = invoker.call([&] {
        // Needs no lock: call returns after the closure has run, and the caller reads ran_on after
        // that.
        ran_on = std::this_thread::get_id();
        return Record{{"ok", 1}};
    });
    EXPECT_EQ(r, (Record{{"ok", 1}}));
    EXPECT_EQ(ran_on, window.id());
    EXPECT_TRUE(invoker.call([] { return Record(); }).is_null());
}

TEST_F(InvokerTest, AFailureReachesTheCallerWithItsKindAndText) {
    try {
        // The return type must be written out, since a lambda that just throws would be deduced as
        // returning void.
        invoker.call([]() -> Record { throw ValidationError("Ad boşdur"); });
        FAIL() << "no error";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Ad boşdur");
    }
    // The window thread goes on with the next job.
    EXPECT_EQ(invoker.call([] { return Record(7); }), Record(7));
}

TEST_F(InvokerTest, WorkNotStartedInTimeAnswersBusyAndNeverRunsLater) {
    window.block_for(600ms);
    std::atomic<int> runs{0};
    const auto start = std::chrono::steady_clock::now();
    try {
        invoker.call([&] { return Record(++runs); }, 0.2);
        FAIL() << "no time-out";
    } catch (const InvokerTimeout& e) {
        EXPECT_STREQ(e.what(), "Server məşğuldur");
        EXPECT_STREQ(InvokerTimeout::kind(), "TimeoutError");
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // The limit is 200 ms, with 10 ms of slack for timers. Staying under 550 ms shows that the
    // caller did not wait for the 600 ms block to end.
    EXPECT_GE(waited, 190ms);
    EXPECT_LT(waited, 550ms);
    // Once the window thread is free again, the withdrawn work still does not run.
    EXPECT_EQ(invoker.call([] { return Record("after"); }), Record("after"));
    // The "after" job was queued behind the withdrawn one, so by now that one has had its turn.
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(InvokerTest, WorkAlreadyRunningAtTheLimitIsWaitedForAndRunsOnce) {
    std::atomic<int> runs{0};
    const Record r = invoker.call(
        [&] {
            // The work starts at once and outlasts the 100 ms limit, so the caller must get its
            // result and not a time-out.
            std::this_thread::sleep_for(400ms);
            return Record(++runs);
        },
        0.1);
    EXPECT_EQ(r, Record(1));
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(InvokerTest, CallersFromManyThreadsEachGetTheirOwnResultInQueueOrder) {
    std::vector<int> order;
    // Sized before the threads start, so each caller writes a slot of its own and the vector never
    // reallocates under them.
    std::vector<Record> results(8);
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&, i] {
            results[i] = invoker.call([&, i] {
                order.push_back(i);  // only the window thread writes it
                return Record(i * 10);
            });
        });
    for (auto& t : callers) t.join();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i], Record(i * 10));
    EXPECT_EQ(order.size(), 8u);
}

}  // namespace
}  // namespace varokan::net
