// A shop server and two tills started as the retail program itself, each with its own data
// folder, on the tests' virtual screen: they pair with the server, log a cashier in through
// the login panel and sell, a product changed on the server reaches both, the server
// stopped puts both offline (and they say so on screen), and the server started again on
// another port is found by both. Each step is checked in the server's database. The server
// is the LAN server made inside the test, or the retail program in server mode.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "net/lan_link.h"
#include "platform/screen_capture.h"
#include "store/editions.h"
#include "tests/app/shop_servers.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* TEA_CODE = "4760001000011";
constexpr const char* CASHIERS[2][3] = {{"kassa1", "pass11", "Leyla Kassir"},
                                        {"kassa2", "pass22", "Orxan Kassir"}};
// The server computer's own administrator, for the server program's window.
constexpr const char* MANAGER[3] = {"mudir", "mudir77", "Rəşad Müdir"};

// The shop: its name (past the first-start questions), the manager, two cashiers and the tea,
// 50 in stock; the tea's id.
Record stock_the_shop(DataStore& s) {
    s.set_meta("business_name", "Bərəkət Market");
    s.add_user(MANAGER[0], MANAGER[1], "Admin", MANAGER[2]);
    for (const auto& c : CASHIERS) s.add_user(c[0], c[1], "Kassir", c[2]);
    Record p = product("Çay", 2.0);
    p["barcode"] = TEA_CODE;
    const std::string id = s.add_product(p);
    set_stock(s, id, 50);
    s.reload_products();
    return Record(id);
}

class TwoTillPrograms : public ::testing::Test {
  protected:
    // The server of the test: the one made inside it unless a fixture says otherwise.
    virtual std::unique_ptr<ShopServer> make_server() { return std::make_unique<InProcessServer>(); }
    void SetUp() override {
        init_store_module(true);
        set_data_dir(own.path().string());
        port = free_port_with_next();
        ASSERT_GT(port, 0);
        server = make_server();
        tea = text_of(server->on_store(stock_the_shop));
        // The shop's discovery port, which stays when the LAN port changes.
        shop_disc = net::disc_port(free_port_with_next());
        ASSERT_TRUE(server->start(port, shop_disc));
        for (int i = 0; i < 2; ++i) {
            till[i] = std::make_unique<TillProgram>(Record{{"role", "client"},
                                                           {"host", "127.0.0.1"},
                                                           {"port", port},
                                                           {"token", LOOPBACK_JOIN_CODE},
                                                           {"discovery_port", shop_disc},
                                                           {"terminal", "Kassa " + std::to_string(i + 1)}});
            ASSERT_TRUE(till[i]->start());
        }
    }
    void TearDown() override {
        for (auto& t : till) t.reset();
        server.reset();
    }
    // A picture of the screen with till `t`'s window brought to the front, once its loading
    // notice has gone.
    void shoot(TillProgram& t, const std::string& name) {
        TillProgram::wait_until([&] { return !t.shows("Yüklənir"); }, 10s);
        t.shoot(name);
    }

    // Both tills' pictures of the scenario's step `step`.
    void shoot_tills(const std::string& step) {
        for (int i = 0; i < 2; ++i) shoot(*till[i], pictures + step + "_" + std::to_string(i + 1));
    }

