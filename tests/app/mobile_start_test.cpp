// The phone till started by the window of a computer that holds the database: switched on,
// it pairs a phone with the shop's join code and logs a user in, its store work done on the
// window thread; switched off, or on the restaurant's store, nothing listens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "app/screens/login/app_entry.h"
#include "net/mobile_server.h"
#include "store/digest.h"
#include "store/phone_devices.h"
#include "tests/app/lan_server_window.h"

namespace varokan {
namespace {

class MobileStart : public testing::LanServerWindow {
  protected:
    Record post(int port, const std::string& path, const Record& body) {
        auto answer = std::async(std::launch::async, [=] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(20);
            auto r = client.Post(path, body.dump(), "application/json");
            return r ? Record::parse(r->body) : Record{{"error", "bağlantı yoxdur"}};
        });
        return answer_of(answer);
    }
};

TEST_F(MobileStart, SwitchedOnItPairsAPhoneAndLogsAUserIn) {
    serve_on_free_port();
    StoreInterface& store = *window->shop_store();
    const int port = testing::free_tcp_port();
    store.set_meta("mobile_port", std::to_string(port));
    store.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    ASSERT_FALSE(set_mobile_pin(store, "kassa1", "4321"));
    lan->_start_mobile(store);
    EXPECT_EQ(lan->mobile(), nullptr) << "switched off";
    store.set_meta("mobile_on", "1");
    lan->_start_mobile(store);
    ASSERT_NE(lan->mobile(), nullptr);
    EXPECT_EQ(lan->mobile()->port(), port);
    const Record paired = post(port, "/api/pair", {{"code", join_code()}, {"info", "Android"}});
    ASSERT_EQ(field(paired, "name"), "Telefon 1") << paired;
    EXPECT_EQ(mobile_devices(store).size(), 1u);
    const Record in = post(port, "/api/login", {{"dev", paired["dev"]}, {"username", "kassa1"}, {"pin", "4321"}});
    EXPECT_EQ(field(in, "terminal"), "Telefon 1") << in;
    EXPECT_EQ(field(mobile_devices(store)[0], "user"), "Leyla Kassir");
    window->net_services()._stop_server();
    EXPECT_EQ(lan->mobile(), nullptr);
}

// The phone till of the running window: goods received from one phone and sold from another
// are booked for each phone's user on the window thread; the sale comes back with the till's
// own receipt for the phone's printer.
TEST_F(MobileStart, PhonesReceiveAndSellInTheRunningWindow) {
    serve_on_free_port();
    StoreInterface& store = *window->shop_store();
    const int port = testing::free_tcp_port();
    store.set_meta("mobile_port", std::to_string(port));
    store.set_meta("mobile_on", "1");
    store.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    store.add_user("oper1", "pass22", "Operator", "Orxan Operator");
    ASSERT_FALSE(set_mobile_pin(store, "kassa1", "4321"));
    ASSERT_FALSE(set_mobile_pin(store, "oper1", "8765"));
    const std::string tea = store.add_product(testing::product("Çay Azerçay", 3.4));
    lan->_start_mobile(store);
    ASSERT_NE(lan->mobile(), nullptr);
    auto phone_of = [&](const std::string& user, const std::string& pin) {
        const Record paired = post(port, "/api/pair", {{"code", join_code()}, {"info", "Android"}});
        const Record in = post(port, "/api/login", {{"dev", paired["dev"]}, {"username", user}, {"pin", pin}});
        return Record{{"dev", paired["dev"]}, {"token", in["token"]}};
    };
    Record receiving = phone_of("oper1", "8765");
    receiving["lines"] = Record::array({Record{{"id", tea}, {"qty", 5}, {"cost", 2}}});
    receiving["rid"] = "q1";
    const Record received = post(port, "/api/receipt", receiving);
    ASSERT_EQ(received["lines"], 1) << received;

    // The seller's till stands open on the computer, in the seller's shift, while the phone
    // sells into that shift.
    const std::string shift = field(store.open_shift("kassa1", "Leyla Kassir", 50), "id");
    window->geometry("1280x800");
    window->app_entry()._enter_app(Record{{"username", "kassa1"}, {"full_name", "Leyla Kassir"}, {"role", "Kassir"}});
    app::loop::wait(1500);
    Record selling = phone_of("kassa1", "4321");
    selling["lines"] = Record::array({Record{{"id", tea}, {"qty", 2}}});
    selling["method"] = "Nağd";
    selling["given"] = 10;
    selling["cols"] = 48;
    selling["sale_id"] = "t1";
    const Record sold = post(port, "/api/sale", selling);
    ASSERT_EQ(sold["sale"]["total"], 6.8) << sold;
    EXPECT_EQ(sold["sale"]["change"], 3.2);
    EXPECT_NE(field(sold, "text").find("Çay Azerçay"), std::string::npos) << sold;
    EXPECT_FALSE(base64_decode(field(sold, "escpos")).value_or("").empty()) << sold;
    app::loop::settle();  // the till's line is refreshed from the window's queue
    const Record stored = store.get_sale("t1");
    EXPECT_EQ(field(stored, "cashier_username"), "kassa1");
    EXPECT_EQ(field(stored, "shift_id"), shift);
    for (const Record& p : *store.products())
        if (field(p, "id") == tea) EXPECT_DOUBLE_EQ(number_of(p["stock"]), 3);
    app::loop::screenshot("phone_till_sale_in_window", "");
}

}  // namespace
}  // namespace varokan
