// One register job handed from the window thread to a fiscal worker and back. The window
// thread reads the settings into one map and starts the job; the worker runs the register
// operation with that map and never touches the shop's store; the window thread then
// saves a new access token (`flush_token`) and shows the result pair.
//
// Threads: the window thread makes the job, asks `ready` and takes `finish`; the work runs on
// the job's worker thread.
#pragma once

#include <functional>
#include <future>
#include <optional>

#include "devices/fiscal/fiscal_manager.h"

namespace varokan::fiscal {

class FiscalJob {
  public:
    using Work = std::function<FiscalResult(FiscalManager&, const Record& cfg)>;

    // Window thread: reads the settings and starts `work` on a worker thread. Settings that
    // cannot be read end the job at once with their error as its result.
    FiscalJob(FiscalManager& manager, Work work);
    FiscalJob(const FiscalJob&) = delete;
    FiscalJob& operator=(const FiscalJob&) = delete;
    // Waits for a worker still running.
    ~FiscalJob();

    // True once the result can be taken without waiting (a window timer asks this).
    bool ready() const;
    // Window thread, once: waits for the worker, saves a token it obtained and gives the
    // result. An error that the work passed on becomes (false, "Xəta: " + its text); a
    // token that cannot be saved now stays with the manager for the next job.
    FiscalResult finish();

  private:
    FiscalManager& manager_;
    std::optional<FiscalResult> early_;
    std::future<FiscalResult> result_;
};

// Starts a job and finishes it: the hand-over without a window.
FiscalResult run_fiscal_job(FiscalManager& manager, FiscalJob::Work work);

}  // namespace varokan::fiscal
