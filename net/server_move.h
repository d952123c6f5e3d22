// A LAN client's server found at another address or port: the network file's entries of
// the old address rewritten in one step, and the text of a move in the network log.
//
// Threads: any thread (a search for a moved server calls it on the heartbeat's thread); its
// rewrite of the network file takes no lock against the file's other writers
// (network_config.h).
#pragma once

#include <string>

namespace varokan::net {

struct ServerAddress {
    std::string host;
    int port = 0;
    bool operator==(const ServerAddress& o) const { return host == o.host && port == o.port; }
};

// Replaces `from` by `to` in this computer's network file: the single server's host and
// port, every shop entry of `stores` at that host and port, and `last_store` when it names
// that host. True when something was replaced and the file saved (replaced whole, in one
// step); false when nothing matched, the file cannot be read as settings (a damaged file is
// left as it is) or cannot be written.
bool config_replace_host(const ServerAddress& from, const ServerAddress& to);

// "host", or "host:port" when the port is not `port_shown_plain`.
std::string address_text(const ServerAddress& a, int port_shown_plain);

// The network log's line of a move: "Server yeni ünvanda tapıldı: old → new", then
// " (why)" when `why` is not empty. The ports are shown when they differ.
std::string moved_server_line(const ServerAddress& from, const ServerAddress& to,
                              const std::string& why);

}  // namespace varokan::net
