// The retail program itself with the phone app switched on: its bridge starts 2.5 s after
// the store opens and, against the fake relay on the loopback, books the sale a paired phone
// sent while the program was not running, answers the phone and gives it the catalogue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "net/vrbridge.h"
#include "net/vrbridge_relay.h"
#include "store/digest.h"
#include "tests/app/till_programs.h"
#include "tests/net/fake_phone_relay.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

class PhoneBridgeProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        relay = std::make_unique<FakePhoneRelay>();  // its authority is trusted from here on
        program = std::make_unique<TillProgram>(Record::object());
        set_data_dir(program->folder());
        // The shop registered at the relay and a phone of the operator paired, as an
        // administrator's pairing left them.
        net::vrbridge::RelayExchange exchange(relay->url());
        const Record login = exchange.register_shop("Bərəkət Market");
        const std::string code = random_digits(10), key = random_bytes(32);
        exchange.pair(field(login, "shop"), field(login, "token"), sha256_hex(code));
        phone = std::make_unique<TestBridgePhone>(Record{{"v", 1}, {"u", relay->url()}, {"s", login["shop"]},
                                                         {"c", code}, {"k", base64_encode(key)}}
                                                      .dump());
        phone->join("Anbar telefonu");
        std::unique_ptr<DataStore> s = book();
        s->set_meta("business_name", "Bərəkət Market");  // past the first-start questions
        s->add_user("oper1", "pass22", "Operator", "Orxan Operator");
        Record tea = product("Çay Azerçay", 3.4);
        tea_id = s->add_product(tea);
        set_stock(*s, tea_id, 10);
        net::vrbridge::set_relay_login(*s, {field(login, "shop"), field(login, "token")});
        net::vrbridge::bind_device(*s, phone->dev(), "oper1", "Anbar telefonu", key);
        s->set_meta(net::vrbridge::ON_KEY, "1");
        s->set_meta(net::vrbridge::URL_KEY, relay->url());
        s->close();
    }
    void TearDown() override {
        program.reset();
        relay.reset();
    }
    std::unique_ptr<DataStore> book() { return open_store("market", program->folder() + "/varokan_market.db"); }

    std::unique_ptr<FakePhoneRelay> relay;
    std::unique_ptr<TillProgram> program;
    std::unique_ptr<TestBridgePhone> phone;
    std::string tea_id;
};

TEST_F(PhoneBridgeProgram, SwitchedOnTheBridgeStartsAfterOpeningAndBooksThePhonesSale) {
    phone->send("sale", "s-1",
                Record{{"lines", Record::array({Record{{"id", tea_id}, {"qty", 2}}})}, {"method", "Kart"}});
    TillProgram& t = *program;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(t.wait_for_interpreter(60s)) << t.output();
    t.send("wm geometry . 1366x768+0+0");
    ASSERT_TRUE(TillProgram::wait_until([&] { return relay->calls("pull") > 0; }, 60s)) << t.net_log();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2500ms);
    ASSERT_TRUE(TillProgram::wait_until([&] { return phone->fetch() && phone->reply_to("s1").has_value(); }, 60s))
        << t.net_log();
    const Record reply = *phone->reply_to("s1");
    ASSERT_EQ(reply["ok"], true) << reply;
    t.shoot("phone_bridge_program");
    ASSERT_TRUE(TillProgram::wait_until([&] { return !phone->catalogue.is_null(); }, 30s));
    EXPECT_EQ(field(phone->catalogue["user"], "username"), "oper1");
    t.stop();

    std::unique_ptr<DataStore> s = book();
    const Records sales = s->query_sales();
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(field(sales[0], "cashier_username"), "oper1");
    EXPECT_EQ(field(sales[0], "terminal"), "📱 Anbar telefonu");
    EXPECT_EQ(field(sales[0], "payment_method"), "Kart");
}

}  // namespace
}  // namespace varokan::testing
