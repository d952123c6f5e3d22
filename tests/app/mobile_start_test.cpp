// The phone till started by the window of a computer that holds the database: switched on,
// it pairs a phone with the shop's join code and logs a user in, its store work done on the
// window thread; switched off, or on the restaurant's store, nothing listens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "net/mobile_server.h"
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

}  // namespace
}  // namespace varokan
