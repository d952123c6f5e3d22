// A restaurant server on the loopback with one hall, one table, a waiter and the terminal
// computer's cashier, and a network terminal's store opened against it: online, or with the
// server stopped so that the terminal works from its own copies.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/terminal/restoran_remote.h"
#include "restaurant/store/restoran_store.h"
#include "tests/net/loopback_server.h"

namespace varokan::testing {

inline constexpr const char* TERMINAL_WAITER = "Aysel Məmmədova";
inline constexpr const char* TERMINAL_WAITER_PIN = "5151";
inline constexpr const char* TERMINAL_USER = "kassa1";
inline constexpr const char* TERMINAL_PASSWORD = "pass11";

// The text of the error of kind E that `fn` raises; "(no error)" when it raises none.
template <class E, class F>
std::string terminal_error(F&& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

class TerminalTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        restaurant::register_restoran_store();
        server = std::make_unique<LoopbackServer>("restoran");
        on_server([&](restaurant::RestoranStore& rs) {
            rs.add_user(TERMINAL_USER, TERMINAL_PASSWORD, "Kassir", "Leyla Kassir");
            waiter_id = rs.rs_save_staff(TERMINAL_WAITER, "waiter", TERMINAL_WAITER_PIN);
            hall = rs.rs_save_hall("Zal");
            table = rs.rs_save_table(hall, "Stol 1");
            return Record();
        });
        server->start();
        terminal = open_terminal();
    }
    void TearDown() override {
        terminal.reset();
        server.reset();
        StoreTest::TearDown();
    }

    // A terminal store of this computer against the server, its cashier logged in; with
    // `allow_offline`, it may open from its own copies while the server is away. Its
    // heartbeat beats every few hundred milliseconds unless `beat` says otherwise.
    std::unique_ptr<net::RestoranRemote> open_terminal(bool allow_offline = false,
                                                       net::HeartbeatTimes beat = quick_beats()) {
        net::RemoteTarget t = server->target(5);
        t.port = port_;
        if (t.port == 0) t.port = port_ = server->port();
        t.allow_offline = allow_offline;
        // A stopped server refuses at once; the time limits only bound a slow answer, and a
        // machine busy with other tests must not make two slow hellos count as an outage.
        auto store = std::make_unique<net::RestoranRemote>(t, book, net::LinkTimes{4, 4, 0.3}, beat);
        if (!store->offline()) {
            const Record user = store->authenticate(TERMINAL_USER, TERMINAL_PASSWORD);
            EXPECT_EQ(text_of(member(user, "username")), TERMINAL_USER);
            // The warmings of the opening and of the login read the floors, which bring the
            // copies in line with the server: a test's own steps start after them.
            store->wait_background();
            store->wait_warmings();
        }
        return store;
    }

    // The waiter's staff session on the terminal (online: the server's login).
    Record waiter() { return terminal->rs_staff_login(TERMINAL_WAITER_PIN); }

    // Stops the server and waits until the terminal counts it as away: its heartbeat, or
    // its next call, finds no server.
    void stop_server() {
        server->stop();
        ASSERT_TRUE(eventually([&] {
            try {
                (void)terminal->rs_halls();
            } catch (const std::exception&) {
            }
            return terminal->offline();
        })) << "the terminal did not notice";
    }
    // Starts the server again on its old port and waits until the terminal is back online:
    // its heartbeat, or a check of the server, finds it again.
    void start_server() {
        server->start(port_);
        ASSERT_TRUE(eventually([&] {
            try {
                (void)terminal->link().ping();
            } catch (const std::exception&) {
            }
            return !terminal->offline();
        })) << "the terminal did not come back";
    }

    // Runs `fn` with the server's restaurant store, on its own thread.
    Record on_server(const std::function<Record(restaurant::RestoranStore&)>& fn) {
        return server->on_store(
            [&](DataStore& s) { return fn(dynamic_cast<restaurant::RestoranStore&>(s)); });
    }
    // The number of rows of "table WHERE condition" on the server.
    int64_t on_server_count(const std::string& table_and_condition) {
        return server->count(table_and_condition);
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<net::RestoranRemote> terminal;
    std::string waiter_id, hall, table;

  private:
    int port_ = 0;
};

}  // namespace varokan::testing
