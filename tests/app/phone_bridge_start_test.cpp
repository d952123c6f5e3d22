// The phone app's bridge of the running market window: switched on, it starts 2.5 s after
// the store opens and serves a phone paired through the fake relay, its store work done on
// the window thread; switched off it does not start; closing stops it, after the work
// that a worker still does with it.
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "app/screens/login/app_entry.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/data_store.h"
#include "tests/app/lan_server_window.h"
#include "tests/net/fake_phone_relay.h"

namespace varokan {
namespace {

class PhoneBridgeStart : public testing::LanServerWindow {};

TEST_F(PhoneBridgeStart, SwitchedOnItStartsAfterOpeningAndBooksAPhonesSale) {
    testing::FakePhoneRelay relay;
    const auto opened = std::chrono::steady_clock::now();
    window->replace_store(window->_open_store("market"));
    StoreInterface& store = *window->shop_store();
    store.add_user("admin1", "pass11", "Admin", "Aysel Quliyeva");
    store.add_user("oper1", "pass22", "Operator", "Orxan Operator");
    const std::string tea = store.add_product(testing::product("Çay Azerçay", 3.4));
    auto& own = dynamic_cast<DataStore&>(store);
    own.conn().run("UPDATE products SET stock = 10 WHERE id = ?", {tea});
    own.reload_products();
    lan->_start_bridge(store);
    EXPECT_EQ(lan->bridge(), nullptr) << "switched off";
    store.set_meta(net::vrbridge::ON_KEY, "1");
    store.set_meta(net::vrbridge::URL_KEY, relay.url());

    ASSERT_TRUE(run_until([&] { return lan->bridge() != nullptr; }, 8000, 5));
    const auto after = std::chrono::steady_clock::now() - opened;
    EXPECT_GE(after, std::chrono::milliseconds(2400));
    EXPECT_EQ(lan->bridge()->url(), relay.url());

    window->geometry("1280x800");
    window->app_entry()._enter_app(Record{{"username", "admin1"}, {"full_name", "Aysel Quliyeva"}, {"role", "Admin"}});
    app::loop::wait(500);
    auto pairing = std::async(std::launch::async, [&] { return lan->bridge()->new_pair("oper1"); });
    testing::TestBridgePhone phone(answer_of(pairing));
    phone.join("Anbar telefonu");
    ASSERT_TRUE(run_until([&] { return phone.fetch() && !phone.catalogue.is_null(); }, 20000, 20));
    EXPECT_EQ(phone.catalogue["products"].size(), 1u);

    phone.send("sale", "s-1",
               Record{{"lines", Record::array({Record{{"id", tea}, {"qty", 2}}})}, {"method", "Nağd"}});
    lan->bridge()->push_now();
    ASSERT_TRUE(run_until([&] { return phone.fetch() && phone.reply_to("s1").has_value(); }, 20000, 20));
    const Record reply = *phone.reply_to("s1");
    ASSERT_EQ(reply["ok"], true) << reply;
    const Record sale = store.get_sale(field(reply["sale"], "id"));
    EXPECT_EQ(field(sale, "cashier_username"), "oper1");
    EXPECT_EQ(field(sale, "terminal"), "📱 Anbar telefonu");
    EXPECT_EQ(lan->bridge()->last_error(), "");
    EXPECT_GT(lan->bridge()->last_ok(), 0);
    app::loop::screenshot("phone_bridge_running", "");

    // A pairing or removal on a worker still holds the bridge: the stop waits for it, and
    // the bridge stays whole under that work.
    std::shared_ptr<net::MobileBridge> held = lan->bridge_share();
    std::atomic<bool> whole{false};
    std::thread worker([&whole, held = std::move(held)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        whole = !held->url().empty();
        held.reset();
    });
    const auto stopping = std::chrono::steady_clock::now();
    window->net_services()._stop_bridge();
    EXPECT_GE(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(350));
    worker.join();
    EXPECT_TRUE(whole);
    EXPECT_EQ(lan->bridge(), nullptr);
}

}  // namespace
}  // namespace varokan
