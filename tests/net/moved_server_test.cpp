// A till whose server started again on another port is moved there by its heartbeat once
// the server proves, by its pinned certificate, that it is the paired one: the link, the
// saved product list and the network file follow, and the cashier sells on. A stranger
// that merely names the pinned certificate in its discovery answer gets nothing but a
// refused handshake.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "net/lan_discovery.h"
#include "net/lan_link.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "net/offline_box.h"
#include "net/product_cache_file.h"
#include "net/remote_store.h"
#include "net/server_move.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "tests/net/loopback_server.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;




class MovedServer : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        first_port = free_port_with_next();
        ASSERT_GT(first_port, 0);
        server = std::make_unique<LoopbackServer>();
        tea = text_of(server->on_store([](DataStore& s) {
            s.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            return Record(s.add_product(product("Çay", 2.0)));
        }));
        // The shop's discovery port comes from the port it was set up with.
        server->start(first_port, net::disc_port(first_port));
        ASSERT_TRUE(server->server().discovery_running());
        net::save_config(Record{
            {"role", "client"},
            {"host", "127.0.0.1"},
            {"port", first_port},
            {"token", LOOPBACK_JOIN_CODE},
            {"stores", Record::array({Record{{"name", "Mərkəz"}, {"host", "127.0.0.1"}, {"port", first_port}},
                                      Record{{"name", "Filial"}, {"host", "127.0.0.1"}, {"port", 9001}}})}});
    }
    void TearDown() override {
        client.reset();
        server.reset();
        StoreTest::TearDown();
    }
    void open_client() {
        client = std::make_unique<net::RemoteStore>(server->findable_target(), book,
                                                    net::LinkTimes{1, 2, 0.2}, quick_beats());
        ASSERT_EQ(client->authenticate("kassa1", "pass11")["username"], "kassa1");
    }
    std::string sell() {
        const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        return text_of(
            client->add_sale(Record::array({line}), 2.0, "Nəğd", "Leyla Kassir", "kassa1")["id"]);
    }

    int first_port = 0;
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<net::RemoteStore> client;
    std::string tea;
};

TEST_F(MovedServer, TheHeartbeatFindsTheServerOnItsNewPortAndTheTillSellsOn) {
    open_client();
    const std::string old_cache = net::product_cache_path("127.0.0.1", first_port, "market");
    ASSERT_TRUE(eventually([&] { return fs::exists(old_cache); }));
    server->stop();
    const std::string queued = sell();  // recorded offline and queued
    ASSERT_TRUE(client->offline());

    const int second_port = free_port_with_next();
    server->restart(second_port, net::disc_port(first_port));
    ASSERT_TRUE(eventually([&] { return client->port() == second_port && !client->offline(); }))
        << "port " << client->port() << (client->offline() ? " offline" : " online");

    EXPECT_EQ(client->host(), "127.0.0.1");
    const std::string sid = sell();
    EXPECT_EQ(server->count("sales WHERE id='" + sid + "' AND cashier_username='kassa1'"), 1);
    // The sale queued while the server was away reaches it at its new place.
    EXPECT_TRUE(eventually([&] { return server->count("sales WHERE id='" + queued + "'") == 1; }));
    // The network file names the new port for this server and keeps the other shop's.
    const Record cfg = net::load_config();
    EXPECT_EQ(cfg["port"], second_port);
    EXPECT_EQ(cfg["stores"][0]["port"], second_port);
    EXPECT_EQ(cfg["stores"][1]["port"], 9001);
    // The saved product list went with it.
    EXPECT_FALSE(fs::exists(old_cache));
    EXPECT_TRUE(fs::exists(net::product_cache_path("127.0.0.1", second_port, "market")));
    EXPECT_NE(net_log_text().find("Server yeni ünvanda tapıldı: 127.0.0.1:" + std::to_string(first_port) +
                              " → 127.0.0.1:" + std::to_string(second_port) + " (oflayn)"),
              std::string::npos)
        << net_log_text();
    // The pairing holds under the new address: nothing was paired again.
    ASSERT_TRUE(book->find("127.0.0.1:" + std::to_string(second_port)));
    EXPECT_EQ(book->find("127.0.0.1:" + std::to_string(second_port))->device_token,
              book->find("127.0.0.1:" + std::to_string(first_port))->device_token);
}

