// Slow work (a call over the internet, as a rule) off the window thread while a busy
// window shows, its outcome handed back on the window thread.
#include "app/background/background_work.h"

#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/widget_ref.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const UNKNOWN_ERROR = "Naməlum xəta";

Record error_record(const std::string& message) { return Record{{"err", message}}; }

// Destroys the busy window of one run when it is still a child of the window; one that
// somebody else destroyed meanwhile is left alone. Nothing here may stop `done`.
void close_busy(ui::Widget& owner, const WidgetRef& busy) {
    try {
        if (ui::Widget* win = ref_object(&owner, busy)) win->destroy();
    } catch (...) {
    }
}

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

void poll(ui::Widget& owner, std::shared_ptr<BackgroundJob> job, WidgetRef busy,
          DialogKit::BackgroundDone done, Deadline deadline) {
    const bool late = deadline && std::chrono::steady_clock::now() >= *deadline;
    if (job->running() && !late) {
        owner.after(DialogKit::BUSY_POLL_MS, [&owner, job, busy, done, deadline] {
            poll(owner, job, busy, done, deadline);
        });
        return;
    }
    // The busy window goes first, so that whatever `done` shows is not under it.
    close_busy(owner, busy);
    if (!done) return;
    // A worker past its time is left to end on its own; its outcome lands in the job alone.
    done(job->running() ? error_record(DialogKit::BUSY_LIMIT_TEXT) : job->result());
}

}  // namespace

Record BackgroundJob::outcome(const Work& work) {
    try {
        return work ? work() : Record();
    } catch (const std::exception& e) {
        return error_record(e.what());
    } catch (...) {
        return error_record(UNKNOWN_ERROR);
    }
}

BackgroundJob::BackgroundJob(Work work) {
    try {
        std::thread([holder = holder_, work = std::move(work)]() mutable {
            holder->r = outcome(work);
            work = nullptr;  // what the work captured ends here, before the job is seen as ended
            holder->ended.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::exception& e) {
        holder_->r = error_record(e.what());
        holder_->ended.store(true, std::memory_order_release);
    }
}

bool BackgroundJob::running() const { return !holder_->ended.load(std::memory_order_acquire); }

const Record& BackgroundJob::result() const { return holder_->r; }

void DialogKit::_busy_run(const std::string& text, BackgroundWork work, BackgroundDone done,
                          int limit_ms) {
    ui::Toplevel* busy = _busy_win(text);
    const WidgetRef ref{busy, busy->path()};
    const Deadline deadline = limit_ms > 0 ? Deadline(std::chrono::steady_clock::now() +
                                                      std::chrono::milliseconds(limit_ms))
                                           : std::nullopt;
    auto job = std::make_shared<BackgroundJob>(std::move(work));
    // The timers end with the window, as the busy window does.
    ui::Widget& owner = owner_;
    owner.after(BUSY_POLL_MS, [&owner, job, ref, done = std::move(done), deadline] {
        poll(owner, job, ref, done, deadline);
    });
}

}  // namespace varokan::app
