// Logging in on a LAN till while its server is away. At each login the server accepted, the
// till keeps a verifier of that password (a salted PBKDF2-HMAC-SHA256 hash, never the
// password) with the user record the server returned, in the server's offline box under
// "auth:" and the lower-cased login name. Offline a login is checked against it and
// answered with that record, so the user's role and flags are those of the last online
// login here. What the server says later wins at the till's next contact: the kept password
// refused at a login, or a user the server no longer lists as active, removes the verifier
// (a mistyped password refused leaves it), a password changed from this till replaces it.
// Wrong passwords offline are counted and locked on the till with the server's limits.
//
// Threads: the thread of the store call being served (the window thread, for a till); the box
// guards itself.
#pragma once

#include <string>

#include "net/offline_box.h"
#include "store/code_lock.h"
#include "store/digest.h"
#include "store/record.h"

namespace varokan::net {

inline constexpr int OFFLINE_LOGIN_ITERATIONS = 120000;
inline constexpr int OFFLINE_LOGIN_LOCK_MINUTES = 5;
inline constexpr int OFFLINE_LOGIN_LOCK_MAX_MINUTES = 30;

// The box key of a login name's verifier.
std::string login_key(const std::string& username);
// The kept form of a verifier: {"salt", "hash"} in lower-case hex, and beside them the
// "algorithm" and "rounds" it was made with.
Record verifier_record(const SecretHash& hash);
// The verifier of `password`: OFFLINE_LOGIN_ITERATIONS rounds, a new 16-byte salt.
Record login_verifier(const std::string& password);
// Does `password` match the verifier? Compared in constant time; a damaged entry never does.
// A verifier kept without its algorithm and rounds is PBKDF2-HMAC-SHA256 of `old_rounds`.
bool verifier_matches(const Record& verifier, const std::string& password,
                      int old_rounds = OFFLINE_LOGIN_ITERATIONS);

// The user record kept for that login name at its last online login here; null when none.
Record kept_user(OfflineBox& box, const std::string& username);
void forget_login(OfflineBox& box, const std::string& username);
// May the user named (by its kept record) do what only administrators may?
bool kept_admin(OfflineBox& box, const std::string& username);

// The till's own count of wrong tries while the server is away, kept in its offline box;
// a lock's audit line is queued for the server.
class BoxLockBook : public LockBook {
  public:
    explicit BoxLockBook(OfflineBox& box) : box_(box) {}
    std::string text(const std::string& key) override;
    void set(const std::string& key, const std::string& value) override;
    void audit(const std::string& action, const std::string& details) override;

  private:
    OfflineBox& box_;
};

}  // namespace varokan::net
