// A shop computer's calls to the LAN server as a real HTTPS client makes them, on a thread
// of its own so that the window's event loop keeps running meanwhile: pairing (the join
// code once, the certificate's fingerprint taken from that answer) and calls with a pinned
// certificate.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>

#include "net/lan_tls.h"
#include "store/record.h"

namespace varokan::testing {

// A TCP socket listening on all addresses at a port of its own choice: held, so that a
// server finds that port taken, or closed at once, to hand a server a port free just now.
struct HeldPort {
    int fd = -1;
    int port = 0;
    HeldPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~HeldPort() { close(); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

inline int free_tcp_port() {
    HeldPort held;
    return held.port;
}

// Whether something accepts TCP connections on 127.0.0.1 at `port` just now.
inline bool port_answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

struct LanReply {
    int status = 0;  // 0: no answer
    Record body;
};

// POSTs `body` to 127.0.0.1:`port`; an empty fingerprint takes any certificate, as the
// first contact before pairing does.
inline LanReply lan_post(int port, const Record& body, const std::string& fingerprint = "") {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    if (fingerprint.empty())
        client.enable_server_certificate_verification(false);
    else
        net::pin_server_certificate(client, fingerprint);
    auto res = client.Post("/rpc", body.dump(), "application/json");
    if (!res) return {};
    return {res->status, Record::parse(res->body, nullptr, false)};
}

// Runs `calls` on a thread and gives its future; the test pumps the window's events until
// it is ready.
template <class Fn>
auto off_window(Fn calls) {
    return std::async(std::launch::async, std::move(calls));
}

}  // namespace varokan::testing
