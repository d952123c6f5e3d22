// What a terminal keeps of its staff's PIN logins, to let them in while the server cannot
// be reached. At each login the server accepted here, the terminal keeps, under the box key
// "rs_staff_auth", one entry per staff member: a verifier of that PIN made here (a salted
// PBKDF2-HMAC-SHA256 hash with a salt of this terminal's own; never the PIN, never the
// server's PIN hashes, which do not leave the server) and the staff record the server gave,
// with its session. An offline login is checked against the verifiers and answered with that
// record, so the bill writes queued under it are replayed under the member's own session,
// which the server checks then. The server's word wins at the next contact: a member the
// server no longer lists as active is forgotten.
//
// Wrong PINs while offline are counted on the terminal (in its box): the fifth in a row locks
// the offline PIN login for ten minutes; a right PIN starts the count again.
//
// Thread-safe: the window thread checks PINs; background threads keep and refresh entries.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "net/offline_box.h"
#include "store/record.h"

namespace varokan::net {

inline constexpr const char* RS_STAFF_AUTH_KEY = "rs_staff_auth";
inline constexpr int RS_OFFLINE_PIN_TRIES = 5;

class StaffPins {
  public:
    explicit StaffPins(OfflineBox& box) : box_(box) {}

    // The kept staff record whose verifier `pin` (trimmed) matches; null for none or an
    // empty PIN. Refuses with a ValidationError while the offline PIN login is locked, and
    // at the wrong PIN that locks it.
    Record check(const std::string& pin);
    // Keeps a verifier of `pin` with the staff record the server's login gave. Returns the
    // record the member's entry held before when its session was another one that the
    // front office has already let go (for the caller to end now), else null: a session
    // still in use ends with its own logout.
    Record keep(const std::string& pin, const Record& staff);
    // The front office is done with this staff record's session: true when it is the one
    // kept for its member, which then stays for the offline logins until a newer login
    // replaces it; false when it is not kept (the caller ends it).
    bool release(const Record& staff);
    // Brings the entries in line with the server's active staff (records with `id`, `name`,
    // `role`): members not listed are forgotten, and so are the entries whose session is
    // one of `ended` (tokens the server says no longer act: a new PIN, a deactivation); the
    // others take their member's current name and role.
    void follow(const Records& active, const std::set<std::string>& ended = {});
    // The sessions the entries hold (their staff records).
    Records sessions();
    // The kept entries as stored (a list; empty when none).
    Records entries();

  private:
    // Marks the entry of this session released or in use again; false when none holds it.
    bool mark_released(const Record& staff, bool released);
    // An offline login hands the kept session out again: it is in use once more.
    void taken_again(const Record& staff);
    OfflineBox& box_;
    std::mutex mutex_;  // one read-modify-write of the entries at a time
};

}  // namespace varokan::net
