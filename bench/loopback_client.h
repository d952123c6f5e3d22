// A raw HTTPS connection of the LAN benchmarks to a server on the loopback, pinned to its
// certificate and kept alive as the tills keep theirs.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "net/lan_tls.h"

namespace varokan::bench {

// A connection to `port` on the loopback that trusts only the certificate of `fingerprint`,
// kept alive, without Nagle's delay, waiting up to a minute for an answer.
inline std::unique_ptr<httplib::SSLClient> pinned_loopback_client(int port,
                                                                  const std::string& fingerprint) {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    net::pin_server_certificate(*c, fingerprint);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_read_timeout(60);
    return c;
}

}  // namespace varokan::bench
