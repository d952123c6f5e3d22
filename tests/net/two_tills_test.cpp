// A shop server and two tills on the loopback, every step checked in the server's database:
// each till pairs and sells under its cashier, a product added on the server's own window
// reaches both tills' lists with their heartbeats, the server stopped puts both offline and
// they say so in the network log, and the server started again on another port is found by
// both, which sell on there.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/lan_link.h"
#include "net/net_log.h"
#include "net/remote_store.h"
#include "store/file_bytes.h"
#include "tests/net/loopback_server.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;



size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class TwoTills : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        port = free_port_with_next();
        ASSERT_GT(port, 0);
        server = std::make_unique<LoopbackServer>();
        tea = text_of(server->on_store([](DataStore& s) {
            s.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            s.add_user("kassa2", "pass22", "Kassir", "Orxan Kassir");
            return Record(s.add_product(product("Çay", 2.0)));
        }));
        server->start(port, net::disc_port(port));
        ASSERT_TRUE(server->server().discovery_running());
        till[0] = open_till("kassa1", "pass11", "Kassa 1");
        till[1] = open_till("kassa2", "pass22", "Kassa 2");
    }
    void TearDown() override {
        for (auto& t : till) t.reset();
        server.reset();
        StoreTest::TearDown();
    }
    std::unique_ptr<net::RemoteStore> open_till(const std::string& user, const std::string& pw,
                                                const std::string& name) {
        // Each till is a computer of its own, with its own pairing.
        auto store = std::make_unique<net::RemoteStore>(
            server->findable_target(), std::make_shared<net::MemoryPairingBook>(),
            net::LinkTimes{1, 2, 0.2}, quick_beats());
        store->set_terminal(name);
        EXPECT_EQ(store->authenticate(user, pw)["username"], user);
        return store;
    }
    void sell(int i, const std::string& who, const std::string& name) {
        const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        const std::string id =
            text_of(till[i]->add_sale(Record::array({line}), 2.0, "Nəğd", name, who)["id"]);
        EXPECT_EQ(server->count("sales WHERE id='" + id + "' AND cashier_username='" + who + "'"), 1)
            << "till " << i;
    }
    bool both(const std::function<bool(net::RemoteStore&)>& test) {
        return test(*till[0]) && test(*till[1]);
    }

    int port = 0;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<net::RemoteStore> till[2];
    std::string tea;
};

TEST_F(TwoTills, PairSellFollowTheListGoOfflineAndFindTheMovedServer) {
    const Record devices = Record::parse(read_file_bytes(server->folder() + "/lan_devices.json"));
    EXPECT_EQ(devices.size(), 2u) << "two computers paired";
    sell(0, "kassa1", "Leyla Kassir");
    sell(1, "kassa2", "Orxan Kassir");

    // A product added on the server's own window, while both tills stand idle.
    server->on_store([](DataStore& s) { return Record(s.add_product(product("Qəhvə", 3.0))); });
    ASSERT_TRUE(eventually([&] { return both([](net::RemoteStore& t) { return t.products()->size() == 2; }); }))
        << till[0]->products()->size() << " / " << till[1]->products()->size();
    const int64_t ver = server->on_store([](DataStore& s) { return Record(s.products_ver()); }).get<int64_t>();
    EXPECT_TRUE(both([&](net::RemoteStore& t) { return t.products_ver() == ver; }));

    server->stop();
    ASSERT_TRUE(eventually([&] { return both([](net::RemoteStore& t) { return t.offline(); }); }));
    EXPECT_TRUE(both([](net::RemoteStore& t) { return t.offline_since().has_value(); }));
    EXPECT_EQ(count_of(net_log_text(), "ƏLAQƏ KƏSİLDİ (127.0.0.1)"), 2u) << net_log_text();

    const int moved = free_port_with_next();
    server->restart(moved, net::disc_port(port));
    ASSERT_TRUE(server->server().discovery_running());
    ASSERT_TRUE(eventually([&] {
        return both([&](net::RemoteStore& t) { return t.port() == moved && !t.offline(); });
    })) << moved << ": " << till[0]->port() << till[0]->offline() << " " << till[1]->port()
        << till[1]->offline() << "\n" << net_log_text();
    EXPECT_EQ(count_of(net_log_text(), "Əlaqə bərpa olundu (127.0.0.1)"), 2u);
    sell(0, "kassa1", "Leyla Kassir");
    sell(1, "kassa2", "Orxan Kassir");
    EXPECT_EQ(server->count("sales"), 4);
    EXPECT_EQ(server->count("sales WHERE cashier_username='kassa1'"), 2);
    // The server lists the tills that reported since it started again.
    EXPECT_TRUE(eventually([&] { return !server->server().terminals().empty(); }));
}

}  // namespace
}  // namespace varokan::testing
