// The servers of a network till: the known servers tried when the configured one is
// silent, the list of servers opened before, the shop list, the other shops and the till
// name.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/main_window.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "tests/app/fake_client.h"
#include "tests/app/net_window.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using testing::FakeClient;
using testing::NetWindow;
using ui::Tk;

class KnownServers : public testing::WindowFixture<NetWindow> {
  protected:
    static Record server(const std::string& host, const Record& token,
                         const Record& port = nullptr) {
        Record s{{"host", host}, {"token", token}};
        if (!port.is_null()) s["port"] = port;
        return s;
    }
};

TEST_F(KnownServers, OnlyOtherServersAreTriedAndTheFirstThatOpensIsConfigured) {
    Record cfg{{"role", "client"}, {"host", "10.0.0.5"}, {"token", "111"}};
    EXPECT_EQ(window->_try_known_servers("market", cfg), nullptr);  // no list
    // The failed server itself is skipped whatever its port; the number and the text
    // of a join code are the same code.
    cfg["known_servers"] = Record::array({server("10.0.0.5", 111, 9000), "junk", server("", "1")});
    EXPECT_EQ(window->_try_known_servers("market", cfg), nullptr);
    EXPECT_TRUE(window->tried.empty());

    cfg["known_servers"] = Record::array(
        {server("10.0.0.6", "222"), server("10.0.0.7", nullptr), server("10.0.0.8", "9")});
    window->up = {"10.0.0.7", "10.0.0.8"};
    auto opened = window->_try_known_servers("market", cfg);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(window->tried.size(), 2u);
    EXPECT_EQ(window->tried[0].host, "10.0.0.6");
    EXPECT_FALSE(window->tried[1].allow_offline);
    EXPECT_EQ(window->tried[1].port, net::DEFAULT_PORT);
    // The window's record and the file both hold the server that opened.
    for (const Record& r : {cfg, net::load_config()}) {
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["host"], "10.0.0.7");
        EXPECT_EQ(r["port"], 8765);
        EXPECT_EQ(r["token"], "");
    }
}

TEST_F(KnownServers, AnOnlineStartPutsItsServerFirstAndKeepsFive) {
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
    window->_remember_server(cfg, sixth);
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
    window->_remember_server(Record{{"port", 9000}, {"token", "42"}}, third);
    now = net::load_config();
    ASSERT_EQ(now["known_servers"].size(), 5u);
    EXPECT_EQ(now["known_servers"][0]["host"], "10.0.0.3");
    EXPECT_EQ(now["known_servers"][0]["port"], 9000);
    EXPECT_EQ(now["known_servers"][1]["host"], "10.0.0.9");

    // A local store is no server; nothing is recorded and nothing fails.
    DataStore own("market");
    window->_remember_server(cfg, own);
    EXPECT_EQ(net::load_config(), now);
}

TEST_F(KnownServers, TheShopListPutsTheConfiguredServerFirstWhenItLacksIt) {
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
        for (const Record& shop : MainWindow::_client_stores(c.cfg)) names.push_back(shop["name"]);
        EXPECT_EQ(names, c.names);
    }
    const Records added = MainWindow::_client_stores(Record{{"host", "10.0.0.5"}, {"token", 7}});
    EXPECT_EQ(
        added[0],
        (Record{{"name", "Əsas kassa"}, {"host", "10.0.0.5"}, {"port", 8765}, {"token", "7"}}));
}

