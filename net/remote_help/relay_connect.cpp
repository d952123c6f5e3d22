#include "relay_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace varokan::remote_help {

namespace {

std::string tls_error_text() {
    unsigned long e = ERR_get_error();
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return e ? buf : "TLS xətası";
}

// A TLS client stream over a connected socket it owns.
class TlsStream : public ByteStream {
  public:
    TlsStream(SSL_CTX* ctx, SSL* ssl, int fd) : ctx_(ctx), ssl_(ssl), fd_(fd) {}
    ~TlsStream() override {
        SSL_free(ssl_);
        SSL_CTX_free(ctx_);
        ::close(fd_);
    }
    size_t read_some(uint8_t* into, size_t size) override {
        if (stopped_)
            return 0;
        int n = SSL_read(ssl_, into, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (n > 0)
            return static_cast<size_t>(n);
        return end_or_throw(n);
    }
    void write_all(const uint8_t* data, size_t size) override {
        while (size > 0) {
            if (stopped_)
                throw ConnectionError("bağlantı kəsildi");
            int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            if (n <= 0)
                end_or_throw(n), throw ConnectionError("bağlantı kəsildi");
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void shutdown() noexcept override {
        stopped_ = true;
        ::shutdown(fd_, SHUT_RDWR);
    }
    void close() noexcept override { shutdown(); }

  private:
    size_t end_or_throw(int n) {
        int err = SSL_get_error(ssl_, n);
        if (err == SSL_ERROR_ZERO_RETURN || stopped_)
            return 0;
        if (err == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK))
            throw ConnectionError("bağlantının vaxtı bitdi");
        if (err == SSL_ERROR_SYSCALL && errno == 0)
            return 0;
        throw ConnectionError("TLS: " + tls_error_text());
    }
    SSL_CTX* ctx_;
    SSL* ssl_;
    int fd_;
    std::atomic<bool> stopped_{false};
};

// A TCP connection to host:port within `limit_ms`; the socket stays blocking.
int tcp_connect(const std::string& host, int port, int limit_ms) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0)
        throw ConnectionError(std::string("ad tapılmadı: ") + gai_strerror(rc));
    std::string last = "bağlantı alınmadı";
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        int flags = fcntl(s, F_GETFL);
        fcntl(s, F_SETFL, flags | O_NONBLOCK);
        int r = ::connect(s, a->ai_addr, a->ai_addrlen);
        if (r < 0 && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            r = ::poll(&p, 1, limit_ms) == 1 ? 0 : -1;
            int soerr = r == 0 ? 0 : ETIMEDOUT;
            socklen_t len = sizeof soerr;
            if (r == 0)
                getsockopt(s, SOL_SOCKET, SO_ERROR, &soerr, &len);
            if (soerr) {
                errno = soerr;
                r = -1;
            }
        }
        if (r == 0) {
            fcntl(s, F_SETFL, flags);
            fd = s;
        } else {
            last = std::strerror(errno);
            ::close(s);
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        throw ConnectionError(last);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    return fd;
}

std::unique_ptr<ByteStream> tls_connect(const RelayConfig& c, const std::string& host, int port) {
    int fd = tcp_connect(host, port, c.connect_limit_ms);
    set_socket_limits(fd, c.connect_limit_ms, c.connect_limit_ms);
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        ::close(fd);
        throw ConnectionError("TLS: " + tls_error_text());
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, c.server_name.c_str());
    SSL_set1_host(ssl, c.server_name.c_str());
    if (SSL_connect(ssl) != 1) {
        long verify = SSL_get_verify_result(ssl);
        std::string text = verify != X509_V_OK ? X509_verify_cert_error_string(verify) : tls_error_text();
        SSL_free(ssl);
        SSL_CTX_free(ctx);
        ::close(fd);
        throw ConnectionError("TLS: " + text);
    }
    set_socket_limits(fd, c.read_limit_ms, c.write_limit_ms);
    return std::make_unique<TlsStream>(ctx, ssl, fd);
}

}  // namespace

std::unique_ptr<Chan> relay_connect(const RelayConfig& config) {
    // TLS writes to a peer that went away must fail, not end the program.
    static const bool pipe_ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipe_ignored;
    std::string last = "relay ünvanı yoxdur";
    for (const auto& [host, port] : config.endpoints) {
        try {
            return std::make_unique<Chan>(tls_connect(config, host, port));
        } catch (const ConnectionError& e) {
            last = e.what();
        }
    }
    throw ConnectionError("Server əlçatan deyil (" + last + ")");
}

}  // namespace varokan::remote_help
