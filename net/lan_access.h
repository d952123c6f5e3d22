// Who may use the LAN server: computers paired once with the shop's join code (each then
// holds a long random device token), and users logged in on a paired computer (each with a
// session token). Wrong join codes are counted per address and lock that address out for a
// while. Tokens are kept only as digests; nothing here logs or returns a secret it was given.
//
// Threads: any thread: the request threads share these objects, each guarded by its own mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "store/dispatch.h"
#include "store/record.h"

namespace varokan::net {

struct PairingLimits {
    int max_wrong = 5;                      // wrong codes from one address before the lockout
    std::chrono::seconds lockout{300};      // how long the address is then refused
};

// Checks join codes sent for pairing, counting wrong ones per address.
class JoinCodeGuard {
  public:
    explicit JoinCodeGuard(PairingLimits limits = {});
    // Raises PermissionError "Birləşmə kodu səhvdir" for a wrong code, and the lockout text
    // while the address is locked out (the right code is refused then too).
    void check(const std::string& address, const std::string& code, const std::string& join_code);

  private:
    struct Tries {
        int wrong = 0;
        std::chrono::steady_clock::time_point locked_until{};
    };
    PairingLimits limits_;
    std::mutex mutex_;
    std::map<std::string, Tries> tries_;
};

// The computers paired with this server, kept in a file of the data folder (owner-only)
// as digests of their tokens, so that a paired computer stays paired across restarts.
class DeviceRegistry {
  public:
    explicit DeviceRegistry(std::string path);
    // A new device token for the computer `machine` at `address`.
    std::string pair(const std::string& machine, const std::string& address);
    bool known(const std::string& token) const;

  private:
    void save() const;
    std::string path_;
    mutable std::mutex mutex_;
    Record devices_;  // digest -> {machine, ip, paired_at}
};

// The user a session stands for, as the server's own login found them.
struct SessionUser {
    Caller caller;
    std::string full_name;
    // The digest of the device token of the computer the request came from.
    std::string device;
    // What the user's login rested on when the session opened (DataStore::login_stamp): a
    // session whose user has another one now (a new password, role or rights, switched off)
    // has ended.
    std::string stamp;
};

// Sessions of logged-in users, each bound to the device token it was opened with. With a
// file they are kept there (owner-only, digests of the tokens only), so that a till's
// cashier stays logged in when the server's program starts again; the oldest sessions go
// once there are more than MAX_KEPT, and so do kept sessions without a login stamp.
class SessionTable {
  public:
    static constexpr size_t MAX_KEPT = 1000;
    // Without a path the sessions last for this run only.
    explicit SessionTable(std::string path = "");
    std::string open(const SessionUser& user, const std::string& device_token);
    // The session's user; nothing for an unknown token or one opened on another device.
    std::optional<SessionUser> find(const std::string& token, const std::string& device_token) const;
    void close(const std::string& token);
    // The session's user changed their own password in it: it goes on under the new stamp.
    void restamp(const std::string& token, const std::string& stamp);

  private:
    struct Entry {
        SessionUser user;
        std::string device;  // digest of the device token
        uint64_t opened = 0;  // order of opening
    };
    void load();
    void save() const;
    void drop_oldest();
    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> sessions_;  // digest of the session token -> entry
    uint64_t opened_ = 0;
};

// A new random token: 32 bytes from the system's random source as hexadecimal.
std::string new_token();
// Compares two texts in time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b);

}  // namespace varokan::net
