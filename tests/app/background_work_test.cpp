// Work run off the window thread: its outcome reaches `done` on the window thread once the
// busy window is gone, a failure as a message, and the window stays usable meanwhile.
#include "app/background/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/app/dialog_window.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using kit_testing::DialogKitTest;
using Clock = std::chrono::steady_clock;

TEST(BackgroundWorkOutcome, AValueOrTheErrorsMessage) {
    EXPECT_EQ(BackgroundJob::outcome([] {
                  return Record{{"code", "123456"}};
              }),
              (Record{{"code", "123456"}}));
    EXPECT_EQ(BackgroundJob::outcome([] { return Record(); }), Record());
    EXPECT_EQ(BackgroundJob::outcome(
                  []() -> Record { throw std::runtime_error("Serverə qoşulmaq olmadı"); }),
              (Record{{"err", "Serverə qoşulmaq olmadı"}}));
    EXPECT_EQ(BackgroundJob::outcome([]() -> Record { throw 42; }),
              (Record{{"err", "Naməlum xəta"}}));
    EXPECT_EQ(BackgroundJob::outcome(nullptr), Record());
}

// A gate the test opens to let a worker finish.
class Gate {
  public:
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    void pass() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

class BackgroundWork : public DialogKitTest {
  protected:
    // One run's observations, all made on the window thread in `done`.
    struct Seen {
        int calls = 0;
        Record result;
        std::thread::id done_thread;
        bool busy_gone = false;
        double after_ms = 0;
    };
    void run(const std::string& text, DialogKit::BackgroundWork work, Seen& seen, int limit_ms = 0) {
        const auto start = Clock::now();
        kit->_busy_run(
            text, std::move(work),
            [this, &seen, start](const Record& r) {
                ++seen.calls;
                seen.result = r;
                seen.done_thread = std::this_thread::get_id();
                seen.busy_gone = busy_windows() == 0;
                seen.after_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            },
            limit_ms);
    }
    int busy_windows() const {
        int n = 0;
        for (const auto& child : window->children())
            n += dynamic_cast<ui::Toplevel*>(child.get()) != nullptr;
        return n;
    }
    void wait_for(const Seen& seen, int limit_ms = 3000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
        while (seen.calls == 0 && Clock::now() < end) wait(5);
    }
};

TEST_F(BackgroundWork, TheResultComesBackOnTheWindowThreadAfterTheBusyWindowIsGone) {
    const std::thread::id window_thread = std::this_thread::get_id();
    std::atomic<bool> worked_elsewhere{false};
    Seen seen;
    run(
        "QR kod hazırlanır…",
        [&worked_elsewhere, window_thread] {
            worked_elsewhere = std::this_thread::get_id() != window_thread;
            return Record{{"code", "482913"}};
        },
        seen);
    // The call returns at once with the busy window up and nothing handed back yet.
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(busy_windows(), 1);
    wait_for(seen);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_TRUE(worked_elsewhere);
    EXPECT_EQ(seen.done_thread, window_thread);
    EXPECT_EQ(seen.result, (Record{{"code", "482913"}}));
    EXPECT_TRUE(seen.busy_gone);
    EXPECT_GE(seen.after_ms, DialogKit::BUSY_POLL_MS);  // never before the first look
    wait(400);
    EXPECT_EQ(seen.calls, 1);  // and only once
}

TEST_F(BackgroundWork, AnErrorOfTheWorkReachesTheWindowAsItsMessage) {
    const std::thread::id window_thread = std::this_thread::get_id();
    Seen seen;
    run(
        "Telefon ayrılır…",
        []() -> Record { throw std::runtime_error("Relay cavab vermədi (503)"); }, seen);
    wait_for(seen);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.result, (Record{{"err", "Relay cavab vermədi (503)"}}));
    EXPECT_EQ(seen.done_thread, window_thread);
    EXPECT_TRUE(seen.busy_gone);
    // The window thread never saw the error itself.
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(BackgroundWork, WhatTheWorkReturnsIsHandedOnUnchanged) {
    for (const Record& value :
         {Record{{"err", "öz xətası"}}, Record(), Record(0), Record::array({1, "iki"})}) {
        SCOPED_TRACE(value.dump());
        Seen seen;
        run(
            "Yoxlanır…", [value] { return value; }, seen);
        wait_for(seen);
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.result, value);
    }
}

TEST_F(BackgroundWork, ABusyWindowDestroyedMeanwhileDoesNotStopDone) {
    Gate gate;
    Seen seen;
    run(
        "QR kod hazırlanır…",
        [&gate] {
            gate.pass();
            return Record("ok");
        },
        seen);
    ASSERT_EQ(busy_windows(), 1);
    window->children().front()->destroy();
    gate.open();
    wait_for(seen);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.result, "ok");
}

TEST_F(BackgroundWork, TwoRunsAtOnceEachGetTheirOwnResult) {
    Gate first_gate;
    Seen first, second;
    run(
        "Birinci…",
        [&first_gate] {
            first_gate.pass();
            return Record(1);
        },
        first);
    run(
        "İkinci…", [] { return Record(2); }, second);
    EXPECT_EQ(busy_windows(), 2);
    wait_for(second);
    EXPECT_EQ(second.result, 2);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(busy_windows(), 1);  // the second run's busy window went, the first one's stays
    first_gate.open();
    wait_for(first);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(busy_windows(), 0);
}

TEST_F(BackgroundWork, WhileTheWorkRunsTheWindowStaysUsable) {
    Gate gate;
    Seen seen;
    run(
        "QR kod hazırlanır…",
        [&gate] {
            gate.pass();
            return Record("ok");
        },
        seen);
    int ticks = 0;
    window->after(50, [&ticks] { ++ticks; });
    window->after(400, [&ticks] { ++ticks; });
    wait(700);
    EXPECT_EQ(ticks, 2);  // the event loop went on
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(busy_windows(), 1);
    EXPECT_EQ(ui::grab_current(), "");
    gate.open();
    wait_for(seen);
    EXPECT_EQ(seen.calls, 1);
}

// A run with a time limit: work that ends in time is handed on as ever; work that does not
// ends the wait at the limit with the limit's message, and what it brings later is not read.
TEST_F(BackgroundWork, ATimeLimitEndsTheWaitAndDropsWhatComesLater) {
    Seen quick;
    run(
        "Excel faylı oxunur", [] { return Record{{"rows", 3}}; }, quick, 2000);
    wait_for(quick);
    ASSERT_EQ(quick.calls, 1);
    EXPECT_EQ(quick.result, (Record{{"rows", 3}}));

    auto gate = std::make_shared<Gate>();  // outlives the worker the limit leaves behind
    Seen slow;
    run(
        "Excel faylı oxunur",
        [gate] {
            gate->pass();
            return Record{{"rows", 9}};
        },
        slow, 400);
    wait(250);
    EXPECT_EQ(slow.calls, 0) << "still within its time";
    EXPECT_EQ(busy_windows(), 1);
    wait_for(slow);
    ASSERT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.result, (Record{{"err", DialogKit::BUSY_LIMIT_TEXT}}));
    EXPECT_GE(slow.after_ms, 400);
    EXPECT_TRUE(slow.busy_gone);
    gate->open();
    wait(400);
    EXPECT_EQ(slow.calls, 1) << "the late outcome is not handed on";
}

}  // namespace
}  // namespace varokan::app
