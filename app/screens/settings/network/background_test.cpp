/*
 * Runs a connection test on a background job and polls it with the anchor's timer, so `done` is
 * called from a timer callback and not from the test's thread.
 */
#include "app/screens/settings/network/background_test.h"

#include <memory>

#include "app/background/background_work.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

constexpr int POLL_MS = 50;

void wait_for(ui::Widget& anchor, std::shared_ptr<BackgroundJob> job, TestDone done) {
    // The timer ends with `anchor`, so a page gone takes the outcome with it.
    anchor.after(POLL_MS, [&anchor, job, done] {
        // Sets the timer again for another 50 ms; shared ownership keeps the job alive between
        // polls.
        if (job->running()) return wait_for(anchor, job, done);
        const Record& r = job->result();
        if (r.is_object() && r.contains("err"))
            return done(false, "Əlaqə xətası: " + text_of(r["err"]));
        // A result of [true, "OK"] calls done(true, "OK"); another shape counts as failure.
        done(r.is_array() && r.size() == 2 && r[0] == true, r.is_array() ? text_of(r[1]) : "");
    });
}

}  // namespace

void test_in_background(ui::Widget& anchor, ConnectionTest test, TestDone done) {
    auto job = std::make_shared<BackgroundJob>([test = std::move(test)] {
        const auto [ok, text] = test();
        return Record::array({ok, text});
    });
    wait_for(anchor, std::move(job), std::move(done));
}

}  // namespace varokan::app
