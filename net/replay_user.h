// Who an operation queued on a till while the server was away runs as when the till sends
// it later: the user who made it, not whoever is logged in at the moment of sending. The till
// names that user with the row; the server believes the name only for a user who has logged
// in through this server on that same paired computer (the only users the till could have
// let in offline) and who is still active, and then checks that user's rights and records
// that user as the actor. A return the till allowed on a return code carries that code: the
// server checks it for that user just before the return, and the grant lasts for that one
// request, so neither a restart of the server between two rows nor a later return uses it.
#pragma once

#include <mutex>
#include <string>

#include "net/lan_access.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// The users who logged in through this server, per paired computer (by the digest of its
// device token), kept in a file of the data folder readable by its owner alone.
class DeviceUsers {
  public:
    explicit DeviceUsers(std::string path);
    // Notes a login; the file is written only when the user is new for that computer.
    void logged_in(const std::string& device, const std::string& username);
    bool knows(const std::string& device, const std::string& username) const;

  private:
    std::string path_;
    mutable std::mutex mutex_;
    Record users_;  // device digest -> [username, ...]
};

// The user a request runs as: `session`'s own, unless the request carries a queued row's
// user ("by") who is another; then that user when `known` and active in `store` (read on
// the window thread). Raises PermissionError otherwise.
SessionUser replay_user(StoreInterface& store, const DeviceUsers& known, const SessionUser& session,
                        const Record& by);

// While one lives, the return code a replayed row carries ("by"'s "return_code") is granted
// to the acting user of `store` for the row's own operation; made while that user acts.
// Raises PermissionError with the store's refusal when the code is not accepted (wrong,
// locked). The grant is withdrawn when it ends, used or not.
class ReplayedReturnCode {
  public:
    ReplayedReturnCode(StoreInterface& store, const Caller& caller, const Record& by);
    ~ReplayedReturnCode();
    ReplayedReturnCode(const ReplayedReturnCode&) = delete;
    ReplayedReturnCode& operator=(const ReplayedReturnCode&) = delete;

  private:
    StoreInterface& store_;
    std::string username_;  // empty when the row carries no code
};

}  // namespace varokan::net
