/*
 * Checks that calls sharing a key get one answer from one run of their work, and when that key is
 * run again. Each Work returns the answer and a flag saying whether to keep it, and a run counter
 * is put into the answers, so a Record shows which run produced it. Where two calls must overlap,
 * two threads share one guard, ordered by sleeps or atomic flags, and results are read only after
 * both are joined.
 */
#include "net/repeat_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace varokan::net {
namespace {

using namespace std::chrono_literals;

TEST(RepeatGuard, ARepeatArrivingWhileTheFirstRunsWaitsForItsAnswer) {
    RepeatGuard guard;
    std::atomic<int> runs{0};
    const RepeatGuard::Work slow = [&] {
        // Longer than the 50 ms head start below, so the second call arrives about 150 ms before
        // this run ends.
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
    // With the flag false the caller still receives "busy", but nothing stays under "k": the next
    // call runs its own work and gets 1.
    EXPECT_EQ(guard.answer_once("k", [&] { return std::pair<Record, bool>{Record("busy"), false}; }),
              Record("busy"));
    EXPECT_EQ(guard.answer_once("k", [&] { return std::pair<Record, bool>{Record(++runs), true}; }),
              Record(1));
    // The exception reaches the caller and "x" stays free. The next call there runs and gets 2, as
    // "k" already took 1.
    EXPECT_THROW(guard.answer_once("x", []() -> std::pair<Record, bool> { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(guard.answer_once("x", [&] { return std::pair<Record, bool>{Record(++runs), true}; }),
              Record(2));
}

// A repeat that waited on a first which never ran (withdrawn, or failed) runs the request
// itself and gets its own answer, which is then the one kept.
TEST(RepeatGuard, ARepeatWaitingOnAFirstThatDidNotRunGetsItsOwnAnswer) {
    struct Case {
        const char* what;
        RepeatGuard::Work first;
    };
    const std::vector<Case> cases = {
        {"withdrawn", [] { return std::pair<Record, bool>{Record("Server məşğuldur"), false}; }},
        {"failed", []() -> std::pair<Record, bool> { throw std::runtime_error("qırıldı"); }},
    };
    for (const Case& c : cases) {
        RepeatGuard guard;
        std::atomic<bool> first_running{false}, repeat_started{false};
        std::atomic<int> repeat_runs{0};
        // The first holds on until the repeat is on its way and has had time to wait.
        const RepeatGuard::Work first_work = [&] {
            // Set from inside the work, so the repeat thread is created only once the first call
            // is the one running "d:7".
            first_running = true;
            while (!repeat_started) std::this_thread::sleep_for(1ms);
            // repeat_started is set just before the repeat calls answer_once, so the flag alone
            // does not prove that it is waiting yet.
            std::this_thread::sleep_for(100ms);
            return c.first();
        };
        const RepeatGuard::Work repeat_work = [&] {
            return std::pair<Record, bool>{Record("satış " + std::to_string(++repeat_runs)), true};
        };
        Record a, b;
        std::thread first([&] {
            // An exception leaving a thread's function would end the program, so the failure is
            // turned into a value to compare after the join.
            try {
                a = guard.answer_once("d:7", first_work);
            } catch (const std::exception& e) {
                a = e.what();
            }
        });
        while (!first_running) std::this_thread::sleep_for(1ms);
        std::thread repeat([&] {
            repeat_started = true;
            b = guard.answer_once("d:7", repeat_work);
        });
        first.join();
        repeat.join();
        EXPECT_NE(a, Record("satış 1")) << c.what;
        EXPECT_EQ(b, Record("satış 1")) << c.what;
        EXPECT_EQ(repeat_runs.load(), 1) << c.what;
        // The repeat's answer is the one kept now.
        EXPECT_EQ(guard.answer_once("d:7", repeat_work), Record("satış 1")) << c.what;
        EXPECT_EQ(repeat_runs.load(), 1) << c.what;
    }
}

TEST(RepeatGuard, OnlyTheNewestAnswersAreKept) {
    // Room for two answers: a=1, b=2, then c=3 pushes out "a". Asking for "c" again runs nothing,
    // so the rerun of "a" gets 4.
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
