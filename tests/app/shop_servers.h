// The shop's server for tests of till programs, in two forms behind one face: the LAN server
// made inside the test over a store of its own, and the retail program itself started in
// server mode as a process of its own on the tests' virtual screen. Either is stopped,
// started again on another port, and read in its database.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "net/lan_link.h"
#include "store/data_store.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/till_programs.h"
#include "tests/net/loopback_server.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

class ShopServer {
  public:
    virtual ~ShopServer() = default;
    // Runs `fn` on the server's database (before the first start, too).
    virtual Record on_store(const std::function<Record(DataStore&)>& fn) = 0;
    // Serves on `port`, answering discovery at that port plus one and at the shop's
    // discovery port `shop_discovery`; whether it serves.
    virtual bool start(int port, int shop_discovery) = 0;
    virtual void stop() = 0;
    // The server computer's program closed and started again, now on `port`.
    virtual bool restart(int port, int shop_discovery) = 0;
    // The server's file of paired computers.
    virtual std::string devices_file() const = 0;
    // The server's program when it runs as one, else null.
    virtual TillProgram* program() { return nullptr; }

    int64_t count(const std::string& table_and_condition) {
        return on_store([&](DataStore& s) { return Record(count_rows(s, table_and_condition)); })
            .get<int64_t>();
    }
};

// The LAN server inside the test, its store on a thread of its own.
class InProcessServer final : public ShopServer {
  public:
    Record on_store(const std::function<Record(DataStore&)>& fn) override { return server_.on_store(fn); }
    bool start(int port, int shop_discovery) override {
        server_.start(port, net::disc_port(port), shop_discovery);
        return server_.server().shop_discovery_running();
    }
    void stop() override { server_.stop(); }
    bool restart(int port, int shop_discovery) override {
        server_.restart(port, net::disc_port(port), shop_discovery);
        return server_.server().shop_discovery_running();
    }
    std::string devices_file() const override { return server_.folder() + "/lan_devices.json"; }

  private:
    LoopbackServer server_;
};

// The retail program in server mode. Its database is made by the test before the program
// first opens it, with the shop's join code; the test reads it afterwards through a
// connection of its own, as another program of the server computer would, and what the test
// writes there the program's window finds with its look for other programs' changes (which
// runs while a user is logged in on it).
class ServerProgram final : public ShopServer {
  public:
    ServerProgram()
        : program_(Record{{"role", "server"}}),
          store_(open_store("market", program_.file("varokan_market.db"))) {
        store_->set_meta("net_token", LOOPBACK_JOIN_CODE);
    }
    ~ServerProgram() override {
        program_.stop();
        store_->close();
    }

    Record on_store(const std::function<Record(DataStore&)>& fn) override { return fn(*store_); }
    // Started, its window up and its LAN port open: the server starts a moment after the
    // window has opened the database, so a till started before it would find no server.
    bool start(int port, int shop_discovery) override {
        program_.write_network(Record{{"role", "server"}, {"port", port}, {"discovery_port", shop_discovery}});
        if (!program_.start() || !program_.wait_for_interpreter(std::chrono::seconds(60))) return false;
        return TillProgram::wait_until([&] { return port_answers(port); }, std::chrono::seconds(60));
    }
    void stop() override { program_.stop(); }
    bool restart(int port, int shop_discovery) override {
        stop();
        return start(port, shop_discovery);
    }
    std::string devices_file() const override { return program_.file("lan_server/lan_devices.json"); }
    TillProgram* program() override { return &program_; }

  private:
    TillProgram program_;
    std::unique_ptr<DataStore> store_;
};

}  // namespace varokan::testing
