// The window's timer as a queue the test runs: what a background send schedules waits here
// (its delay noted) until `settle` runs it, again and again until nothing is left.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace varokan::testing {

struct QueuedTimer {
    std::function<void(int, std::function<void()>)> schedule() {
        return [this](int ms, std::function<void()> fn) {
            delays.push_back(ms);
            pending.push_back(std::move(fn));
        };
    }
    // Runs what was scheduled until nothing is left (a worker's reply from a fake site comes
    // in well under `limit`).
    void settle(std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!pending.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto fn = std::move(pending.front());
            pending.pop_front();
            fn();
        }
        ASSERT_TRUE(pending.empty());
    }

    std::deque<std::function<void()>> pending;
    std::vector<int> delays;
};

}  // namespace varokan::testing
