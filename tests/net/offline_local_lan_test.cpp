// What a till computes itself while its server is away, against a real LAN server on
// 127.0.0.1: the same calls give the same answers online (the server's store) and offline
// (the store's own code on the till's kept settings and product list), and an offline sale's
// bonuses, replayed on the server, are booked as the till computed them, once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/read_cache.h"
#include "net/remote_store.h"
#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
using net::RemoteStore;

struct Call {
    const char* name;
    Record args;
};

class OfflineLocalLanTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            tea = add_goods(product("Çay", 2.0, "Çay"), {{"barcode", "4760001000012"}});
            milk = add_goods(product("Süd", 1.5, "Süd"), {{"barcode", "4760001000029"}, {"bonus_eligible", 0}});
            cheese = add_goods(product("Pendir", 12.0, "Pendir"), {{"plu", "12"}, {"weighed", 1}});
            store->save_bonus_settings(3, 20, 1.5);
            store->set_cat_rule("Çay", 0, 5);
            store->set_seller_bonus_item(milk, "amt", 0.25);
            store->set_seller_bonus_item(cheese, "pct", 10);
            customer = text_of(store->add_customer("Rəşad Əliyev", "0501112233"));
            store->set_customer_bonus(customer, 10);
            store->set_return_code("4321");
            return Record();
        });
        start_server(default_options());
    }
    std::string add_goods(Record p, const Record& fields) {
        p.update(fields);
        const std::string id = store->add_product(p);
        set_stock(*store, id, 50);
        store->reload_products();
        return id;
    }
    std::unique_ptr<RemoteStore> open_client(const std::string& user, const std::string& password) {
        auto client = std::make_unique<RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", port ? port : server->port(), JOIN_CODE, 5, true},
            book, net::LinkTimes{1, 2, 0.6});
        client->authenticate(user, password);
        warm(*client);
        return client;
    }
    // What the heartbeat keeps for working offline, and the product list caught up.
    static void warm(RemoteStore& client) {
        client.prefetch();
        client.wait_products_synced();
    }
    void go_offline(RemoteStore& client) {
        port = server->port();
        server->stop();
        EXPECT_THROW(client.completed_sales(), net::ServerUnavailable);
        ASSERT_TRUE(client.offline());
    }
    void restart_server() {
        auto o = default_options();
        o.port = port;
        start_server(o);
    }
    void come_back(RemoteStore& client) {
        restart_server();
        client.link().ping();
        ASSERT_FALSE(client.offline());
    }
    Records answers(RemoteStore& client, const std::vector<Call>& calls) {
        Records out;
        for (const Call& c : calls) out.push_back(client.call_by_name(c.name, c.args, Record::object()));
        return out;
    }
    // The technician's switches: these features off, every other on.
    void switch_off(const Texts& features) {
        on_window([&] {
            store->set_meta("service_off",
                            Record{{"views", Record::array()}, {"features", features}}.dump());
            return Record();
        });
    }
    // Sale items as the till's cart gives them, and their bonus lines.
    Record items() const {
        return Record::array({{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 5}, {"net", 10.0}},
                              {{"product_id", milk}, {"name", "Süd"}, {"price", 1.5}, {"quantity", 4}, {"net", 6.0}},
                              {{"product_id", cheese}, {"name", "Pendir"}, {"price", 12.0}, {"quantity", 0.5}, {"net", 6.0}}});
    }
    Record lines(RemoteStore& client) const {
        Record list = Record::array();
        for (const Record& p : *client.products()) list.push_back(p);
        return Record(DataStore::bonus_lines(items(), list));
    }
    Record customer_on_server() {
        return on_window([&] { return store->get_customer(customer); });
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::string tea, milk, cheese, customer;
    int port = 0;
};

