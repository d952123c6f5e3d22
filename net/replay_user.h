// Who an operation queued on a till while the server was away runs as when the till sends
// it later: the user who made it, not whoever is logged in at the moment of sending. The till
// names that user with the row; the server believes the name only for a user who has logged
// in through this server on that same paired computer (the only users the till could have
// let in offline) and who is still active, and then checks that user's rights and records
// that user as the actor.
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

}  // namespace varokan::net
