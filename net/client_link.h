// A LAN client's link to its shop server: every request of the client store goes through
// one exchange here. It speaks HTTPS to the server whose certificate was pinned when this
// computer paired with the join code, carries the computer's device token and the session
// of the user who logged in through the server, gives every call a time limit, tries a
// refused connection once more, counts failures and switches the client between online
// and offline work.
//
// Threads: any thread: the window thread, the heartbeat and the product sync worker share one
// link, whose state is guarded by a mutex. A call waits on the calling thread up to its time
// limit (`LinkTarget::timeout_s`, 15 s by default; the heartbeat's report `LinkTimes::quick_s`,
// the ping `LinkTimes::ping_s`).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/network_config.h"
#include "store/record.h"

namespace varokan::net {

// What a client keeps of its pairing with one server: the device token the server issued
// and the fingerprint of the server's certificate seen when it issued it.
struct Pairing {
    std::string device_token;
    std::string fingerprint;
};

// Where pairings are kept between runs, by server ("host:port").
class PairingBook {
  public:
    virtual ~PairingBook() = default;
    virtual std::optional<Pairing> find(const std::string& server) const = 0;
    virtual void keep(const std::string& server, const Pairing& pairing) = 0;
};

// Pairings held for this run only.
class MemoryPairingBook : public PairingBook {
  public:
    std::optional<Pairing> find(const std::string& server) const override;
    void keep(const std::string& server, const Pairing& pairing) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Pairing> pairings_;
};

struct LinkTarget {
    std::string mode;  // this computer's edition
    std::string host;
    int port = DEFAULT_PORT;
    std::string join_code;  // used once, to pair
    double timeout_s = 15;  // an ordinary request's time limit
};

// The time limits and pauses of the link; tests shorten them.
struct LinkTimes {
    double quick_s = 5;           // a heartbeat's report
    double ping_s = 6;            // the server check
    double refused_pause_s = 0.6; // before the second attempt of a refused connection
};

// A stable identifier of this computer, the same on every start.
std::string machine_id();

class ServerLink {
  public:
    ServerLink(LinkTarget target, std::shared_ptr<PairingBook> book, LinkTimes times = {});
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // One exchange: sends `payload` with the device token, the session, the acting user,
    // the computer's identifier and "dv" 1, and gives the reply record. Pairs first when
    // this computer has no pairing with the server. `quick` marks the heartbeat's report
    // (sent also while offline, 5 s, one failure in a row tolerated); a non-zero
    // `timeout_s` replaces the limit. Raises ServerUnavailable, ServerOutdated, or the
    // server's error under its kind (ValidationError, PermissionError, std::runtime_error).
    Record call(const Record& payload, bool quick = false, double timeout_s = 0);

    // The server check: GET /ping within 6 s. Brings an offline link back online.
    // Raises ServerUnavailable.
    Record ping();

    // Logs `username` in through the server: the user record, or null for a wrong name
    // or password. Later requests carry the session; the acting user is the login's.
    Record login(const Record& username, const Record& password);
    // Ends the session on the server (when there is one) and here.
    void logout();
    // A user let in by this computer while the server is away: the acting user without a
    // session (queued work names that user; the server checks it when it arrives, inside a
    // session of this computer).
    void act_offline(const std::string& username, const std::string& full_name);
    // Whether the link holds a session of the server's login.
    bool has_session() const;
    // The acting user as the login gave it: username and full name, empty when nobody is
    // logged in.
    std::pair<std::string, std::string> actor() const;

    // The offline switch: `on` true for offline. A change is logged once; the way back
    // online starts the catching-up work on a background thread.
    void set_offline(bool on, const std::string& why = "");
    bool offline() const;
    std::optional<std::chrono::system_clock::time_point> offline_since() const;
    // Quick requests that failed in a row while online.
    int fails() const;

    LinkTarget target() const;
    // The fingerprint pinned for the server of the current address, "" when not paired.
    std::string pinned_fingerprint() const;
    // Moves the link to `host`:`port` when the server there proves, in the TLS handshake of
    // a ping, that it holds the certificate pinned at pairing: nothing else is sent to it
    // before, neither the join code nor a token, a session or data. The pairing is then
    // kept under the new address too. False, with nothing changed, when it does not prove it.
    bool move_to(const std::string& host, int port);
    std::string server_key() const;  // "host:port"
    std::string server_version() const;
    std::string pkey() const;

    // Called after every reply of a request that is not a product request, with the
    // server's product version and key.
    void on_product_version(std::function<void(int64_t, const std::string&)> listener);
    // The catching-up work after the link returns (runs on its own thread).
    void on_back_online(std::function<void()> work);
    // Called with the server's computer name when a ping names it.
    void on_server_name(std::function<void(const std::string&)> remember);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace varokan::net