TEST_F(KnownServers, PeersNameThisShopAndListTheOthers) {
    window->store = std::make_unique<DataStore>("market");
    EXPECT_EQ(window->_store_peers(), (std::pair<std::string, Records>{"Bu kompüter", {}}));
    window->store->set_meta("business_name", "  Günəş Market ");
    net::save_config(
        Record{{"role", "server"}, {"stores", Record::array({server("10.0.0.6", "1")})}});
    EXPECT_EQ(window->_store_peers(), (std::pair<std::string, Records>{"Günəş Market", {}}));

    // A network till: its own server is named from the list, the others are the rest.
    const Record a{{"name", "Mərkəz"}, {"host", "10.0.0.5"}},
        b{{"name", "Filial"}, {"host", "10.0.0.6"}};
    net::save_config(Record{{"role", "client"}, {"stores", Record::array({a, b})}});
    window->store = std::make_unique<FakeClient>(net::RemoteTarget{"market", "10.0.0.5", 8765, ""});
    EXPECT_EQ(window->_store_peers(), (std::pair<std::string, Records>{"Mərkəz", {b}}));
    // Not in the list: the business name (here empty, so the address) and the whole list.
    window->store = std::make_unique<FakeClient>(net::RemoteTarget{"market", "10.0.0.9", 8765, ""});
    window->store->set_meta("business_name", "");
    EXPECT_EQ(window->_store_peers(), (std::pair<std::string, Records>{"10.0.0.9", {a, b}}));
}

TEST_F(KnownServers, APeerThatDoesNotAnswerGivesTheShopsMessage) {
    window->up = {"10.0.0.6"};
    EXPECT_NE(window->_peer_connect(Record{{"name", "Filial"}, {"host", "10.0.0.6"}}), nullptr);
    try {
        window->_peer_connect(Record{{"name", "Mərkəz"}, {"host", "10.0.0.5"}, {"port", 9000}});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"Mərkəz\" (10.0.0.5) mağazasına qoşulmaq alınmadı:\naçılışda server cavab "
                  "vermədi: 10.0.0.5"
                  "\n\nMağaza kompüteri açıqdır, Varokan işləyir və Tailscale qoşuludur?");
    }
    ASSERT_EQ(window->plain_tried.size(), 2u);
    EXPECT_EQ(window->plain_tried[1].port, 9000);
    EXPECT_EQ(window->plain_tried[1].timeout_s, 15);
    EXPECT_FALSE(window->plain_tried[1].allow_offline);
}

TEST_F(KnownServers, TheTillNameComesFromTheUserThenTheFileThenTheRole) {
    window->store = std::make_unique<DataStore>("market");
    EXPECT_EQ(window->_terminal_name(), "Kassa 1");
    net::save_config(Record{{"role", "client"}});
    EXPECT_EQ(window->_terminal_name(), "Kassa 2");
    net::save_config(Record{{"role", "client"}, {"terminal", "Zal kassası"}});
    EXPECT_EQ(window->_terminal_name(), "Zal kassası");
    window->store->set_user_terminal("admin1", "Anbar kassası");
    window->current_user = Record{{"username", "admin1"}};
    EXPECT_EQ(window->_terminal_name(), "Anbar kassası");
}

TEST_F(KnownServers, ASingleServerClientRemembersItsServerOnlyWhenOnline) {
    net::save_config(Record{{"role", "client"}, {"host", "10.0.0.5"}, {"token", "5"}});
    Record cfg = net::load_config();
    window->up = {"10.0.0.5"};
    window->offline = true;
    MainWindow::ClientStore opened = window->_open_client("market", cfg);
    EXPECT_TRUE(opened.offline);
    EXPECT_TRUE(window->tried[0].allow_offline);
    EXPECT_FALSE(net::load_config().contains("known_servers"));
    EXPECT_EQ(dynamic_cast<FakeClient&>(*opened.store).terminal_name, "Kassa 2");

    window->offline = false;
    cfg["terminal"] = "Kassa 3";
    opened = window->_open_client("market", cfg);
    EXPECT_EQ(net::load_config()["known_servers"][0]["host"], "10.0.0.5");
    EXPECT_EQ(dynamic_cast<FakeClient&>(*opened.store).terminal_name, "Kassa 3");

    // The configured server is silent and no known server answers: the first error.
    window->up.clear();
    try {
        window->_open_client("market", cfg);
        FAIL() << "no error";
    } catch (const net::ServerUnavailable& e) {
        EXPECT_STREQ(e.what(), "açılışda server cavab vermədi: 10.0.0.5");
    }
}

}  // namespace
}  // namespace varokan::app