    TempDir own;
    // Each till started, its cashier logged in through the login panel and a shift opened.
    void log_in_and_open_shifts() {
        for (int i = 0; i < 2; ++i) {
            TillProgram& t = *till[i];
            ASSERT_TRUE(t.wait_for_interpreter(30s)) << t.output();
            ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Daxil ol"); }, 30s)) << t.texts();
            t.post(std::string("probe_login ") + CASHIERS[i][0] + " " + CASHIERS[i][1]);
        }
        for (int i = 0; i < 2; ++i) {
            TillProgram& t = *till[i];
            ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Növbə bağlıdır"); }, 30s)) << t.texts();
            EXPECT_TRUE(t.shows(CASHIERS[i][2]));
            t.post("probe_type_enter 50");
        }
        for (auto& t : till)
            ASSERT_TRUE(TillProgram::wait_until([&] { return t->shows("SATIŞ"); }, 30s)) << t->texts();
    }
    // The tea scanned into the cart and paid in cash, the exact sum given.
    void sell_tea(TillProgram& t) {
        t.post(std::string("probe_type_enter ") + TEA_CODE);
        ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("1 çeşid"); }, 15s)) << t.texts();
        t.post("probe_key F5");
        ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Ödəniləcək məbləğ"); }, 15s)) << t.texts();
        t.post("probe_type_enter {} end");
        ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Səbət boşdur"); }, 15s)) << t.texts();
    }
    // The price the till's price check shows for the tea, as it stands in the till's list.
    bool price_check_shows(TillProgram& t, const std::string& price) {
        t.post(std::string("probe_type_enter ") + TEA_CODE + " end");
        return TillProgram::wait_until([&] { return t.shows(price); }, 1s);
    }
    int64_t sales_of(const std::string& who, double total) {
        return server->count("sales WHERE cashier_username='" + who + "' AND abs(total - " +
                             std::to_string(total) + ") < 0.001");
    }

    // The server program's manager logged in through its login panel, as the shop's server
    // computer stands through the day: its window then follows changes other programs make
    // in its database.
    void log_manager_in_on_the_server() {
        TillProgram& p = *server->program();
        ASSERT_TRUE(TillProgram::wait_until([&] { return p.shows("Daxil ol"); }, 60s)) << p.texts();
        p.post(std::string("probe_login ") + MANAGER[0] + " " + MANAGER[1]);
        ASSERT_TRUE(TillProgram::wait_until([&] { return logins_of(MANAGER[0]) == 1; }, 30s)) << p.texts();
        ASSERT_TRUE(TillProgram::wait_until([&] { return !p.shows("Daxil ol"); }, 30s)) << p.texts();
    }
    int64_t logins_of(const std::string& who) {
        return server->count("audit_log WHERE action='Sistemə giriş' AND username='" + who + "'");
    }
    // Both tills pair and sell, follow a price changed on the server, go offline when it
    // stops and find it again when it starts on another port.
    void pair_sell_follow_go_offline_and_come_back() {
        ASSERT_NO_FATAL_FAILURE(log_in_and_open_shifts());
        // Both paired with the join code (each its own computer) and logged in on the server.
        const Record devices = Record::parse(read_file_bytes(server->devices_file()));
        EXPECT_EQ(devices.size(), 2u);
        for (const auto& c : CASHIERS) EXPECT_EQ(logins_of(c[0]), 1);

        // A sale on each till is the server's, under its cashier.
        for (int i = 0; i < 2; ++i) {
            sell_tea(*till[i]);
            EXPECT_TRUE(TillProgram::wait_until([&] { return sales_of(CASHIERS[i][0], 2.0) == 1; }, 15s));
        }
        EXPECT_EQ(server->count("products WHERE id='" + tea + "' AND stock=48"), 1);
        shoot_tills("sold");

        // A price changed on the server reaches both tills' lists (the server program finds
        // the change in its database with its look for other programs' changes).
        server->on_store([&](DataStore& s) {
            s.update_product(tea, Record{{"price", 2.5}});
            return Record();
        });
        for (auto& t : till) {
            t->post("probe_key F3");
            ASSERT_TRUE(TillProgram::wait_until([&] { return t->shows("səbətə düşmür"); }, 15s));
        }
        for (auto& t : till)
            EXPECT_TRUE(TillProgram::wait_until([&] { return price_check_shows(*t, "2.50"); }, 40s))
                << t->texts();
        shoot_tills("new_price");
        for (auto& t : till) t->post("probe_key Escape end");

        // The server stops: the next sale on each till finds it away, and both say so.
        server->stop();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(TillProgram::wait_until([&] { return !till[i]->shows("səbətə düşmür"); }, 15s));
            till[i]->post(std::string("probe_type_enter ") + TEA_CODE);
            ASSERT_TRUE(TillProgram::wait_until([&] { return till[i]->shows("1 çeşid"); }, 15s));
            till[i]->post("probe_key F5");
        }
        for (auto& t : till)
            EXPECT_TRUE(TillProgram::wait_until([&] { return t->shows("OFLAYN"); }, 30s)) << t->texts();
        shoot_tills("offline");
        for (auto& t : till) t->post("probe_dismiss_boxes");

        // Started again on another port, with discovery at that port plus one: both tills find
        // it and name the new port in their network files, and the sale goes through there.
        const int new_port = free_port_with_next();
        ASSERT_TRUE(server->restart(new_port, shop_disc));
        for (int i = 0; i < 2; ++i) {
            TillProgram& t = *till[i];
            EXPECT_TRUE(TillProgram::wait_until([&] { return !t.shows("OFLAYN"); }, 40s))
                << "till " << i << "\n" << t.net_log();
            EXPECT_EQ(t.network_file()["port"], new_port);
            t.post("probe_key F5");
            ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Ödəniləcək məbləğ"); }, 15s)) << t.texts();
            t.post("probe_type_enter {} end");
            EXPECT_TRUE(TillProgram::wait_until([&] { return sales_of(CASHIERS[i][0], 2.5) == 1; }, 15s))
                << "till " << i;
        }
        EXPECT_EQ(server->count("sales"), 4);
        EXPECT_EQ(server->count("products WHERE id='" + tea + "' AND stock=46"), 1);
        // Found again by the pinned certificate: neither till paired a second time.
        EXPECT_EQ(Record::parse(read_file_bytes(server->devices_file())).size(), 2u);
        shoot_tills("found_again");
    }

    int port = 0;
    int shop_disc = 0;
    // The start of the scenario's picture names.
    std::string pictures = "two_tills_";
    std::unique_ptr<ShopServer> server;
    std::unique_ptr<TillProgram> till[2];
    std::string tea;
};

