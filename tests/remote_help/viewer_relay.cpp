/*
 * Pairs a host and viewers for tests by the first JSON line each connection sends. Each accepted
 * socket gets a thread that does the TLS handshake, reads that line and acts on its "op". A view
 * is parked under a session id and its thread ends; the thread of the host's later "deny" or
 * "join" connection finds it by that id and answers it. The mutex m_ guards the lists and the
 * parked views, and each connection has its own lock for writing.
 */
#include "tests/remote_help/viewer_relay.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/remote_help/relay_test_listener.h"

namespace varokan::remote_help::testing {

// One TLS connection, shared by the threads that use it; the socket is closed when the last owner
// lets go. Writes take a lock because the host's connection is written both by its own thread and
// by the threads of arriving views.
struct ViewerPairingRelay::Conn {
    SSL* ssl = nullptr;
    int fd = -1;
    std::mutex write_lock;
    ~Conn() {
        SSL_free(ssl);
        ::close(fd);
    }
    // One line, read a byte at a time so that nothing after it is taken from the stream.
    bool read_line(std::string& line) {
        char c;
        while (SSL_read(ssl, &c, 1) == 1) {
            if (c == '\n')
                return true;
            line += c;
        }
        return false;
    }
    bool write(const std::string& bytes) {
        std::lock_guard<std::mutex> hold(write_lock);
        return SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // Only shuts the socket down, which wakes a thread blocked in reading it. The descriptor stays
    // reserved until the destructor, so its number cannot be reused under that thread.
    void end() { ::shutdown(fd, SHUT_RDWR); }
};

ViewerPairingRelay::ViewerPairingRelay() {
    RelayTestListener l = relay_test_listener();
    ctx_ = l.ctx;
    listen_ = l.fd;
    port_ = l.port;
    accepter_ = std::thread([this] { accept_loop(); });
}

ViewerPairingRelay::~ViewerPairingRelay() {
    ending_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    // Once the accepting thread has ended nobody adds to threads_, so the joins below need no
    // lock. They must not hold m_, because the handlers take it themselves.
    accepter_.join();
    {
        std::lock_guard<std::mutex> hold(m_);
        for (auto& c : conns_)
            c->end();
    }
    for (auto& t : threads_)
        t.join();
    conns_.clear();
    host_.reset();
    waiting_.clear();
    SSL_CTX_free(ctx_);
}

void ViewerPairingRelay::answer_views_with(const std::string& code) {
    std::lock_guard<std::mutex> hold(m_);
    answer_ = code;
}

std::vector<nlohmann::json> ViewerPairingRelay::first_lines() {
    std::lock_guard<std::mutex> hold(m_);
    return lines_;
}

void ViewerPairingRelay::accept_loop() {
    for (;;) {
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0)
            return;
        std::lock_guard<std::mutex> hold(m_);
        threads_.emplace_back([this, fd] { handle(fd); });
    }
}

void ViewerPairingRelay::pipe(std::shared_ptr<Conn> from, std::shared_ptr<Conn> to) {
    char buf[65536];
    for (;;) {
        int n = SSL_read(from->ssl, buf, sizeof buf);
        if (n <= 0 || !to->write(std::string(buf, static_cast<size_t>(n))))
            break;
    }
    // Ending both sides makes the pipe of the other direction return too, which handle() needs for
    // its join.
    from->end();
    to->end();
}

void ViewerPairingRelay::handle(int fd) {
    auto c = std::make_shared<Conn>();
    c->fd = fd;
    c->ssl = SSL_new(ctx_);
    SSL_set_fd(c->ssl, fd);
    if (SSL_accept(c->ssl) != 1)
        return;
    std::string text;
    if (!c->read_line(text))
        return;
    // Parsing without exceptions: a bad line gives a discarded value, its op stays empty and the
    // connection is left unanswered, though still recorded in first_lines().
    nlohmann::json first = nlohmann::json::parse(text, nullptr, false);
    std::string op = first.is_object() ? first.value("op", "") : "";
    std::shared_ptr<Conn> viewer;
    {
        std::lock_guard<std::mutex> hold(m_);
        lines_.push_back(first);
        conns_.push_back(c);
        if (op == "host") {
            host_ = c;
        } else if (op == "view") {
            // A set code wins over the state of the host: with "limit" set, the viewer gets {"ok":
            // false, "error": "limit"} even while a host is registered.
            if (!answer_.empty() || !host_) {
                c->write(nlohmann::json{{"ok", false}, {"error", answer_.empty() ? "offline" : answer_}}.dump() + "\n");
                return;
            }
            std::string sid = "s" + std::to_string(++next_sid_);
            waiting_[sid] = c;
            host_->write(nlohmann::json{{"ev", "request"}, {"sid", sid}, {"from", first.value("from", "")},
                                        {"name", first.value("name", "")}}
                             .dump() +
                         "\n");
            return;
        } else if (op == "deny" || op == "join") {
            // The id is taken out when found, so it can be answered once. An unknown one leaves
            // `viewer` null and the handler returns below.
            auto it = waiting_.find(first.value("sid", ""));
            if (it != waiting_.end()) {
                viewer = it->second;
                waiting_.erase(it);
            }
        }
    }
    if (op == "host") {
        c->write(nlohmann::json{{"ok", true}, {"id", "123456789"}, {"secret", "relay-secret-1"}}.dump() + "\n");
        std::string line;
        while (c->read_line(line))  // pings
            line.clear();
        return;
    }
    if (!viewer)
        return;
    if (op == "deny") {
        viewer->write(nlohmann::json{{"ok", false}, {"error", "denied"}}.dump() + "\n");
        return;
    }
    // Both sides get their answer line before the pipes start, so no byte of the other side can
    // come ahead of it.
    c->write(nlohmann::json{{"ok", true}}.dump() + "\n");
    viewer->write(nlohmann::json{{"ok", true}}.dump() + "\n");
    std::thread back([this, c, viewer] { pipe(viewer, c); });
    pipe(c, viewer);
    back.join();
}

}  // namespace varokan::remote_help::testing
