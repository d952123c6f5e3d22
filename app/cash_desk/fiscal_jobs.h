// The fiscal jobs of one window: those still running, which the program lets finish at its
// end so that each writes its journal record, and the one resend of every unsent document,
// which later requests join instead of starting a second one beside it.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace varokan::app {

class BackgroundJob;

class FiscalJobs {
  public:
    // How long the end of the program waits for running jobs, in seconds: a register
    // exchange bounds each of its network waits, so a job ends well within this.
    static constexpr double CLOSE_WAIT_S = 30.0;

    // Keeps `job` until it has ended.
    void started(std::shared_ptr<BackgroundJob> job);
    size_t running();
    // Waits until every job has ended, at most `seconds`; true when none runs any more.
    bool wait(double seconds);

    // A request to resend every unsent document: true when it starts the resend; false
    // while one runs, and `on_done` (when given) then runs at that resend's end.
    bool resend_begins(std::function<void()> on_done);
    // The resend has ended: the actions to run now, its own first.
    std::vector<std::function<void()>> resend_ended();
    bool resending() const { return resending_; }

  private:
    std::vector<std::shared_ptr<BackgroundJob>> jobs_;
    bool resending_ = false;
    std::vector<std::function<void()>> after_resend_;
};

}  // namespace varokan::app
