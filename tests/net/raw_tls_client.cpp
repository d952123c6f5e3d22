/*
 * Speaks TLS to a server on the loopback for tests that need control over the exact bytes sent and
 * the time of each read. The constructor connects and shakes hands; if that fails ssl_ stays null,
 * send() returns false and reads give nothing. The reading methods build on read_some(), which
 * first hands out unread_, the bytes received but not yet returned, and sets ended_ once SSL_read
 * yields no more.
 */
#include "tests/net/raw_tls_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace varokan::testing {

namespace {

// A write to a connection the server has ended must fail, not end the test program.
void ignore_broken_pipes() {
    static const bool ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

// A closed connection also polls as readable; the SSL_read that follows then finds the end.
bool readable(int fd, int wait_ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, wait_ms) > 0;
}

}  // namespace

RawTlsClient::RawTlsClient(int port) {
    ignore_broken_pipes();
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    ctx_ = SSL_CTX_new(TLS_client_method());
    // TLS 1.3 servers send session tickets after the handshake, which would read as an
    // answer before the request was made.
    SSL_CTX_set_max_proto_version(ctx_, TLS1_2_VERSION);
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd_);
    // ssl_ is set only after a complete handshake, so a non-null ssl_ means a usable connection.
    if (SSL_connect(ssl) == 1)
        ssl_ = ssl;
    else
        SSL_free(ssl);
}

RawTlsClient::~RawTlsClient() {
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
    // SSL_set_fd leaves the socket in the caller's ownership, so SSL_free doesn't close it.
    if (fd_ >= 0) ::close(fd_);
}

bool RawTlsClient::send(const std::string& bytes) {
    if (!ssl_) return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = SSL_write(ssl_, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool RawTlsClient::answered() { return answered_within(std::chrono::milliseconds(0)); }

// The limit applies to each wait, not to the whole reply; on silence or an end, whatever came is
// returned.
std::string RawTlsClient::read_reply(std::chrono::milliseconds limit) {
    std::string got;
    for (;;) {
        got += read_some(limit);
        const size_t head_end = got.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            const size_t at = got.find("\r\nContent-Length: ");
            // The searched text is 18 characters long. A missing header gives npos, which isn't
            // below head_end, so the length is 0.
            const size_t length = at < head_end ? std::strtoul(got.c_str() + at + 18, nullptr, 10) : 0;
            if (got.size() >= head_end + 4 + length) {
                unread_ = got.substr(head_end + 4 + length);
                return got.substr(0, head_end + 4 + length);
            }
        }
        if (ended_ || !answered_within(limit)) return got;
    }
}

std::string RawTlsClient::read_some(std::chrono::milliseconds limit) {
    if (!unread_.empty()) return std::exchange(unread_, std::string());
    if (!ssl_ || ended_ || !answered_within(limit)) return "";
    char buf[16384];
    const int n = SSL_read(ssl_, buf, sizeof buf);
    if (n <= 0) {
        ended_ = true;
        return "";
    }
    return std::string(buf, static_cast<size_t>(n));
}

bool RawTlsClient::answered_within(std::chrono::milliseconds limit) {
    // OpenSSL may hold decrypted bytes while the socket is empty, so polling alone would miss
    // them.
    return ssl_ && (!unread_.empty() || SSL_pending(ssl_) > 0 || readable(fd_, static_cast<int>(limit.count())));
}

std::string RawTlsClient::read_rest(std::chrono::milliseconds limit) {
    std::string got;
    while (!ended_ && answered_within(limit)) got += read_some(limit);
    return got;
}

bool RawTlsClient::ended_within(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string got;
    while (!ended_ && std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // At least 1 ms, because a negative time would make poll() wait forever.
        got += read_some(std::max(left, std::chrono::milliseconds(1)));
    }
    unread_ = got;
    return ended_;
}

int reply_status(const std::string& reply) {
    // In "HTTP/1.1 200 OK" the status fills positions 9 to 11, hence at least 12 characters;
    // anything else gives 0.
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12) return 0;
    return std::atoi(reply.substr(9, 3).c_str());
}

}  // namespace varokan::testing
