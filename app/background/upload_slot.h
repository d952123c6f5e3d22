// The one upload to the maker's site that a kind of background send may have in flight:
// `launch` marks the slot busy, runs the work on a worker and polls it on the window
// thread; once the worker has ended the slot is free again before `finish` hears (ok, text).
// A worker that cannot be started ends the send at once as a failure, so the slot is never
// left busy.
//
// Window thread only (the work runs on its worker and touches nothing of the window).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/background/background_work.h"

namespace varokan::app {

class UploadSlot {
  public:
    using Schedule = std::function<void(int ms, std::function<void()> fn)>;
    using JobStarter = std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)>;
    using Finish = std::function<void(bool ok, const std::string& text)>;

    // `start` empty: a BackgroundJob.
    UploadSlot(Schedule schedule, JobStarter start, int poll_ms);

    bool busy() const { return *busy_; }
    // `work` answers {"ok": bool, "text": text}; what it throws becomes (false, its message).
    void launch(BackgroundJob::Work work, Finish finish);

  private:
    Schedule schedule_;
    JobStarter start_;
    int poll_ms_;
    // Shared with the polls, so a poll that outlives the slot's owner touches nothing freed.
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace varokan::app
