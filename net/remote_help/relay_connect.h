// Connections to the remote-help relay: TCP with a connect time limit, Nagle off and
// keep-alive on, then TLS that checks the relay's certificate chain against the system's
// roots and its name against the relay's server name (sent as SNI) for every endpoint.
// Unlike a bare blocking stream, every connection keeps read and write limits afterwards,
// so a half-open link or a vanished viewer ends instead of holding a thread for ever.
//
// Threads: any; each call makes a connection of its own.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "channel.h"

namespace varokan::remote_help {

struct RelayConfig {
    // Tried in order.
    std::vector<std::pair<std::string, int>> endpoints;
    // The name the certificate must carry, whichever endpoint is used.
    std::string server_name;
    int connect_limit_ms = 12000;
    // 0: none. The control link uses 75 s (a ping every 30 s is answered), sessions longer.
    int read_limit_ms = 0;
    int write_limit_ms = 30000;
};

// A channel over the first endpoint that connects; ConnectionError("Server əlçatan deyil
// (" + last failure + ")") when none does.
std::unique_ptr<Chan> relay_connect(const RelayConfig& config);

}  // namespace varokan::remote_help
