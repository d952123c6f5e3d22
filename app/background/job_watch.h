// Waiting on the window thread for a BackgroundJob: its outcome handed to a callback once
// the job has ended, looked for on timers of a widget, so that a window closed meanwhile
// hears nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class BackgroundJob;

// Every `poll_ms` on timers of `owner` looks whether `job` has ended; once it has, runs
// `done` with its result. Nothing runs when `owner` ends first.
void when_job_ends(ui::Widget& owner, std::shared_ptr<BackgroundJob> job,
                   std::function<void(const Record&)> done, int poll_ms = 15);

}  // namespace varokan::app
