/*
 * Tracks the register jobs that may still be running, so that closing can wait for them, and lets
 * one resend run at a time while gathering the callbacks of all who asked for it.
 */
#include "app/cash_desk/fiscal_jobs.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/background/background_work.h"

namespace varokan::app {

namespace {

constexpr auto WAIT_STEP = std::chrono::milliseconds(20);

}  // namespace

void FiscalJobs::started(std::shared_ptr<BackgroundJob> job) {
    // Called for its side effect: finished jobs are dropped before the new one is added, so the
    // list does not grow with every sale.
    running();
    jobs_.push_back(std::move(job));
}

size_t FiscalJobs::running() {
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                               [](const std::shared_ptr<BackgroundJob>& j) { return !j->running(); }),
                jobs_.end());
    return jobs_.size();
}

bool FiscalJobs::wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() > 0) {
        // Checked after the count, so a wait of 0 seconds still gives true when nothing runs.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(WAIT_STEP);
    }
    return true;
}

bool FiscalJobs::resend_begins(std::function<void()> on_done) {
    // Queued before the check so that a joining request is also told: of two requests the first
    // gets true, the second false, and `resend_ended` returns both callbacks in that order.
    after_resend_.push_back(std::move(on_done));
    if (resending_) return false;
    resending_ = true;
    return true;
}

std::vector<std::function<void()>> FiscalJobs::resend_ended() {
    resending_ = false;
    std::vector<std::function<void()>> out;
    // The queue is emptied and the flag cleared before any callback runs, so a callback may begin
    // a new resend.
    out.swap(after_resend_);
    return out;
}

}  // namespace varokan::app
