#include "net/repeat_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace varokan::net {
namespace {

using namespace std::chrono_literals;

TEST(RepeatGuard, ARepeatArrivingWhileTheFirstRunsWaitsForItsAnswer) {
    RepeatGuard guard;
    std::atomic<int> runs{0};
    const RepeatGuard::Work slow = [&] {
        std::this_thread::sleep_for(200ms);
        return std::pair<Record, bool>{Record(++runs), true};
    };
    Record a, b;
    std::thread first([&] { a = guard.answer_once("d:1", slow); });
    std::this_thread::sleep_for(50ms);
    std::thread repeat([&] { b = guard.answer_once("d:1", slow); });
    first.join();
    repeat.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(a, Record(1));
    EXPECT_EQ(b, Record(1));
}

TEST(RepeatGuard, AnAnswerNotKeptLetsTheRepeatRunAndFailuresAreNotKept) {
    RepeatGuard guard;
    int runs = 0;
    EXPECT_EQ(guard.answer_once("k", [&] { return std::pair<Record, bool>{Record("busy"), false}; }),
              Record("busy"));
    EXPECT_EQ(guard.answer_once("k", [&] { return std::pair<Record, bool>{Record(++runs), true}; }),
              Record(1));
    EXPECT_THROW(guard.answer_once("x", []() -> std::pair<Record, bool> { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(guard.answer_once("x", [&] { return std::pair<Record, bool>{Record(++runs), true}; }),
              Record(2));
}

TEST(RepeatGuard, OnlyTheNewestAnswersAreKept) {
    RepeatGuard guard(2);
    int runs = 0;
    const RepeatGuard::Work work = [&] { return std::pair<Record, bool>{Record(++runs), true}; };
    guard.answer_once("a", work);
    guard.answer_once("b", work);
    guard.answer_once("c", work);
    EXPECT_EQ(guard.answer_once("c", work), Record(3));
    EXPECT_EQ(guard.answer_once("a", work), Record(4)) << "the oldest answer was let go";
}

}  // namespace
}  // namespace varokan::net
