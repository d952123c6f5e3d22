// The restaurant's server computer serves its own bills over the LAN too: its window starts
// the server on the restaurant store, and a paired terminal's waiter logs in with a PIN and
// opens a bill that names the waiter.
#include <gtest/gtest.h>

#include "app/lifecycle/lan_server_start.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/lan_client_calls.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {
namespace {

// Runs the whole path from a terminal to the server's store. The fixture gives the window real LAN
// services, the test saves a server configuration and reopens the store, and then a client pairs,
// logs in, identifies a waiter by PIN and opens a bill. The replies travel back as one record, and
// the bill is finally read from the server's own store, which shows that both sides work on the
// same data.
class RsLanServer : public testing::WindowFixture<RsTestWindow> {
  protected:
    RsLanServer() : WindowFixture("restoran") {}
    void SetUp() override {
        WindowFixture::SetUp();
        auto services = std::make_unique<app::LanServerServices>(*window);
        // The raw pointer is taken before the move; the window owns the services from then on, and
        // the test only looks through it.
        lan = services.get();
        window->set_net_services(std::move(services));
    }
    void TearDown() override {
        // The server is stopped while the window and its store still exist.
        window->net_services()._stop_server();
        WindowFixture::TearDown();
    }
    app::LanServerServices* lan = nullptr;
};

TEST_F(RsLanServer, ATerminalsWaiterOpensABillOnTheServersRestaurantStore) {
    const int port = testing::free_tcp_port();
    // The role and port must be saved before the store is replaced, since the server is expected
    // to come up after that step.
    net::save_config(Record{{"role", "server"}, {"port", port}});
    window->replace_store(window->_open_store("restoran"));
    ASSERT_TRUE(run_until([&] { return lan->server() != nullptr; }));
    auto& rs = dynamic_cast<RestoranStore&>(*window->shop_store());
    rs.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    rs.rs_save_staff("Orxan Əliyev", "waiter", "5829");
    const std::string table = rs.rs_save_table(rs.rs_save_hall("Əsas zal"), "Stol 3");
    const std::string code = text_of(rs.get_meta("net_token", ""));

    auto calls = testing::off_window([port, code, table] {
        // Pairing goes out without a fingerprint because its reply is what supplies one; the later
        // calls pass it along.
        const auto paired = testing::lan_post(port, Record{{"kind", "pair"}, {"code", code}});
        const Record result = member(paired.body, "result");
        const std::string device = text_of(member(result, "token")), pin = text_of(member(result, "fingerprint"));
        const auto login = testing::lan_post(
            port, Record{{"kind", "login"}, {"token", device}, {"username", "kassa1"}, {"password", "pass11"}},
            pin);
        auto op = [&](const char* name, Record args) {
            return testing::lan_post(port,
                                     Record{{"token", device}, {"session", member(login.body, "session")},
                                            {"name", name}, {"args", std::move(args)}},
                                     pin)
                .body;
        };
        const Record staff = member(op("rs_staff_login", {"5829"}), "result");
        return Record{{"staff", staff}, {"order", op("rs_open_order", {table, staff})}};
    });
    // The zero wait only polls the future, so this thread is not blocked while the client waits
    // for its replies.
    run_until([&] { return calls.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
    const Record got = calls.get();
    EXPECT_EQ(text_of(member(got["staff"], "name")), "Orxan Əliyev") << got.dump();
    const Record oid = member(got["order"], "result");
    ASSERT_TRUE(oid.is_string()) << got.dump();
    EXPECT_EQ(text_of(rs.rs_order(oid.get<std::string>())["waiter_name"]), "Orxan Əliyev");
}

}  // namespace
}  // namespace varokan::restaurant
