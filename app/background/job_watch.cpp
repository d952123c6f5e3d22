/*
 * Waits for a job by setting a new widget timer after each look, so the window thread is not
 * blocked meanwhile.
 */
#include "app/background/job_watch.h"

#include "app/background/background_work.h"
#include "ui/widget.h"

namespace varokan::app {

void when_job_ends(ui::Widget& owner, std::shared_ptr<BackgroundJob> job,
                   std::function<void(const Record&)> done, int poll_ms) {
    ui::Widget* w = &owner;
    owner.after(poll_ms, [w, job = std::move(job), done = std::move(done), poll_ms]() mutable {
        // The job and callback move on into the next timer, so one timer at a time waits.
        if (job->running()) return when_job_ends(*w, std::move(job), std::move(done), poll_ms);
        done(job->result());
    });
}

}  // namespace varokan::app
