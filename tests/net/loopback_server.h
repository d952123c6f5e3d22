// A shop server on 127.0.0.1 over a store in a folder of its own, with the store on a
// window thread of its own, for client tills made in the same test: it can be stopped,
// restarted as the server computer's program would be (the store and the server made anew
// over the same folder), and moved to another port.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "net/client_store.h"
#include "net/heartbeat.h"
#include "net/net_log.h"
#include "store/file_bytes.h"
#include "store/data_store.h"
#include "tests/net/window_thread.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

inline constexpr const char* LOOPBACK_JOIN_CODE = "739251";

// A TCP port of 127.0.0.1 whose next port is free for UDP just now: a server's LAN port and
// its discovery port. 0 when none was found.
inline int free_port_with_next() {
    for (int tries = 0; tries < 50; ++tries) {
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(tcp, reinterpret_cast<sockaddr*>(&a), &len);
        const int port = ntohs(a.sin_port);
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in b = a;
        b.sin_port = htons(static_cast<uint16_t>(port + 1));
        const bool free = ::bind(udp, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
        ::close(udp);
        ::close(tcp);
        if (free && port < 65535) return port;
    }
    return 0;
}

// Waits until `done` holds, at most `limit`; `done` then.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

// This computer's network log as it stands, "" when there is none.
inline std::string net_log_text() {
    try {
        return read_file_bytes(net::net_log_path());
    } catch (const std::exception&) {
        return "";
    }
}

// Heartbeats a few hundred milliseconds apart, so that a test sees a lost server noticed
// and a moved one looked for at once.
inline net::HeartbeatTimes quick_beats() {
    using std::chrono::milliseconds;
    net::HeartbeatTimes beat;
    beat.online_wait = milliseconds(200);
    beat.offline_wait = milliseconds(100);
    beat.search_after = milliseconds(300);
    beat.search_every = milliseconds(600);
    return beat;
}

class LoopbackServer {
  public:
    explicit LoopbackServer(std::string mode = "market") : mode_(std::move(mode)) { open_store_here(); }
    ~LoopbackServer() {
        stop();
        on_store([&](DataStore&) {
            store_.reset();
            return Record();
        });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Serves on `port` (0: a free one); `discovery_port` and `shop_discovery_port` as the
    // server's options take them.
    void start(int port = 0, int discovery_port = -1, int shop_discovery_port = -1) {
        net::LanServerOptions o;
        o.bind_address = "127.0.0.1";
        o.port = port;
        o.join_code = LOOPBACK_JOIN_CODE;
        o.data_folder = dir_.path().string();
        o.discovery_port = discovery_port;
        o.shop_discovery_port = shop_discovery_port;
        o.version = version;
        on_store([&](DataStore& s) {
            server_ = std::make_unique<net::LanServer>(s, invoker_, o);
            return Record();
        });
        server_->start();
    }
    void stop() {
        if (server_) server_->stop();
        on_store([&](DataStore&) {
            server_.reset();
            return Record();
        });
    }
    // The server computer's program closed and started again: a new store and a new
    // server over the same folder.
    void restart(int port = 0, int discovery_port = -1, int shop_discovery_port = -1) {
        stop();
        on_store([&](DataStore&) {
            store_.reset();
            return Record();
        });
        open_store_here();
        start(port, discovery_port, shop_discovery_port);
    }

    // Runs `fn` on the store's own thread.
    Record on_store(const std::function<Record(DataStore&)>& fn) {
        return invoker_.call([&] { return fn(*store_); });
    }
    int64_t count(const std::string& table_and_condition) {
        return on_store([&](DataStore& s) {
                   return Record(count_rows(s, table_and_condition));
               })
            .get<int64_t>();
    }

    net::LanServer& server() { return *server_; }
    // The program version the server names from its next start; this program's when empty.
    std::string version;
    int port() const { return server_ ? server_->port() : 0; }
    const std::string& mode() const { return mode_; }
    std::string folder() const { return dir_.path().string(); }
    net::RemoteTarget target(int timeout_s = 5) const {
        return net::RemoteTarget{mode_, "127.0.0.1", port(), LOOPBACK_JOIN_CODE, timeout_s, false};
    }
    // The target of a till that looks for a moved server on the loopback.
    net::RemoteTarget findable_target() const {
        net::RemoteTarget t = target();
        t.discovery_targets = {"127.0.0.1"};
        return t;
    }

  private:
    void open_store_here() {
        invoker_.call([&] {
            store_ = open_store(mode_, dir_.file("varokan_" + mode_ + ".db"));
            return Record();
        });
    }

    std::string mode_;
    TempDir dir_;
    WindowThread window_;
    net::MainThreadInvoker invoker_{[this](std::function<void()> fn) { window_.post(std::move(fn)); }};
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<net::LanServer> server_;
};

}  // namespace varokan::testing
