// The servers of a network till, as this computer's network file keeps them: the servers
// it opened before (tried when the configured one does not answer at start-up), the shop
// list, the other shops of the network and this computer's till name. None of it needs a
// window; the connections go through `ServerLinks`, which an edition or a test replaces.
//
// Window thread only (the network file is read and written where it is asked for).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/lifecycle/peer_connector.h"
#include "net/client_store.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

// How a till reaches a server: the client stores it opens and the connection test.
class ServerLinks {
  public:
    virtual ~ServerLinks() = default;
    // Opens this edition's client store (the retail edition's is the plain LAN client
    // store; the restaurant edition opens its terminal store). Raises when it cannot.
    virtual std::unique_ptr<StoreInterface> _remote_open(const net::RemoteTarget& target);
    // The plain LAN client store, whatever the edition: the shop chooser and other shops.
    virtual std::unique_ptr<StoreInterface> _plain_remote_open(const net::RemoteTarget& target);
    // The connection test of the shop chooser's add dialog: (ok, message), never raises.
    virtual std::pair<bool, std::string> _test_connection(const std::string& host, int port,
                                                          const std::string& token);
};

class KnownServers {
  public:
    static constexpr int MAX_STORES = 5;
    static constexpr int MAX_KNOWN_SERVERS = 5;

    // Null links: the real network.
    explicit KnownServers(std::unique_ptr<ServerLinks> links = nullptr);
    ServerLinks& links() const { return *links_; }
    // Puts other links in place (an edition's client store, a test's fake).
    void set_links(std::unique_ptr<ServerLinks> links);

    // The servers this till opened before, newest first, except the one that just failed;
    // the first that opens becomes the configured server (written into `cfg` and the file).
    std::unique_ptr<StoreInterface> _try_known_servers(const std::string& mode, Record& cfg);
    // Puts the server of `store`, just opened online, at the head of the known servers (at
    // most MAX_KNOWN_SERVERS), read from and written to the file afresh. Never fails.
    static void _remember_server(const Record& cfg, const StoreInterface& store);
    // The shops of the network file's list that have an address, the configured server
    // first when the list lacks it (named by store_name, else "Əsas kassa").
    static Records _client_stores(const Record& cfg);
    // This shop's display name and the other shops of a network till, for the store open
    // now (null: none).
    static std::pair<std::string, Records> _store_peers(StoreInterface* store);
    // A new connection to another shop's server for the edition `mode`; raises
    // std::invalid_argument with the message for the user when it cannot be opened.
    std::unique_ptr<StoreInterface> _peer_connect(const std::string& mode, const Record& entry);
    // The same connection made later, on any thread: the function holds the links and the
    // address, so it outlives the window that made it.
    PeerConnector _peer_connector(const std::string& mode, const Record& entry) const;
    // This computer's till name: the one the store assigns to the signed-in `user` (null:
    // nobody), else the network file's, else by the computer's role.
    static std::string _terminal_name(StoreInterface* store, const Record& user);

  private:
    std::shared_ptr<ServerLinks> links_;
};

}  // namespace varokan::app
