// The shop server's LAN service: HTTPS with the server's own certificate, answering the
// ping, pairing with the join code, users' log-ins, heartbeats and every store request of
// the shop's other computers. Request threads never touch the store: its work goes to the
// window thread through the main-thread invoker.
//
// Threads: made, started and stopped on the window thread; `set_join_code` and the reads
// (`clients`, `terminals`, `port` ...) on any thread, under the server's mutexes. Its request
// threads never touch the store.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "net/lan_access.h"
#include "net/lan_wire.h"
#include "net/network_config.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

class MainThreadInvoker;

struct LanServerOptions {
    std::string bind_address = "0.0.0.0";
    int port = DEFAULT_PORT;  // 0: any free port (see LanServer::port)
    std::string join_code;
    // The folder of the server's TLS identity and its paired computers.
    std::string data_folder;
    size_t max_body_bytes = 32u << 20;
    size_t max_body_depth = MAX_BODY_DEPTH;
    PairingLimits pairing;
    // The UDP port of the discovery answers: 0 for the LAN port plus one, -1 for none.
    int discovery_port = 0;
    // The shop's own discovery port, answered as well when discovery is on and it differs:
    // it stays when the LAN port is changed, so tills that knew the old port find the
    // server. -1 for none; a port another program holds is left to it.
    int shop_discovery_port = -1;
    // The program version the ping names; empty: this program's own.
    std::string version;
    double ping_wait_s = 2;
    double call_wait_s = 60;
};

class LanServer {
  public:
    // Made on the window thread: it reads the shop name and the product version once.
    // Makes the TLS identity in the data folder when there is none yet.
    LanServer(StoreInterface& store, MainThreadInvoker& invoker, LanServerOptions options);
    ~LanServer();
    LanServer(const LanServer&) = delete;
    LanServer& operator=(const LanServer&) = delete;

    // Opens the service and serves on threads of its own, and answers discovery requests
    // when the discovery port is free. Raises std::runtime_error when the LAN port cannot be
    // bound; nothing is started then.
    void start();
    // Ends the service and waits for its serving thread; does nothing when not started.
    void stop();

    // The shop's new join code: pairings from now on need it; computers paired before stay.
    // Each pairing reads the stored code (`meta` "net_token") afresh and takes it when it is
    // set, so a code renewed from a LAN client holds here at once; this one is the fallback.
    void set_join_code(const std::string& code);

    int port() const;
    // True while discovery requests are answered (the discovery port could be bound).
    bool discovery_running() const;
    // True while they are answered at the shop's discovery port too.
    bool shop_discovery_running() const;
    // The certificate's fingerprint, which a client pins when it pairs.
    const std::string& fingerprint() const;
    const std::string& epoch() const;
    // The latest request time of each client address.
    std::map<std::string, std::string> clients() const;
    // The heartbeat records by terminal key.
    std::map<std::string, Record> terminals() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace varokan::net
