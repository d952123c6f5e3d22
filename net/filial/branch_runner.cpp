/*
 * Runs a branch's syncs, backups and join-request checks without blocking the window thread. Each
 * job is prepared from the store on the window thread, does its slow part on a detached worker
 * that sees only copied data, and leaves its result in a shared Slot. A poll re-armed through
 * later() picks the result up and finishes the job where the store may be used again. busy_ and
 * bk_busy_ mark a running sync and backup; incoming_ and transfers_ hold the lists of the last
 * successful sync.
 */
#include "net/filial/branch_runner.h"

#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "net/filial/branch_config.h"
#include "net/filial/cloud_copies.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "store/clock.h"
#include "store/store_interface.h"

namespace varokan::filial {

// What one worker hands the window thread: its progress, and its one result.
struct BranchRunner::Slot {
    // Guards both fields: the worker writes them while the window thread polls.
    std::mutex m;
    std::optional<Record> result;
    std::optional<std::pair<long long, long long>> progress;

    void put(Record r) {
        std::lock_guard<std::mutex> hold(m);
        result = std::move(r);
    }
    std::optional<Record> take() {
        std::lock_guard<std::mutex> hold(m);
        return result;
    }
};

namespace {

Record failure(const std::string& text) { return Record{{"ok", false}, {"error", text}}; }

// Runs `work` on a thread of its own that never holds up the exit; whatever happens, the
// slot gets a result.
template <class Slot>
void start_worker(const std::shared_ptr<Slot>& slot, std::function<Record()> work) {
    // The closure owns the slot, so the worker can still store its result after the runner is
    // gone.
    auto run = [slot, work] {
        try {
            slot->put(work());
        } catch (const std::exception& e) {
            slot->put(failure(e.what()));
        } catch (...) {
            slot->put(failure("Xəta"));
        }
    };
    // Creating the thread can itself fail; the failure goes into the slot so that the poll still
    // ends.
    try {
        std::thread(run).detach();
    } catch (const std::exception& e) {
        slot->put(failure(e.what()));
    }
}

// Whether the outcome's `applied` (cards changed, cards made) is other than none.
bool applied_any(const Record& out) {
    const Record& a = member(out, "applied");
    if (!a.is_array()) return false;
    // [0, 0] counts as nothing applied, [0, 2] as something.
    for (const Record& n : a)
        if (number_of(n) != 0) return true;
    return false;
}

}  // namespace

// Announces only the first transfer whose ref is not in the previous list, with its number of
// lines. When the previous list is empty or not an array, each incoming transfer counts as new.
std::string arrived_notice(const Record& previous, const Record& outcome) {
    std::set<std::string> seen;
    if (previous.is_array())
        for (const Record& t : previous) seen.insert(field(t, "ref"));
    const Record& in = member(outcome, "incoming");
    if (!in.is_array()) return "";
    for (const Record& t : in) {
        if (seen.count(field(t, "ref"))) continue;
        const Record& name = member(member(outcome, "names"), field(t, "from"));
        const size_t lines = member(t, "lines").is_array() ? member(t, "lines").size() : 0;
        return "🏬  " + (given(name) ? text_of(name) : std::string("Filial")) + "-dən köçürmə gəldi (" +
               std::to_string(lines) + " mal) — qəbul etmək üçün baxın";
    }
    return "";
}

// Names only the first request. A worker's failure record has no items, so it gives no notice.
std::string requests_notice(const Record& reply) {
    const Record& items = member(reply, "items");
    if (!items.is_array() || items.empty()) return "";
    return "🏬  «" + field(items[0], "name") + "» filialı şəbəkəyə qoşulmaq istəyir — təsdiq gözləyir";
}

BranchRunner::BranchRunner(BranchHooks hooks) : h_(std::move(hooks)) {}

BranchRunner::~BranchRunner() { *alive_ = false; }

// The callbacks capture this, and the hook may fire them after the runner is destroyed; the weak
// pointer then finds the flag gone or false, and fn is not called. Polls must therefore be
// scheduled through here.
void BranchRunner::later(int ms, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    h_.after(ms, [alive, fn] {
        if (const auto a = alive.lock(); a && *a) fn();
    });
}

void BranchRunner::tick() {
    try {
        StoreInterface* st = h_.store ? h_.store() : nullptr;
        if (!st) return;
        sync();
        // A backup can outlast the time between two ticks, so a running one is not started again.
        if (!bk_busy_ && backup_due(*st)) backup();
        const Record c = cfg(*st);
        if (linked(c) && is_centre(c)) check_requests(c);
    } catch (const std::exception&) {
        // The tick's steps fail silently; the next tick comes all the same.
    }
}

void BranchRunner::check_requests(const Record& c) {
    StoreInterface* st = h_.store();
    // Read here because the store belongs to the window thread; the worker gets copies of the
    // configuration and the offers.
    const Record offers = meta_json(*st, OFFERS_KEY, Record::object());
    auto slot = std::make_shared<Slot>();
    start_worker(slot, [c, offers] { return requests_pending_net(c, offers); });
    later(SYNC_POLL_MS, [this, slot] { requests_poll(slot); });
}

void BranchRunner::requests_poll(std::shared_ptr<Slot> slot) {
    const std::optional<Record> r = slot->take();
    if (!r) {
        later(SYNC_POLL_MS, [this, slot] { requests_poll(slot); });
        return;
    }
    const std::string text = requests_notice(*r);
    if (!text.empty() && h_.requests_waiting) h_.requests_waiting(text);
}

void BranchRunner::sync(std::function<void(const Record&)> on_done) {
    StoreInterface* st = h_.store ? h_.store() : nullptr;
    // The null record tells on_done that no sync was started, unlike a failure, which carries ok
    // false and an error.
    if (busy_ || !st || !on(*st) || !is_local(*st)) {
        if (on_done) on_done(Record());
        return;
    }
    std::optional<Record> job;
    try {
        job = sync_prepare(*st);
    } catch (const std::exception& e) {
        if (on_done) on_done(failure(e.what()));
        return;
    }
    if (!job) return;
    // Set only after the preparation has succeeded, so that a throw there cannot leave the flag up
    // with no poll to clear it.
    busy_ = true;
    auto slot = std::make_shared<Slot>();
    const Record j = *job;
    start_worker(slot, [j] { return sync_net(j); });
    later(SYNC_POLL_MS, [this, slot, j, on_done] { sync_poll(slot, j, on_done); });
}

void BranchRunner::sync_poll(std::shared_ptr<Slot> slot, Record job, std::function<void(const Record&)> on_done) {
    const std::optional<Record> net = slot->take();
    if (!net) {
        later(SYNC_POLL_MS, [this, slot, job, on_done] { sync_poll(slot, job, on_done); });
        return;
    }
    // Cleared before finishing, so that on_done may start another sync.
    busy_ = false;
    finish_sync(*net, job, on_done);
}

void BranchRunner::finish_sync(const Record& net, const Record& job,
                               const std::function<void(const Record&)>& on_done) {
    const std::string name = h_.user ? h_.user() : "";
    Record out;
    try {
        out = sync_finish(*h_.store(), job, net, name.empty() ? "Filial" : name);
    } catch (const std::exception& e) {
        out = failure(e.what());
    }
    if (member(out, "ok") == true) {
        // Compared before incoming_ is replaced; afterwards each transfer would count as already
        // seen.
        const std::string text = arrived_notice(incoming_, out);
        incoming_ = member(out, "incoming").is_array() ? member(out, "incoming") : Record::array();
        transfers_ = member(out, "transfers").is_array() ? member(out, "transfers") : Record::array();
        if (!text.empty() && !name.empty() && h_.transfers_arrived) h_.transfers_arrived(text, out);
        if (applied_any(out) && h_.catalogue_applied) {
            try {
                h_.catalogue_applied();
            } catch (const std::exception&) {
                // A tile grid that cannot redraw now shows the change at its next drawing.
            }
        }
    }
    if (on_done) on_done(out);
}

void BranchRunner::backup(std::function<void(long long, long long)> on_progress,
                          std::function<void(bool, const std::string&)> on_done) {
    StoreInterface* st = h_.store ? h_.store() : nullptr;
    std::pair<Record, std::string> prepared;
    try {
        if (!st) throw std::runtime_error("Baza açıq deyil");
        prepared = backup_prepare(*st);
    } catch (const std::exception& e) {
        if (on_done) on_done(false, e.what());
        return;
    }
    bk_busy_ = true;
    auto slot = std::make_shared<Slot>();
    const auto [c, tmp] = prepared;
    // The worker holds the slot itself while the work runs, so lock() succeeds then; the weak
    // pointer keeps the progress callback from prolonging the slot's life.
    std::weak_ptr<Slot> weak = slot;
    start_worker(slot, [c, tmp, weak] {
        const auto sent = backup_send(c, tmp, [weak](long long done, long long total) {
            if (const auto s = weak.lock()) {
                std::lock_guard<std::mutex> hold(s->m);
                s->progress = {done, total};
            }
        });
        return Record{{"ok", true}, {"res", Record::array({sent.first, sent.second})}};
    });
    later(BACKUP_POLL_MS, [this, slot, on_progress, on_done] { backup_poll(slot, on_progress, on_done); });
}

void BranchRunner::backup_poll(std::shared_ptr<Slot> slot, std::function<void(long long, long long)> on_progress,
                               std::function<void(bool, const std::string&)> on_done) {
    std::optional<std::pair<long long, long long>> p;
    {
        // The lock must be released before take(), which locks the same non-recursive mutex and
        // would otherwise deadlock.
        std::lock_guard<std::mutex> hold(slot->m);
        p = slot->progress;
    }
    // Passed on before the result is looked at, so the last figures reach the caller too;
    // unchanged figures are repeated at each poll.
    if (on_progress && p) on_progress(p->first, p->second);
    const std::optional<Record> r = slot->take();
    if (!r) {
        later(BACKUP_POLL_MS, [this, slot, on_progress, on_done] { backup_poll(slot, on_progress, on_done); });
        return;
    }
    bk_busy_ = false;
    const bool ok = member(*r, "ok") == true;
    if (ok) {
        // A failure to note the time leaves the outcome as it is, since ok was settled by the
        // worker's result.
        try {
            h_.store()->set_meta(LAST_BACKUP_KEY, iso_seconds(now()));
        } catch (const std::exception&) {
        }
    }
    if (on_done) on_done(ok, ok ? "" : field(*r, "error"));
}

// Brings both lists in line at once, without waiting for a sync: the transfer leaves incoming_,
// and its entry in transfers_ takes the new status. A ref found in neither list is no error.
void BranchRunner::settle_transfer(const std::string& ref, const std::string& status) {
    Record left = Record::array();
    for (const Record& t : incoming_)
        if (field(t, "ref") != ref) left.push_back(t);
    incoming_ = std::move(left);
    for (Record& t : transfers_)
        if (field(t, "ref") == ref) t["status"] = status;
}

}  // namespace varokan::filial
