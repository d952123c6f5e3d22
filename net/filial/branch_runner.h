// The branch network's periodic work, run from the window's branch tick: a sync, the nightly
// cloud copy when it is due, and at the centre the check for stores waiting to join. The
// database stages run on the window thread; every relay exchange runs on a worker thread
// that is given a configuration or a job (never the store), and the window thread picks its
// result up with a timer. A worker always leaves a result, also when it fails, so no poll
// waits forever.
//
// What the runner needs of the window comes in `BranchHooks`: its store, a one-shot timer,
// the signed-in user's name, and what to show (a notice of arrived transfers or waiting
// requests). The runner shows nothing itself.
//
// Threads: the window thread, but for the workers it starts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::filial {

inline constexpr int SYNC_POLL_MS = 500;
inline constexpr int BACKUP_POLL_MS = 400;

struct BranchHooks {
    std::function<StoreInterface*()> store;
    // Runs `fn` on the window thread `ms` milliseconds later (not when the window is gone).
    std::function<void(int ms, std::function<void()> fn)> after;
    // The signed-in user's full name; empty when nobody is signed in.
    std::function<std::string()> user;
    // New incoming transfers of a finished sync: the notice text and the outcome.
    std::function<void(const std::string& text, const Record& outcome)> transfers_arrived;
    // Stores waiting to join the centre: the notice text.
    std::function<void(const std::string& text)> requests_waiting;
    // A finished sync changed or made goods cards here (the sale screen's tiles redraw).
    std::function<void()> catalogue_applied;
};

class BranchRunner {
  public:
    explicit BranchRunner(BranchHooks hooks);
    ~BranchRunner();
    BranchRunner(const BranchRunner&) = delete;
    BranchRunner& operator=(const BranchRunner&) = delete;

    // One tick: a sync, the due nightly copy, the join-request check at the centre. An error
    // of these steps ends the tick silently.
    void tick();
    // Starts a sync; `on_done` gets null when none was started, an error reply when stage 1
    // failed, else the outcome of stage 3.
    void sync(std::function<void(const Record&)> on_done = nullptr);
    // Starts a cloud copy; `on_progress` (parts sent, total) and `on_done` (ok, error text)
    // are called on the window thread.
    void backup(std::function<void(long long, long long)> on_progress = nullptr,
                std::function<void(bool, const std::string&)> on_done = nullptr);

    bool busy() const { return busy_; }
    bool backup_busy() const { return bk_busy_; }
    const Record& incoming() const { return incoming_; }
    const Record& transfers() const { return transfers_; }
    // After an accept or a reject here: the transfer leaves the incoming list and takes
    // `status` in the recent one, until the next sync replaces both.
    void settle_transfer(const std::string& ref, const std::string& status);

  private:
    struct Slot;
    BranchHooks h_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool busy_ = false, bk_busy_ = false;
    Record incoming_ = Record::array(), transfers_ = Record::array();

    void later(int ms, std::function<void()> fn);
    void check_requests(const Record& c);
    void requests_poll(std::shared_ptr<Slot> slot);
    void backup_poll(std::shared_ptr<Slot> slot, std::function<void(long long, long long)> on_progress,
                     std::function<void(bool, const std::string&)> on_done);
    void sync_poll(std::shared_ptr<Slot> slot, Record job, std::function<void(const Record&)> on_done);
    void finish_sync(const Record& net, const Record& job, const std::function<void(const Record&)>& on_done);
};

// The notice of a finished sync's new incoming transfers, or empty text when none is new.
std::string arrived_notice(const Record& previous_incoming, const Record& outcome);
// The notice of waiting join requests, or empty text when none waits.
std::string requests_notice(const Record& reply);

}  // namespace varokan::filial
