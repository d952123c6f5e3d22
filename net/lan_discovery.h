// Finding the shop's server on the LAN: a client broadcasts "VRDISC1 <mode> <nonce>" to the
// discovery port (the LAN port plus one) and the server answers with who it is. The reply
// carries the fingerprint of the server's TLS certificate, which a paired client has pinned,
// and nothing made from the join code: a reply gives no way to try join codes offline.
//
// Threads: the responder is started and stopped on the window thread and answers on its own
// thread; a search (`discover`, `discover_server`) may run on any thread and waits there up to
// its `timeout_s` (1.6 s by default).
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/record.h"

namespace varokan::net {

// Answers discovery requests on a UDP port, on a thread of its own.
class DiscoveryResponder {
  public:
    // `reply` gives the reply record for a request of `mode` (app, mode, port, name, host,
    // fingerprint), or null when the server is of another mode; called on the responder's
    // thread, so it must touch no store.
    using Reply = std::function<Record(const std::string& mode)>;

    explicit DiscoveryResponder(Reply reply);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    // Binds the port and starts answering; false, with nothing started, when the port
    // cannot be bound.
    bool start(const std::string& bind_address, int port);
    void stop();
    bool running() const { return fd_ >= 0; }

  private:
    void serve();
    Reply reply_;
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The words of a discovery request ("VRDISC1", mode, nonce), or nothing for any other
// datagram.
std::optional<std::vector<std::string>> discovery_words(const std::string& datagram);

// This computer's IPv4 addresses, loopback aside, in ascending text order; may be empty.
std::vector<std::string> local_ips();

// The addresses a search is broadcast to: 255.255.255.255, then the /24 broadcast address
// of each IPv4 address of this computer (loopback aside), without repeats.
std::vector<std::string> broadcast_addrs();

// Searches for the server of `mode` whose certificate has `fingerprint`, sending the request
// to `targets` (broadcast_addrs() when empty) at the discovery port of `port`, for at most
// `timeout_s` seconds. The address a matching reply came from, or nothing.
std::optional<std::string> discover(const std::string& mode, int port, const std::string& fingerprint,
                                    double timeout_s = 1.6, std::vector<std::string> targets = {});

// A server a search found: the address its reply came from and the LAN port it names.
struct FoundServer {
    std::string address;
    int port = 0;
};

// The same search, giving the LAN port the server's reply names as well (`port` when it
// names none): a server started on another port is found too when it answers at a
// discovery port searched. The request goes to the discovery port of `port` and to each of
// `more_ports` (the shop's own discovery port, which stays when the LAN port changes).
std::optional<FoundServer> discover_server(const std::string& mode, int port,
                                           const std::string& fingerprint, double timeout_s = 1.6,
                                           std::vector<std::string> targets = {},
                                           const std::vector<int>& more_ports = {});

// The shop's discovery port of a network file: its "discovery_port" when that is a whole
// number from 1 to 65535, else the discovery port of the default LAN port. The server
// answers there too, so a till finds it after its LAN port was changed.
int shop_discovery_port(const Record& network_file);

}  // namespace varokan::net
