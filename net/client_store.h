// What a LAN client store has beside the store operations: the server it works with, its
// offline state and the till name it reports. A client store implements the store
// interface and this; a store without it is this computer's own database.
//
// Threads: a client store answers `ClientLink` on any thread (its state guards itself);
// `open_remote_store` runs on the thread that will own the store (the window thread) and waits
// for the server up to the target's `timeout_s`.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "net/network_config.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// A client that cannot reach its server, or whose server runs another edition. The text
// names the server and the cause and is shown to the user.
class ServerUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server answered that it was too busy to take the request up in its time limit; the
// request was withdrawn there before it ran, so nothing of it was done and it may be sent
// again. For the client it is as if the server could not be reached this time.
class ServerBusy : public ServerUnavailable {
  public:
    using ServerUnavailable::ServerUnavailable;
};

// A client whose server runs an older program that does not know an operation's newer
// arguments. The text names both versions and asks for the server to be updated.
class ServerOutdated : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ClientLink {
  public:
    virtual ~ClientLink() = default;
    virtual std::string host() const = 0;
    virtual int port() const = 0;
    virtual std::string token() const = 0;
    // True while the store works from its offline copy.
    virtual bool offline() const = 0;
    virtual std::optional<std::chrono::system_clock::time_point> offline_since() const = 0;
    // The till name sent to the server ("Kassa" until set).
    virtual std::string terminal() const = 0;
    virtual void set_terminal(const std::string& name) = 0;
    // The display name of the signed-in user, sent with the heartbeat.
    virtual void set_user_name(const std::string& name) = 0;
    // Offline sales waiting to be sent, and how many of them the server refused.
    virtual std::pair<int64_t, int64_t> pending_counts() const = 0;
};

// The client link of `store`, or null for a store of this computer's own database.
const ClientLink* client_link(const StoreInterface* store);
ClientLink* client_link(StoreInterface* store);

// Where a client store connects.
struct RemoteTarget {
    std::string mode;
    std::string host;
    int port = DEFAULT_PORT;
    std::string token;
    int timeout_s = 15;
    bool allow_offline = false;
    // Where a server that stopped answering is looked for: the LAN's broadcast addresses
    // when empty.
    std::vector<std::string> discovery_targets = {};
};

// Opens the LAN client store of `target` (net/remote_store.h), with this computer's
// pairings kept in its network file. Raises ServerUnavailable.
std::unique_ptr<StoreInterface> open_remote_store(const RemoteTarget& target);

}  // namespace varokan::net
