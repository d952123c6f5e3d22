/*
 * Runs one piece of work on a background job and polls it through the caller's scheduler until it
 * ends, then reports once through `finish`. The busy flag is shared between the slot and its
 * polls: `launch` sets it, and the last poll or a failed start clears it.
 */
#include "app/background/upload_slot.h"

#include <exception>
#include <utility>

namespace varokan::app {

namespace {

void poll_upload(UploadSlot::Schedule schedule, int ms, std::shared_ptr<BackgroundJob> job,
          std::shared_ptr<bool> busy, UploadSlot::Finish finish) {
    if (job->running()) {
        // Each poll books the next with copies of all it needs, the scheduler included, so the
        // chain never reaches back into the UploadSlot.
        schedule(ms, [schedule, ms, job, busy, finish] { poll_upload(schedule, ms, job, busy, finish); });
        return;
    }
    *busy = false;
    const Record& r = job->result();
    if (r.contains("err")) return finish(false, text_of(r["err"]));
    finish(truth_of(member(r, "ok")), text_of(member(r, "text")));
}

}  // namespace

UploadSlot::UploadSlot(Schedule schedule, JobStarter start, int poll_ms)
    : schedule_(std::move(schedule)), start_(std::move(start)), poll_ms_(poll_ms) {
    if (!start_)
        start_ = [](BackgroundJob::Work work) {
            return std::make_shared<BackgroundJob>(std::move(work));
        };
}

// Ask `busy()` first: launches share one flag, so with two under way the first to end would mark
// the slot free.
void UploadSlot::launch(BackgroundJob::Work work, Finish finish) {
    *busy_ = true;
    std::shared_ptr<BackgroundJob> job;
    try {
        job = start_(std::move(work));
    } catch (const std::exception& e) {
        *busy_ = false;
        // Here `finish` runs before `launch` returns, not from a later poll, so the caller's state
        // must be ready for it beforehand.
        return finish(false, std::string("Thread: ") + e.what());
    }
    schedule_(poll_ms_, [schedule = schedule_, ms = poll_ms_, job, busy = busy_, finish] {
        poll_upload(schedule, ms, job, busy, finish);
    });
}

}  // namespace varokan::app