// The offline box follows the server to its new address with everything in it: a refused
// sale still listed, the journal, the kept login. A till started later under the new address
// while the server is away opens from it.
TEST_F(MovedServer, TheOfflineBoxFollowsTheServerWithNothingLeftBehind) {
    open_client();
    const std::string online = sell();
    const std::string old_box = net::offline_box_path("127.0.0.1", first_port, "market");
    server->stop();
    const std::string queued = sell();
    const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
    // Payment parts that do not add up: refused when it arrives.
    const std::string refused = text_of(client->add_sale(Record::array({line}), 2.0, "Nəğd", "Leyla Kassir",
                                                         "kassa1", nullptr,
                                                         Record{{"cash_part", 0.5}, {"card_part", 0.5}})["id"]);
    ASSERT_TRUE(client->offline());

    const int second_port = free_port_with_next();
    server->restart(second_port, net::disc_port(first_port));
    ASSERT_TRUE(eventually([&] {
        return client->port() == second_port && !client->offline() &&
               client->pending_counts() == std::pair<int64_t, int64_t>{1, 1};
    })) << "port " << client->port() << ", queued " << client->pending_counts().first;
    const std::string new_box = net::offline_box_path("127.0.0.1", second_port, "market");
    EXPECT_EQ(client->box().path(), new_box);
    EXPECT_FALSE(fs::exists(old_box));
    EXPECT_EQ(server->count("sales WHERE id='" + queued + "'"), 1);

    client.reset();
    server->stop();
    net::RemoteTarget t = server->target();
    t.port = second_port;
    t.allow_offline = true;
    client = std::make_unique<net::RemoteStore>(t, book, net::LinkTimes{1, 2, 0.2});
    ASSERT_TRUE(client->offline());
    ASSERT_EQ(client->authenticate("kassa1", "pass11")["username"], "kassa1");
    const auto failed = client->box().failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].id, refused);
    for (const std::string& id : {online, queued, refused}) EXPECT_EQ(client->get_sale(id)["id"], id);
}

TEST_F(MovedServer, AnOpeningWhoseServerMovedFindsItThere) {
    open_client();
    client.reset();
    const int second_port = free_port_with_next();
    server->restart(second_port, net::disc_port(first_port));
    net::RemoteTarget t = server->target();
    t.port = first_port;  // what the network file of the last run said
    t.discovery_targets = {"127.0.0.1"};
    client = std::make_unique<net::RemoteStore>(t, book, net::LinkTimes{1, 2, 0.2});
    EXPECT_EQ(client->port(), second_port);
    EXPECT_FALSE(client->offline());
    EXPECT_NE(net_log_text().find("(açılışda server cavab vermədi: "), std::string::npos) << net_log_text();
    EXPECT_EQ(net::load_config()["port"], second_port);
}

TEST_F(MovedServer, AStrangerNamingThePinnedCertificateIsNeverTrusted) {
    open_client();
    const std::string pinned = client->link().pinned_fingerprint();
    server->stop();
    // Another server (another certificate) whose discovery answer claims the paired one's.
    LoopbackServer stranger;
    stranger.start(0, -1);
    const int stranger_port = stranger.port();
    net::DiscoveryResponder liar([&](const std::string&) {
        return Record{{"app", "Varokan"}, {"mode", "market"}, {"port", stranger_port}, {"fingerprint", pinned}};
    });
    ASSERT_TRUE(liar.start("127.0.0.1", net::disc_port(first_port)));
    const Record before = net::load_config();
    const auto claimed = net::discover_server("market", first_port, pinned, 1.0, {"127.0.0.1"});
    ASSERT_TRUE(claimed);
    ASSERT_EQ(claimed->port, stranger_port) << "the search does find the stranger";

    EXPECT_EQ(client->_rediscover("oflayn"), std::nullopt);
    EXPECT_EQ(client->port(), first_port);
    EXPECT_EQ(net::load_config(), before) << "the network file is not touched";
    EXPECT_TRUE(stranger.server().clients().empty()) << "no request with a token reached it";
    EXPECT_FALSE(book->find("127.0.0.1:" + std::to_string(stranger_port)));
    EXPECT_EQ(net_log_text().find("Server yeni ünvanda tapıldı"), std::string::npos);
    liar.stop();
}

// The network file's entries of the old address, rewritten; a damaged or unmatched file is
// left as it is.
TEST(ServerMoveFile, OnlyTheOldAddressesEntriesChange) {
    TempDir dir;
    set_data_dir(dir.path().string());
    const net::ServerAddress from{"192.168.1.5", 8765}, to{"192.168.1.9", 8765};
    net::save_config(Record{{"host", "192.168.1.5"},
                            {"last_store", "192.168.1.5"},
                            {"stores", Record::array({Record{{"host", "192.168.1.5"}, {"port", 8765}},
                                                      Record{{"host", "192.168.1.5"}, {"port", 8800}},
                                                      Record{{"host", "10.0.0.2"}, {"port", 8765}}})}});
    ASSERT_TRUE(net::config_replace_host(from, to));
    const Record cfg = net::load_config();
    EXPECT_EQ(cfg["host"], "192.168.1.9");
    EXPECT_EQ(cfg["last_store"], "192.168.1.9");
    EXPECT_EQ(cfg["stores"][0]["host"], "192.168.1.9");
    EXPECT_EQ(cfg["stores"][1]["host"], "192.168.1.5") << "another port is another server";
    EXPECT_EQ(cfg["stores"][2]["host"], "10.0.0.2");
    EXPECT_FALSE(net::config_replace_host(from, to)) << "nothing matches any more";

    write_file_atomic(net::config_path(), "{pozulmuş");
    EXPECT_FALSE(net::config_replace_host(to, from));
    EXPECT_EQ(read_file_bytes(net::config_path()), "{pozulmuş");
    EXPECT_EQ(net::moved_server_line(from, to, ""), "Server yeni ünvanda tapıldı: 192.168.1.5 → 192.168.1.9");
}

}  // namespace
}  // namespace varokan::testing
