// The listening side of the fake relays: a TCP socket on 127.0.0.1 at a free port and a TLS
// server context with the test authority's server certificate.
#pragma once

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include "tests/net/test_web_servers.h"

namespace varokan::remote_help::testing {

struct RelayTestListener {
    SSL_CTX* ctx = nullptr;
    int fd = -1;
    int port = 0;
};

inline RelayTestListener relay_test_listener() {
    RelayTestListener l;
    const auto& ca = varokan::testing::test_ca();
    l.ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(l.ctx, ca.server_cert.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(l.ctx, ca.server_key.c_str(), SSL_FILETYPE_PEM);
    l.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(l.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(l.fd, 16);
    socklen_t len = sizeof a;
    getsockname(l.fd, reinterpret_cast<sockaddr*>(&a), &len);
    l.port = ntohs(a.sin_port);
    return l;
}

}  // namespace varokan::remote_help::testing
