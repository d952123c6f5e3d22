// The servers of a network till: the known servers tried when the configured one is
// silent, the list of servers opened before, the shop list, the other shops and the till
// name. None of it needs a window; the single-server opening at the end runs in one.
#include "app/lifecycle/known_servers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/main_window.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "tests/app/fake_client.h"
#include "tests/app/fake_links.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using testing::FakeClient;
using testing::FakeLinks;

Record server(const std::string& host, const Record& token, const Record& port = nullptr) {
    Record s{{"host", host}, {"token", token}};
    if (!port.is_null()) s["port"] = port;
    return s;
}

class KnownServersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        varokan::testing::init_store_module(true);
        set_data_dir(dir.path().string());
    }
    varokan::testing::TempDir dir;
    KnownServers servers;
    FakeLinks& links = testing::install_fake_links(servers);
};

// The single-server opening of the window, with the window's links replaced.
class KnownServersWindow : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        links = &testing::install_fake_links(window->servers);
    }
    FakeLinks* links = nullptr;
};

TEST_F(KnownServersTest, OnlyOtherServersAreTriedAndTheFirstThatOpensIsConfigured) {
    Record cfg{{"role", "client"}, {"host", "10.0.0.5"}, {"token", "111"}};
    EXPECT_EQ(servers._try_known_servers("market", cfg), nullptr);  // no list
    // The failed server itself is skipped whatever its port; the number and the text
    // of a join code are the same code.
    cfg["known_servers"] = Record::array({server("10.0.0.5", 111, 9000), "junk", server("", "1")});
    EXPECT_EQ(servers._try_known_servers("market", cfg), nullptr);
    EXPECT_TRUE(links.tried.empty());

    cfg["known_servers"] = Record::array(
        {server("10.0.0.6", "222"), server("10.0.0.7", nullptr), server("10.0.0.8", "9")});
    links.up = {"10.0.0.7", "10.0.0.8"};
    auto opened = servers._try_known_servers("market", cfg);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(links.tried.size(), 2u);
    EXPECT_EQ(links.tried[0].host, "10.0.0.6");
    EXPECT_FALSE(links.tried[1].allow_offline);
    EXPECT_EQ(links.tried[1].port, net::DEFAULT_PORT);
    // The caller's record and the file both hold the server that opened.
    for (const Record& r : {cfg, net::load_config()}) {
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["host"], "10.0.0.7");
        EXPECT_EQ(r["port"], 8765);
        EXPECT_EQ(r["token"], "");
    }
}

