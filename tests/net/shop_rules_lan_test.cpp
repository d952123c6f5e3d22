// The shop-wide rules of the sale rules, codes, bonus and technician pages as a LAN till
// reaches them with real HTTPS requests: a cashier's session writes none of them, an
// administrator's writes them, only the service login switches screens and features off, and
// no computer of the LAN empties a data group.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

const char* const SERVICE_CODE = "24681357";  // the test installation's service code

class ShopRulesLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
    }
    std::string meta(const std::string& key) {
        return text_of(on_window([&] { return store->get_meta(key, "∅"); }));
    }
    bool refused(const Record& reply) { return member(reply, "error") == "PermissionError"; }
};

TEST_F(ShopRulesLan, OnlyAnAdministratorWritesTheTillRulesOfThePages) {
    const std::string cashier = login("kassa1", "pass11");
    const std::string admin = login("admin1", "123");
    const char* const keys[] = {"pos_cats",      "pos_cart_tools", "pos_gift_key",
                                "pos_show_wholesale", "ws_last_price", "pos_price_edit",
                                "bonus_web",     "bonus_web_msg",  "gift_cards",
                                "disc_limits",   "pos_show_cost",  "allow_negative_stock"};
    for (const char* key : keys) {
        const Record by_cashier = call(cashier, "set_meta", Record::array({key, "1"}));
        EXPECT_TRUE(refused(by_cashier)) << key << ": " << by_cashier.dump();
        EXPECT_EQ(meta(key), "∅") << key;
        const Record by_admin = call(admin, "set_meta", Record::array({key, "1"}));
        EXPECT_FALSE(by_admin.contains("error")) << key << ": " << by_admin.dump();
        EXPECT_EQ(meta(key), "1") << key;
        // Reading stays open to every till: the sale screen reads them.
        EXPECT_EQ(member(call(cashier, "get_meta", Record::array({key})), "result"), "1") << key;
    }
    // A key no page guards stays a plain setting.
    EXPECT_FALSE(call(cashier, "set_meta", Record::array({"ui_note", "x"})).contains("error"));
}

TEST_F(ShopRulesLan, OnlyTheServiceLoginSwitchesScreensAndFeaturesOff) {
    const Record views = Record::array({"expenses"});
    const Record features = Record::array({"excel"});
    for (const auto& [user, password] :
         {std::pair<std::string, std::string>{"kassa1", "pass11"}, {"admin1", "123"}}) {
        const Record r = call(login(user, password), "set_service_toggles", {views, features});
        EXPECT_TRUE(refused(r)) << user << ": " << r.dump();
    }
    EXPECT_EQ(meta("service_off"), "∅");
    const std::string service = login("SV", SERVICE_CODE);
    ASSERT_FALSE(service.empty());
    const Record r = call(service, "set_service_toggles", {views, features});
    EXPECT_FALSE(r.contains("error")) << r.dump();
    EXPECT_EQ(meta("service_off"), R"({"views": ["expenses"], "features": ["excel"]})");
}

TEST_F(ShopRulesLan, NoLanCallerWipesAGroupNorStoresAnAdminCardOfItsChoosingAsACashier) {
    on_window([&] { return store->add_expense("İcarə", 100.0); });
    for (const auto& [user, password] : {std::pair<std::string, std::string>{"kassa1", "pass11"},
                                         {"admin1", "123"}, {"SV", SERVICE_CODE}}) {
        const Record r = call(login(user, password), "wipe", Record::array({"expenses"}));
        EXPECT_TRUE(r.contains("error")) << user << ": " << r.dump();
    }
    EXPECT_EQ(rows("expenses"), 1);
    const Record by_cashier =
        call(login("kassa1", "pass11"), "set_admin_card", Record::array({"123456789012"}));
    EXPECT_TRUE(refused(by_cashier)) << by_cashier.dump();
    EXPECT_EQ(meta("return_card_hash"), "∅");
}

}  // namespace
}  // namespace varokan::testing
