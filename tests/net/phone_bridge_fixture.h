// The phone bridge over a temporary market store with an administrator (acting at the
// desk), an operator and a cashier, its window thread, the fake relay on the loopback and
// the bridge's cycles run on the test's own thread.
#pragma once

#include <memory>

#include "net/main_thread_invoker.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/data_store.h"
#include "tests/net/fake_phone_relay.h"
#include "tests/net/window_thread.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {

class PhoneBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module();
        on_window([&] {
            store = open_store("market", dir.file("varokan_market.db"));
            store->add_user("admin1", "pass11", "Admin", "Aygün Admin");
            store->add_user("oper1", "pass22", "Operator", "Orxan Operator");
            store->add_user("kassa1", "pass33", "Kassir", "Leyla Kassir");
            store->set_actor("admin1", "Aygün Admin");
            return Record();
        });
        bridge = std::make_unique<MobileBridge>(*store, invoker, relay.url());
    }
    void TearDown() override {
        bridge.reset();
        on_window([&] {
            store.reset();
            return Record();
        });
    }
    Record on_window(const std::function<Record()>& fn) { return invoker.call(fn); }

    // A product with `stock` in stock; its id.
    std::string stocked(const std::string& name, double price, double stock) {
        return text_of(on_window([&] {
            const std::string id = store->add_product(testing::product(name, price));
            store->conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
            store->reload_products();
            return Record(id);
        }));
    }
    double stock_of(const std::string& id) {
        return number_of(on_window([&] { return member(*store->product_by_id(id), "stock"); }));
    }
    // A phone of `username` paired through the relay and joined as `name`, its join handled.
    std::unique_ptr<testing::TestBridgePhone> joined_phone(const std::string& username,
                                                          const std::string& name) {
        auto phone = std::make_unique<testing::TestBridgePhone>(bridge->new_pair(username));
        phone->join(name);
        bridge->cycle();
        EXPECT_EQ(bridge->last_error(), "");
        EXPECT_TRUE(phone->fetch());
        return phone;
    }
    int64_t rows_of(const std::string& table) {
        return number_of(on_window([&] { return store->conn().scalar("SELECT COUNT(*) FROM " + table); }));
    }

    testing::TempDir dir;
    testing::WindowThread window;
    MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    testing::FakePhoneRelay relay;
    std::unique_ptr<DataStore> store;
    std::unique_ptr<MobileBridge> bridge;
};

}  // namespace varokan::net