TEST_F(KnownServersTest, AnOnlineStartPutsItsServerFirstAndKeepsFive) {
    Record file{{"role", "client"},
                {"host", "10.0.0.1"},
                {"server_names", Record{{"market:42", "KASSA-PC"}}}};
    Record known = Record::array();
    for (int i = 1; i <= 5; ++i) known.push_back(server("10.0.0." + std::to_string(i), "42"));
    file["known_servers"] = known;
    net::save_config(file);

    // A sixth server: first in the list, the oldest gone, the file's host follows it.
    const Record cfg{{"host", "10.0.0.1"}, {"port", ""}, {"token", 42}};
    FakeClient sixth(net::RemoteTarget{"market", "10.0.0.9", 8765, "42"});
    KnownServers::_remember_server(cfg, sixth);
    Record now = net::load_config();
    ASSERT_EQ(now["known_servers"].size(), 5u);
    const Record& head = now["known_servers"][0];
    EXPECT_EQ(head["host"], "10.0.0.9");
    EXPECT_EQ(head["port"], 8765);  // the empty port of the file
    EXPECT_EQ(head["token"], "42");
    EXPECT_EQ(head["name"], "KASSA-PC");
    EXPECT_TRUE(std::regex_match(head["last"].get<std::string>(),
                                 std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d)")));
    EXPECT_EQ(now["known_servers"][4]["host"], "10.0.0.4");
    EXPECT_EQ(now["host"], "10.0.0.9");
    EXPECT_EQ(now["server_names"], file["server_names"]);  // every other key kept

    // A server already listed moves to the front; the list does not grow.
    FakeClient third(net::RemoteTarget{"market", "10.0.0.3", 9000, "42"});
    KnownServers::_remember_server(Record{{"port", 9000}, {"token", "42"}}, third);
    now = net::load_config();
    ASSERT_EQ(now["known_servers"].size(), 5u);
    EXPECT_EQ(now["known_servers"][0]["host"], "10.0.0.3");
    EXPECT_EQ(now["known_servers"][0]["port"], 9000);
    EXPECT_EQ(now["known_servers"][1]["host"], "10.0.0.9");

    // A local store is no server; nothing is recorded and nothing fails.
    DataStore own("market");
    KnownServers::_remember_server(cfg, own);
    EXPECT_EQ(net::load_config(), now);
}

TEST_F(KnownServersTest, TheShopListPutsTheConfiguredServerFirstWhenItLacksIt) {
    const Record stores =
        Record::array({Record{{"name", "Filial"}, {"host", "100.64.0.2"}, {"port", 9000}},
                       Record{{"name", "Adsız"}}, "junk"});
    struct Case {
        Record cfg;
        std::vector<std::string> names;
    } cases[] = {
        {Record{{"stores", stores}}, {"Filial"}},
        {Record{{"stores", stores}, {"host", "10.0.0.5"}}, {"Əsas kassa", "Filial"}},
        {Record{{"stores", stores}, {"host", "10.0.0.5"}, {"store_name", "Mərkəz"}},
         {"Mərkəz", "Filial"}},
        {Record{{"stores", stores}, {"host", "100.64.0.2"}, {"port", 8765}},
         {"Filial"}},  // listed, other port
        {Record::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg.dump());
        std::vector<std::string> names;
        for (const Record& shop : KnownServers::_client_stores(c.cfg))
            names.push_back(shop["name"]);
        EXPECT_EQ(names, c.names);
    }
    const Records added = KnownServers::_client_stores(Record{{"host", "10.0.0.5"}, {"token", 7}});
    EXPECT_EQ(
        added[0],
        (Record{{"name", "Əsas kassa"}, {"host", "10.0.0.5"}, {"port", 8765}, {"token", "7"}}));
}

TEST_F(KnownServersTest, PeersNameThisShopAndListTheOthers) {
    std::unique_ptr<StoreInterface> store = std::make_unique<DataStore>("market");
    EXPECT_EQ(KnownServers::_store_peers(store.get()),
              (std::pair<std::string, Records>{"Bu kompüter", {}}));
    store->set_meta("business_name", "  Günəş Market ");
    net::save_config(
        Record{{"role", "server"}, {"stores", Record::array({server("10.0.0.6", "1")})}});
    EXPECT_EQ(KnownServers::_store_peers(store.get()),
              (std::pair<std::string, Records>{"Günəş Market", {}}));

    // A network till: its own server is named from the list, the others are the rest.
    const Record a{{"name", "Mərkəz"}, {"host", "10.0.0.5"}},
        b{{"name", "Filial"}, {"host", "10.0.0.6"}};
    net::save_config(Record{{"role", "client"}, {"stores", Record::array({a, b})}});
    store = std::make_unique<FakeClient>(net::RemoteTarget{"market", "10.0.0.5", 8765, ""});
    EXPECT_EQ(KnownServers::_store_peers(store.get()),
              (std::pair<std::string, Records>{"Mərkəz", {b}}));
    // Not in the list: the business name (here empty, so the address) and the whole list.
    store = std::make_unique<FakeClient>(net::RemoteTarget{"market", "10.0.0.9", 8765, ""});
    store->set_meta("business_name", "");
    EXPECT_EQ(KnownServers::_store_peers(store.get()),
              (std::pair<std::string, Records>{"10.0.0.9", {a, b}}));
}

TEST_F(KnownServersTest, APeerThatDoesNotAnswerGivesTheShopsMessage) {
    links.up = {"10.0.0.6"};
    EXPECT_NE(servers._peer_connect("market", Record{{"name", "Filial"}, {"host", "10.0.0.6"}}),
              nullptr);
    try {
        servers._peer_connect("market",
                              Record{{"name", "Mərkəz"}, {"host", "10.0.0.5"}, {"port", 9000}});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"Mərkəz\" (10.0.0.5) mağazasına qoşulmaq alınmadı:\naçılışda server cavab "
                  "vermədi: 10.0.0.5"
                  "\n\nMağaza kompüteri açıqdır, Varokan işləyir və Tailscale qoşuludur?");
    }
    ASSERT_EQ(links.plain_tried.size(), 2u);
    EXPECT_EQ(links.plain_tried[1].port, 9000);
    EXPECT_EQ(links.plain_tried[1].timeout_s, 15);
    EXPECT_FALSE(links.plain_tried[1].allow_offline);
}

TEST_F(KnownServersTest, TheTillNameComesFromTheUserThenTheFileThenTheRole) {
    std::unique_ptr<StoreInterface> store = std::make_unique<DataStore>("market");
    Record user;  // nobody signed in
    EXPECT_EQ(KnownServers::_terminal_name(store.get(), user), "Kassa 1");
    net::save_config(Record{{"role", "client"}});
    EXPECT_EQ(KnownServers::_terminal_name(store.get(), user), "Kassa 2");
    net::save_config(Record{{"role", "client"}, {"terminal", "Zal kassası"}});
    EXPECT_EQ(KnownServers::_terminal_name(store.get(), user), "Zal kassası");
    store->set_user_terminal("admin1", "Anbar kassası");
    user = Record{{"username", "admin1"}};
    EXPECT_EQ(KnownServers::_terminal_name(store.get(), user), "Anbar kassası");
}

TEST_F(KnownServersWindow, ASingleServerClientRemembersItsServerOnlyWhenOnline) {
    net::save_config(Record{{"role", "client"}, {"host", "10.0.0.5"}, {"token", "5"}});
    Record cfg = net::load_config();
    links->up = {"10.0.0.5"};
    links->offline = true;
    MainWindow::ClientStore opened = window->_open_client("market", cfg);
    EXPECT_TRUE(opened.offline);
    EXPECT_TRUE(links->tried[0].allow_offline);
    EXPECT_FALSE(net::load_config().contains("known_servers"));
    EXPECT_EQ(dynamic_cast<FakeClient&>(*opened.store).terminal_name, "Kassa 2");

    links->offline = false;
    cfg["terminal"] = "Kassa 3";
    opened = window->_open_client("market", cfg);
    EXPECT_EQ(net::load_config()["known_servers"][0]["host"], "10.0.0.5");
    EXPECT_EQ(dynamic_cast<FakeClient&>(*opened.store).terminal_name, "Kassa 3");

    // The configured server is silent and no known server answers: the first error.
    links->up.clear();
    try {
        window->_open_client("market", cfg);
        FAIL() << "no error";
    } catch (const net::ServerUnavailable& e) {
        EXPECT_STREQ(e.what(), "açılışda server cavab vermədi: 10.0.0.5");
    }
}

}  // namespace
}  // namespace varokan::app
