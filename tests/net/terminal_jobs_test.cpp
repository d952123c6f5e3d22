// The background work of a terminal store: jobs run beside the caller, none starts after the
// set is closed, and closing waits for the jobs under way, so none outlives its store.
#include "net/terminal/terminal_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

TEST(TerminalJobs, ClosingWaitsForTheJobsUnderWayAndStartsNoneAfter) {
    std::atomic<int> done{0};
    net::TerminalJobs jobs;
    std::function<void()> later = jobs.guarded([&] { done += 10; });
    jobs.start([&] {
        std::this_thread::sleep_for(200ms);
        ++done;
    });
    jobs.start([] { throw std::runtime_error("a failing job is swallowed"); });
    later();  // run by another component while the set is open
    jobs.close();
    EXPECT_EQ(done.load(), 11) << "close returned before the sleeping job ended";

    jobs.start([&] { done += 100; });
    later();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(done.load(), 11) << "nothing runs once the set is closed";
}

TEST(TerminalJobs, AGuardedJobOutlivingItsSetDoesNothing) {
    std::atomic<int> done{0};
    std::function<void()> later;
    {
        net::TerminalJobs jobs;
        later = jobs.guarded([&] { ++done; });
    }
    later();
    EXPECT_EQ(done.load(), 0);
}

}  // namespace
}  // namespace varokan::testing