TEST_F(OfflineLocalLanTest, TheSameCallsGiveTheSameAnswersOnlineAndOffline) {
    auto client = open_client("kassa1", "pass11");
    const Record lines = this->lines(*client);
    const std::vector<Call> calls = {
        {"calc_bonuses", Record::array({22.0, true, nullptr, lines})},  // customer, category rule
        {"calc_bonuses", Record::array({22.0, false, nullptr, lines})},  // no customer
        {"calc_bonuses", Record::array({19.0, true, nullptr, lines})},  // below the minimum
        {"calc_bonuses", Record::array({40.0, true, 16.0})},            // a base, no lines
        {"calc_bonuses", Record::array({40.0, true})},                  // the whole total
        {"bonus_base", Record::array({items()})},
        {"customer_bonus_pct", Record::array()},
        {"cashier_bonus_pct", Record::array()},
        {"find_by_barcode", Record::array({"4760001000012"})},
        {"find_by_barcode", Record::array({"0000000000000"})},
        {"find_by_plu", Record::array({"0012"})},
        {"find_by_scale_code", Record::array({"12"})},
        {"resolve_barcode", Record::array({"2200012007501"})},  // 750 g of cheese
        {"resolve_barcode", Record::array({"4760001000029"})},
        {"scale_mode", Record::array()},
    };
    // Every rule at work; then the customer bonus switched off, category percents with it;
    // then the seller bonus switched off, per-product rules with it.
    for (const char* off : {"", "customer_bonus", "cashier_bonus"}) {
        SCOPED_TRACE(std::string("switched off: ") + off);
        if (*off) {
            come_back(*client);
            switch_off({off});
            warm(*client);
        }
        const Records online = answers(*client, calls);
        go_offline(*client);
        const Records offline = answers(*client, calls);
        for (size_t i = 0; i < calls.size(); ++i)
            EXPECT_EQ(offline[i], online[i]) << calls[i].name << " " << calls[i].args.dump();
    }
    // The sums the table compared, worked out: the customer earns 5 % of the tea and 3 % of
    // the cheese (the milk takes no part); the seller 1.5 % of the tea, 0.25 a unit of milk
    // and 10 % of the cheese.
    come_back(*client);
    switch_off({});
    warm(*client);
    EXPECT_EQ(client->calc_bonuses(22.0, true, nullptr, lines), TwoAmounts(0.68, 1.75));
    go_offline(*client);
    EXPECT_EQ(client->calc_bonuses(22.0, true, nullptr, lines), TwoAmounts(0.68, 1.75));
}

TEST_F(OfflineLocalLanTest, TheReturnCodeIsCheckedOfflineOnlyWithDigestsTheTillCouldKeep) {
    // A cashier's session may not read the code's digest: offline the check says it cannot
    // tell rather than answering no.
    auto cashier = open_client("kassa1", "pass11");
    EXPECT_EQ(cashier->check_return_code("4321"), Record(true));
    go_offline(*cashier);
    try {
        cashier->check_return_code("4321");
        ADD_FAILURE() << "answered without the digest";
    } catch (const net::ServerUnavailable& e) {
        EXPECT_STREQ(e.what(), net::NO_OFFLINE_COPY);
    }
    cashier.reset();
    restart_server();
    auto admin = open_client("admin1", "123");
    const std::vector<Call> calls = {{"check_return_code", Record::array({"4321"})},
                                     {"check_return_code", Record::array({"1234"})}};
    const Records online = answers(*admin, calls);
    EXPECT_EQ(online, (Records{true, false}));
    go_offline(*admin);
    EXPECT_EQ(answers(*admin, calls), online);
}

TEST_F(OfflineLocalLanTest, AnOfflineSalesBonusesAreBookedOnTheServerAsTheTillComputedThemOnce) {
    auto client = open_client("kassa1", "pass11");
    // The customer's card as the till's customer search keeps it.
    (void)client->get_customer(customer);
    go_offline(*client);
    const auto [earned, seller] = client->calc_bonuses(22.0, true, nullptr, lines(*client));
    ASSERT_EQ(TwoAmounts(earned, seller), TwoAmounts(0.68, 1.75));
    const Record sale = client->add_sale(items(), 22.0, "Nəğd", "Leyla Kassir", "kassa1", nullptr,
                                         Record{{"customer_id", customer}, {"bonus_earned", earned},
                                                {"cashier_bonus", seller}});
    EXPECT_EQ(sale["customer_name"], "Rəşad Əliyev");

    come_back(*client);
    for (int i = 0; i < 200 && !client->box().pending().empty(); ++i) {
        client->flush();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(client->box().pending().empty());
    // Sent again, as a pass cut off after the server stored it: the balance moves once.
    client->box().put("add_sale", Record::array({items(), 22.0, "Nəğd"}),
                      Record{{"sale_id", sale["id"]}, {"created_at", sale["created_at"]}, {"offline", true},
                             {"extra", {{"customer_id", customer}, {"bonus_earned", earned},
                                        {"cashier_bonus", seller}}}},
                      text_of(sale["id"]), Record{{"username", "kassa1"}});
    EXPECT_EQ(client->flush(), 1);

    const Record stored = on_window([&] { return store->get_sale(sale["id"]); });
    EXPECT_EQ(number_of(stored["bonus_earned"]), 0.68);
    EXPECT_EQ(number_of(stored["cashier_bonus"]), 1.75);
    EXPECT_EQ(stored["customer_id"], customer);
    EXPECT_EQ(rows("sales"), 1);
    EXPECT_EQ(number_of(customer_on_server()["bonus"]), 10.68);
}

}  // namespace
}  // namespace varokan::testing
