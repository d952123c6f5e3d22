// A fake remote-help relay on 127.0.0.1 over TLS under the test authority: it registers a
// host as 123456789 (secret "relay-secret-1"), says yes to every join, keeps the first line
// of every connection and the channels by role, so that a test speaks as the relay on the
// host's control link and as the viewer on each joined session.
#pragma once

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/remote_help/channel.h"
#include "tests/net/test_web_servers.h"
#include "tests/remote_help/relay_test_listener.h"

namespace varokan::testing_desk {

using remote_help::Chan;
using remote_help::ByteStream;
using remote_help::ConnectionError;

class RelaySideStream : public ByteStream {
  public:
    RelaySideStream(SSL* ssl, int fd) : ssl_(ssl), fd_(fd) {}
    ~RelaySideStream() override {
        SSL_free(ssl_);
        ::close(fd_);
    }
    size_t read_some(uint8_t* into, size_t size) override {
        int n = SSL_read(ssl_, into, static_cast<int>(size));
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    void write_all(const uint8_t* data, size_t size) override {
        if (SSL_write(ssl_, data, static_cast<int>(size)) != static_cast<int>(size))
            throw ConnectionError("bağlantı kəsildi");
    }
    void shutdown() noexcept override { ::shutdown(fd_, SHUT_RDWR); }
    void close() noexcept override { shutdown(); }

  private:
    SSL* ssl_;
    int fd_;
};

// Accepts TLS connections and sorts them by their first line.
class FakeDeskRelay {
  public:
    FakeDeskRelay() {
        auto l = varokan::remote_help::testing::relay_test_listener();
        ctx_ = l.ctx;
        listen_ = l.fd;
        port_ = l.port;
        accepter_ = std::thread([this] { accept_loop(); });
    }
    ~FakeDeskRelay() {
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        accepter_.join();
        for (auto& t : handlers_)
            t.join();
        SSL_CTX_free(ctx_);
    }
    int port() const { return port_; }

    // The first lines of the connections so far, and the channels by role.
    std::vector<nlohmann::json> lines() {
        std::lock_guard<std::mutex> lock(m_);
        return lines_;
    }
    std::shared_ptr<Chan> control() { return wait_for([this] { return control_; }); }
    std::shared_ptr<Chan> joined() { return wait_for([this] { return joined_; }); }
    // The session channels joined so far, oldest first.
    std::vector<std::shared_ptr<Chan>> joined_all() {
        std::lock_guard<std::mutex> lock(m_);
        return joined_all_;
    }
    // Waits until `n` sessions were joined.
    bool wait_joined(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return joined_all_.size() >= n; });
    }
    // The first lines of the connections whose op is `op`.
    std::vector<nlohmann::json> lines_of(const std::string& op) {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines())
            if (l.value("op", "") == op) out.push_back(l);
        return out;
    }
    bool wait_lines(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= n; });
    }
    void close_all() {
        std::lock_guard<std::mutex> lock(m_);
        for (auto& c : chans_)
            c->close();
    }

  private:
    std::shared_ptr<Chan> wait_for(std::function<std::shared_ptr<Chan>()> get) {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return get() != nullptr; });
        return get();
    }
    void accept_loop() {
        for (;;) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                return;
            handlers_.emplace_back([this, fd] { handle(fd); });
        }
    }
    void handle(int fd) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ::close(fd);
            return;
        }
        auto ch = std::make_shared<Chan>(std::make_unique<RelaySideStream>(ssl, fd));
        nlohmann::json first;
        try {
            first = ch->read_json();
        } catch (...) {
            return;
        }
        std::string op = first.value("op", "");
        if (op == "host")
            ch->send_json({{"ok", true}, {"id", "123456789"}, {"secret", "relay-secret-1"}});
        if (op == "join")
            ch->send_json({{"ok", true}});
        std::lock_guard<std::mutex> lock(m_);
        lines_.push_back(first);
        chans_.push_back(ch);
        if (op == "host")
            control_ = ch;
        if (op == "join") {
            joined_ = ch;
            joined_all_.push_back(ch);
        }
        cv_.notify_all();
    }

    SSL_CTX* ctx_;
    int listen_, port_;
    std::thread accepter_;
    std::vector<std::thread> handlers_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<nlohmann::json> lines_;
    std::vector<std::shared_ptr<Chan>> chans_;
    std::shared_ptr<Chan> control_, joined_;
    std::vector<std::shared_ptr<Chan>> joined_all_;
};

}  // namespace varokan::testing_desk
