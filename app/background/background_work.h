// One piece of slow work on a thread of its own, whose outcome the window thread collects
// once the thread has ended.
//
// The worker runs the work and makes a single store of its outcome; it touches nothing
// else. The window thread asks `running()` (a timer polls it) and reads `result()` only
// after that answered false, so the store is complete by then and no lock is needed. The
// thread does not hold up the program's exit: work still running when the window closes
// is abandoned, and the outcome it stores later lands in a holder nobody reads.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "store/record.h"

namespace varokan::app {

class BackgroundJob {
  public:
    using Work = std::function<Record()>;
    // Starts `work` at once. When no thread can be started the job has ended already, with
    // the failure as its outcome.
    explicit BackgroundJob(Work work);

    bool running() const;
    // The work's value, or {"err": the error's message} when it threw. Read it only once
    // `running()` is false.
    const Record& result() const;

    // The outcome of running `work` here: its value, or {"err": message} for an error.
    static Record outcome(const Work& work);

  private:
    struct Holder {
        Record r;
        std::atomic<bool> ended{false};
    };
    std::shared_ptr<Holder> holder_ = std::make_shared<Holder>();
};

}  // namespace varokan::app