// A till that last worked with the server at its old port, started while the server serves on
// another one (and answers discovery at that port plus one and at the shop's discovery
// port): the opening finds it there, trusts it by the pinned certificate and names the new
// port in the network file.
TEST_F(TwoTillPrograms, ATillStartedWithTheOldPortFindsTheServerOnItsNewOne) {
    till[1]->stop();
    TillProgram& t = *till[0];
    ASSERT_TRUE(t.wait_for_interpreter(30s)) << t.output();
    ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Daxil ol"); }, 30s)) << t.texts();
    t.stop();
    const int new_port = free_port_with_next();
    ASSERT_TRUE(server->restart(new_port, shop_disc));
    ASSERT_EQ(t.network_file()["port"], port);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.wait_for_interpreter(30s)) << t.output();
    ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Daxil ol"); }, 30s))
        << t.texts() << "\n" << t.net_log();
    EXPECT_EQ(t.network_file()["port"], new_port);
    EXPECT_NE(t.net_log().find("Server yeni ünvanda tapıldı: 127.0.0.1:" + std::to_string(port) +
                               " → 127.0.0.1:" + std::to_string(new_port)),
              std::string::npos)
        << t.net_log();
    // Nothing was paired again: the server knows the one computer it paired before.
    const Record devices = Record::parse(read_file_bytes(server->devices_file()));
    EXPECT_EQ(devices.size(), 1u);
    t.post("probe_login kassa1 pass11");
    EXPECT_TRUE(TillProgram::wait_until([&] { return t.shows("Növbə bağlıdır"); }, 30s)) << t.texts();
    EXPECT_EQ(server->count("audit_log WHERE action='Sistemə giriş' AND username='kassa1'"), 1);
    shoot(t, "till_found_server_on_new_port");
}

TEST_F(TwoTillPrograms, PairSellFollowGoOfflineAndFindTheServerOnItsNewPort) {
    pair_sell_follow_go_offline_and_come_back();
}

// The same with the retail program itself as the server, started in server mode as a
// process of its own, its manager logged in on its window.
class ServerProgramAndTwoTills : public TwoTillPrograms {
  protected:
    std::unique_ptr<ShopServer> make_server() override {
        pictures = "server_program_two_tills_";
        return std::make_unique<ServerProgram>();
    }
};

TEST_F(ServerProgramAndTwoTills, PairSellFollowGoOfflineAndFindTheServerOnItsNewPort) {
    ASSERT_NE(server->program(), nullptr);
    ASSERT_NO_FATAL_FAILURE(log_manager_in_on_the_server());
    shoot(*server->program(), "server_program_open");
    pair_sell_follow_go_offline_and_come_back();
    ASSERT_TRUE(TillProgram::wait_until([&] { return server->program()->shows("Daxil ol"); }, 30s))
        << server->program()->texts();
    shoot(*server->program(), "server_program_started_again");
}

}  // namespace
}  // namespace varokan::testing
