// A LAN server on 127.0.0.1 over a temporary market store, with its window thread, and
// HTTPS clients that pin its certificate as a paired computer does.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "tests/net/window_thread.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

inline constexpr const char* JOIN_CODE = "482913";

struct RawReply {
    int status = 0;
    std::string body;  // as sent, compressed or not
    httplib::Headers headers;
    std::string header(const char* name) const;
    Record json() const;  // the body read as JSON, unpacked when compressed
};

class LanServerTest : public StoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts a server with `options` over the open store (a fresh one replaces the last).
    void start_server(net::LanServerOptions options = {});
    net::LanServerOptions default_options() const;
    // Runs `fn` on the window thread, which owns the store as on the server computer.
    Record on_window(const std::function<Record()>& fn) { return invoker.call(fn); }
    int64_t rows(const std::string& table_and_condition);
    int64_t products_ver();

    // POSTs `body` (JSON text) to the server with a client pinned to `fingerprint` (the
    // server's when empty); a failed connection gives status 0.
    RawReply post_text(const std::string& body, const httplib::Headers& headers = {},
                       const std::string& fingerprint = "");
    RawReply post(const Record& body, const httplib::Headers& headers = {});
    RawReply get(const std::string& path);
    // Pairs with the join code and gives the device token.
    std::string pair();
    // Logs `username` in on the paired device and gives the session token.
    std::string login(const std::string& username, const std::string& password);
    // An operation call as `session` on the paired device; the reply's JSON.
    Record call(const std::string& session, const std::string& name, Record args = Record::array(),
                Record extra = Record::object());

    WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<net::LanServer> server;
    std::string device;
};

}  // namespace varokan::testing
