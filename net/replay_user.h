// Who an operation queued on a till while the server was away runs as when the till sends
// it later: the user who made it, not whoever is logged in at the moment of sending. The till
// names that user with the row ("by"); the server believes the name only
//  - inside a live session of that same paired computer (lan_server.cpp refuses a row
//    without one before anything runs), and
//  - for the writes a till queues offline (QUEUED_AS_USER and OFFLINE_QUEUE in lan_link.h),
//    never for any other operation, and
//  - when the user is the session's own, or an active user whose offline login this
//    computer holds: one who logged in through this server on this computer, and whose
//    password, role and rights are still those of that login (a till keeps a verifier of
//    the password each online login used, and takes a new one when the password is changed
//    from it). After a change elsewhere the user's rows are refused, kept on the till and
//    shown with the reason, until the user logs in on that computer again;
//  - and, for an administrator's rows, only in an administrator's session: a cashier's
//    session never acts with an administrator's rights. Those rows wait, kept and shown,
//    for an administrator's login on that computer.
// The row then runs with that user's rights as the store holds them now, and records that
// user as the actor. A return the till allowed on a return code carries that code: the
// server checks it for that user just before the return, and the grant lasts for that one
// request, so neither a restart of the server between two rows nor a later return uses it.
//
// Threads: `login_stamp`, `replay_user` and `ReplayedReturnCode` read the store: window thread
// only; `DeviceUsers` on any thread, guarded by a mutex.
#pragma once

#include <mutex>
#include <string>

#include "net/lan_access.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// What a login of `username` rests on in `store` as it stands now (DataStore::login_stamp);
// empty for a user who is not there or not active. Window thread.
std::string login_stamp(StoreInterface& store, const std::string& username);

// The users who logged in through this server, per paired computer (by the digest of its
// device token), each with the stamp of their last login there, kept in a file of the data
// folder readable by its owner alone. A file of before, which kept the names only, gives
// them without a stamp.
class DeviceUsers {
  public:
    explicit DeviceUsers(std::string path);
    // Notes a login and its stamp; the file is written only when that is new for that computer.
    void logged_in(const std::string& device, const std::string& username, const std::string& stamp);
    // The user's password was changed from that computer, whose kept login of the user then
    // follows the new one: so does the stamp, when the user is known there.
    void password_changed(const std::string& device, const std::string& username,
                          const std::string& stamp);
    bool knows(const std::string& device, const std::string& username) const;
    // The stamp of the user's last login on that computer; empty when none is known.
    std::string stamp(const std::string& device, const std::string& username) const;

  private:
    void save() const;
    std::string path_;
    mutable std::mutex mutex_;
    Record users_;  // device digest -> {username: stamp}
};

// The user a request for `operation` runs as: `session`'s own, unless the request carries a
// queued row's user (`by`); then, by the rules above, that user with their rights as
// `store` holds them now (read on the window thread). Raises PermissionError otherwise.
SessionUser replay_user(StoreInterface& store, const DeviceUsers& known, const SessionUser& session,
                        const std::string& operation, const Record& by);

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
