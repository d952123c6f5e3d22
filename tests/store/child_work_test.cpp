// Work done in a child process: its result comes back whole, its exception as an error with
// the same text, and a crash, a hang or a runaway allocation ends only the child.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "store/child_work.h"

namespace varokan {
namespace {

TEST(ChildWork, TheResultComesBackWholeAndAnExceptionAsItsText) {
    const std::string big(3 * 1024 * 1024, 'x');  // more than a pipe holds at once
    EXPECT_EQ(run_in_child([&] { return big; }, 30, 1024), big);
    EXPECT_EQ(run_in_child([] { return std::string(); }, 30, 1024), "");
    try {
        run_in_child([]() -> std::string { throw std::runtime_error("Fayl oxunmadı"); }, 30, 1024);
        ADD_FAILURE();
    } catch (const ChildWorkFailed&) {
        ADD_FAILURE() << "an exception is not a failed child";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Fayl oxunmadı");
    }
}

TEST(ChildWork, ACrashAHangOrARunawayAllocationEndsOnlyTheChild) {
    EXPECT_THROW(run_in_child([]() -> std::string { std::raise(SIGSEGV); return "x"; }, 30, 1024),
                 ChildWorkFailed);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(run_in_child([]() -> std::string {
                     std::this_thread::sleep_for(std::chrono::seconds(60));
                     return "x";
                 }, 1, 1024),
                 ChildWorkFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // Past the memory limit the allocation fails in the child, which reports it.
    EXPECT_THROW(run_in_child([] { return std::string(size_t{600} * 1024 * 1024, 'y'); }, 30, 256),
                 std::runtime_error);
    EXPECT_EQ(run_in_child([] { return std::string("sağ"); }, 30, 1024), "sağ");  // still works
}

}  // namespace
}  // namespace varokan
