// A TLS connection to a server on 127.0.0.1 driven byte by byte, as a hostile or broken
// client would: it sends what it is told (headers, part of a body, nothing at all) and
// reads whatever comes back. The certificate is not checked.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <string>

namespace varokan::testing {

class RawTlsClient {
  public:
    // Connects and makes the TLS handshake; `open()` tells whether both worked.
    explicit RawTlsClient(int port);
    ~RawTlsClient();
    RawTlsClient(const RawTlsClient&) = delete;
    RawTlsClient& operator=(const RawTlsClient&) = delete;

    bool open() const { return ssl_ != nullptr; }
    // Sends all of `bytes`; false once the connection is broken.
    bool send(const std::string& bytes);
    // True when the server has sent something (or ended the connection) that is not read yet.
    bool answered();
    // One HTTP reply, its head and as much body as it states: what came of it when the
    // connection ended or `limit` passed without a byte first.
    std::string read_reply(std::chrono::milliseconds limit);
    // What the server sends until it ends the connection or `limit` passes without a byte.
    std::string read_rest(std::chrono::milliseconds limit);
    // True when the server ended the connection within `limit`, reading what comes first.
    bool ended_within(std::chrono::milliseconds limit);

  private:
    bool answered_within(std::chrono::milliseconds limit);
    // The next bytes, waiting at most `limit` for them; "" when none came.
    std::string read_some(std::chrono::milliseconds limit);

    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string unread_;
    bool ended_ = false;
};

// The status of an HTTP reply's first line ("HTTP/1.1 413 ..."), 0 when there is none.
int reply_status(const std::string& reply);

}  // namespace varokan::testing
