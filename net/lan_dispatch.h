// The server end of the LAN requests: a terminal's heartbeat, the product list and its
// deltas, a permitted store value, and a store operation called by name for the user of
// the request's session. Every reply carries the product list's version and the product
// key (this server run's epoch, ":" and the version).
//
// Threads: made on the window thread; `dispatch` on the window thread only (the server hands it
// there through the main-thread invoker); `hello`, `last_version` and the terminal registry on
// request threads (the registry is guarded by a mutex).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "net/lan_access.h"
#include "net/staff_sessions.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// The server's record of each client computer, made from its heartbeats.
class TerminalRegistry {
  public:
    // Stores the status a "hello" reports. Raises ValidationError, keeping the earlier
    // record, when "info" is not a record or its counts are not whole numbers.
    void hello(const Record& req);
    // A copy of the records by terminal key.
    std::map<std::string, Record> snapshot() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Record> terminals_;
};

class LanDispatcher {
  public:
    // Made on the window thread; `epoch` names this run of the server. The computers of the
    // staff's PIN sessions are kept in `staff_sessions_file` when one is given.
    LanDispatcher(StoreInterface& store, std::string epoch, std::string staff_sessions_file = "");

    const std::string& epoch() const { return epoch_; }
    TerminalRegistry& terminals() { return terminals_; }

    // A request of kind "products", "pdelta", "attr" or an operation call (any other kind)
    // for `user`, on the window thread. The operation runs with `user` as the store's
    // actor, whatever the request says, and is checked against its access kind for that
    // user. Raises the operation's or the refusal's error.
    Record dispatch(const Record& req, const SessionUser& user);

    // The reply of a heartbeat, on a request thread: no store work but reading the product
    // version, which the store keeps readable from any thread.
    Record hello(const Record& req);

    // The product version of the latest reply (readable on any thread).
    int64_t last_version() const { return last_ver_.load(); }

  private:
    Record call(const Record& req, const SessionUser& user);
    Record product_list() const;
    Record stamped(Record reply, int64_t ver) const;

    StoreInterface& store_;
    std::string epoch_;
    TerminalRegistry terminals_;
    StaffSessions staff_;
    // The product version of the last reply, for heartbeats off the window thread.
    std::atomic<int64_t> last_ver_;
};

// A new epoch: 8 random lower-case hexadecimal characters.
std::string new_epoch();

// The kind a request asks for: "call" when it names none.
std::string request_kind(const Record& req);

}  // namespace varokan::net
