/*
 * Runs one exchange with another shop's server on a worker thread while the window thread follows
 * it with a timer. start() creates a Handoff shared by both sides and a Poll that only the window
 * thread uses. The worker's run() connects, signs in, checks and then sleeps on the condition
 * variable; poll() notices `connected`, asks `ready` for the input and wakes it. The outcome
 * reaches `done` through finish(). Handoff's fields may be touched only under its mutex, and no
 * callback is called while it is held.
 */
#include "app/screens/stock_doc_view/peer_job.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "app/background/background_work.h"
#include "net/client_store.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using Clock = std::chrono::steady_clock;

// What the window thread and the worker hand each other, under the lock.
struct Handoff {
    std::mutex m;
    std::condition_variable cv;
    bool connected = false;
    // Empty means not handed over yet, which keeps a null or empty Record usable as an input.
    std::optional<Record> input;
    bool stop = false;
};

// The worker: the connection, the sign-in, the wait for the input and the work. The
// connection closes when this returns.
Record run(const PeerConnector& connect, const std::string& username, std::string password,
           const PeerJob::Work& work, const PeerJob::Check& check, Handoff& h,
           std::chrono::milliseconds limit) {
    std::unique_ptr<StoreInterface> there;
    try {
        there = connect();
    } catch (const std::exception& e) {
        return Record{{"unreachable", e.what()}};
    }
    if (!there) return Record{{"unreachable", "server cavab vermədi"}};
    try {
        const Record user = there->authenticate(username, password);
        password.assign(password.size(), '\0');
        if (user.is_null()) return Record{{"login", "İstifadəçi adı və ya parol səhvdir"}};
    } catch (const std::exception& e) {
        return Record{{"login", e.what()}};
    }
    // The link is null when the store is not a network client; there is no user name to set then.
    if (net::ClientLink* link = net::client_link(there.get())) link->set_user_name(username);
    if (check) {
        try {
            check(*there);
        } catch (const PermissionError& e) {
            return Record{{"rights", e.what()}};
        } catch (const std::exception& e) {
            return Record{{"unchecked", e.what()}};
        }
    }
    Record input;
    {
        std::unique_lock lock(h.m);
        h.connected = true;
        h.cv.notify_all();
        // The predicate is tested before sleeping, so an input or stop set early is not missed.
        // The limit keeps the worker from holding the connection when the window never answers;
        // running out of time and being stopped give the same outcome.
        if (!h.cv.wait_for(lock, limit, [&] { return h.input.has_value() || h.stop; }) || h.stop)
            return Record{{"stopped", true}};
        input = *h.input;
    }
    // The lock is already released here, so poll() can go on while the work takes its time.
    return work(*there, input);
}

struct Poll {
    std::shared_ptr<BackgroundJob> job;
    std::shared_ptr<Handoff> handoff;
    PeerJob::Ready ready;
    PeerJob::Done done;
    bool sent = false;  // the input was handed over
    Clock::time_point deadline;
};

// This only wakes a worker that waits for its input. One still connecting or signing in goes on
// and sees the flag when it reaches the wait.
void stop_worker(Handoff& h) {
    std::lock_guard lock(h.m);
    h.stop = true;
    h.cv.notify_all();
}

bool connected(Handoff& h) {
    std::lock_guard lock(h.m);
    return h.connected;
}

// Both callbacks are taken out of the Poll before `done` runs, so whatever they captured is not
// kept alive by it.
void finish(const std::shared_ptr<Poll>& p, const Record& outcome) {
    const PeerJob::Done done = std::move(p->done);
    p->ready = nullptr;
    if (done) done(outcome);
}

void poll(const std::shared_ptr<Poll>& p) {
    // A finished job is looked at before the deadline, so a result that arrived just in time is
    // not reported as late.
    if (!p->job->running()) return finish(p, p->job->result());
    if (!p->sent && connected(*p->handoff)) {
        std::optional<Record> input = p->ready ? p->ready() : std::nullopt;
        if (!input) {
            stop_worker(*p->handoff);
            return finish(p, Record{{"stopped", true}});
        }
        {
            std::lock_guard lock(p->handoff->m);
            p->handoff->input = std::move(*input);
            p->handoff->cv.notify_all();
        }
        p->sent = true;
        // The work gets a full limit of its own: with 20000 ms, an answer after 15 s still leaves
        // 20 s from the handover.
        p->deadline = Clock::now() + std::chrono::milliseconds(PeerJob::limit_ms);
    } else if (Clock::now() >= p->deadline) {
        if (!p->sent) {
            stop_worker(*p->handoff);
            return finish(p, Record{{"no_answer", true}});
        }
        return finish(p, Record{{"late", true}});
    }
    // The timer is armed again only when nothing was finished above, so one exchange has at most
    // one poll pending.
    ui::Tk::get().after(PeerJob::POLL_MS, [p] { poll(p); });
}

}  // namespace

void PeerJob::start(PeerConnector connect, std::string username, std::string password, Ready ready,
                    Work work, Done done, Check check) {
    auto handoff = std::make_shared<Handoff>();
    const std::chrono::milliseconds limit(limit_ms);
    // The worker holds nothing of the window: the window may close while it waits.
    auto job = std::make_shared<BackgroundJob>(
        [connect = std::move(connect), username = std::move(username), password = std::move(password),
         work = std::move(work), check = std::move(check), handoff, limit]() mutable {
            return run(connect, username, std::move(password), work, check, *handoff, limit);
        });
    auto p = std::make_shared<Poll>();
    p->job = std::move(job);
    p->handoff = std::move(handoff);
    p->ready = std::move(ready);
    p->done = std::move(done);
    p->deadline = Clock::now() + limit;
    ui::Tk::get().after(POLL_MS, [p] { poll(p); });
}

}  // namespace varokan::app
