// The paired phones and phone PINs from another computer: an administrator's session lists
// the phones without their key digests, renames and removes them and sets PINs; a cashier's
// session is refused every one of these and changes nothing; the rest of the phone till's
// store work (pairing, PIN login, the phone sale...) answers no LAN caller at all.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "store/phone_devices.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

class PhoneDevicesLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            phone = text_of(mobile_add_device(*store, "Android").first["id"]);
            varokan::set_mobile_pin(*store, "kassa1", "1234");
            return Record();
        });
        start_server(default_options());
    }
    // What the phone till keeps: the device list and the cashier's PIN, as stored.
    Record kept() {
        return on_window([&] {
            return Record{{"devs", store->get_meta("mobile_devices", "")},
                          {"pin", store->get_meta("mpin:kassa1", "")}};
        });
    }

    std::string phone;
};

struct AdminCall {
    const char* name;
    Record args;
};

std::vector<AdminCall> admin_calls(const std::string& phone) {
    return {{"mobile_devices", Record::array()},
            {"mobile_rename_device", {phone, "Kassa telefonu"}},
            {"set_mobile_pin", {"kassa1", "9999"}},
            {"set_mobile_pin", {"admin1", "9999"}},
            {"mobile_pin_set", {"kassa1"}},
            {"mobile_remove_device", {phone}}};
}

TEST_F(PhoneDevicesLan, ACashiersSessionIsRefusedAndNothingChanges) {
    const std::string cashier = login("kassa1", "pass11");
    const Record before = kept();
    for (const AdminCall& c : admin_calls(phone)) {
        const Record r = call(cashier, c.name, c.args);
        EXPECT_FALSE(r.contains("result")) << c.name << " " << r.dump();
        EXPECT_EQ(field(r, "msg"), "İcazə yoxdur") << c.name << " " << r.dump();
    }
    EXPECT_EQ(kept(), before);
}

TEST_F(PhoneDevicesLan, AnAdministratorManagesPhonesAndPinsAndARemovalIsHeard) {
    std::vector<std::string> heard;
    const int watch = watch_device_removals([&](const std::string& id) { heard.push_back(id); });
    const std::string admin = login("admin1", "123");

    const Record listed = call(admin, "mobile_devices")["result"];
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    EXPECT_EQ(field(listed[0], "name"), "Telefon 1");
    EXPECT_FALSE(listed[0].contains("hash")) << "the key digest never leaves the computer";

    EXPECT_EQ(call(admin, "mobile_rename_device", {phone, "  Kassa telefonu  "})["result"], nullptr);
    EXPECT_EQ(call(admin, "mobile_rename_device", {phone, " "})["result"],
              "Ad boş və ya təkrar ola bilməz");
    EXPECT_EQ(field(call(admin, "mobile_devices")["result"][0], "name"), "Kassa telefonu");

    EXPECT_EQ(call(admin, "set_mobile_pin", {"kassa1", "12a4"})["result"], "PIN 4–6 rəqəm olmalıdır");
    EXPECT_EQ(call(admin, "set_mobile_pin", {"kassa1", ""})["result"], nullptr);
    EXPECT_EQ(call(admin, "mobile_pin_set", {"kassa1"})["result"], false);
    EXPECT_EQ(call(admin, "set_mobile_pin", {"kassa1", "0123"})["result"], nullptr);
    EXPECT_EQ(call(admin, "mobile_pin_set", {"kassa1"})["result"], true);
    EXPECT_TRUE(on_window([&] { return Record(mobile_login(*store, "kassa1", "0123").has_value()); }));

    EXPECT_EQ(call(admin, "mobile_remove_device", {phone})["result"], true);
    EXPECT_EQ(call(admin, "mobile_remove_device", {phone})["result"], false);
    end_device_removal_watch(watch);
    // A phone till running on this computer hears it and ends the phone's sessions.
    EXPECT_EQ(heard, (std::vector<std::string>{phone}));
    EXPECT_TRUE(call(admin, "mobile_devices")["result"].empty());
}

// Pairing, the key check, PIN login and the phone's store work act for a phone session's user
// and count its PIN tries: no LAN caller reaches them, an administrator neither.
TEST_F(PhoneDevicesLan, ThePhoneTillsOwnStoreWorkAnswersNoLanCaller) {
    const std::string admin = login("admin1", "123");
    const Record user{{"username", "admin1"}, {"full_name", "Admin"}, {"role", "Admin"}};
    const AdminCall calls[] = {
        {"mobile_add_device", {"Android"}},
        {"mobile_check_device", {"key"}},
        {"mobile_touch_device", {phone, "Leyla"}},
        {"mobile_login", {"kassa1", "1234"}},
        {"mobile_users", Record::array()},
        {"mobile_can_price", {"kassa1"}},
        {"mobile_can_receive", {"kassa1"}},
        {"mobile_sale", {user, "Telefon 1", Record::array(), "Nağd"}},
        {"mobile_receipt", {user, "Telefon 1", Record::array()}},
        {"mobile_add_product", {user, Record{{"name", "Çay"}, {"price", 2}}}},
    };
    const Record before = kept();
    for (const AdminCall& c : calls) {
        const Record r = call(admin, c.name, c.args);
        EXPECT_FALSE(r.contains("result")) << c.name << " " << r.dump();
        EXPECT_TRUE(r.contains("error")) << c.name << " " << r.dump();
    }
    EXPECT_EQ(kept(), before);
}

}  // namespace
}  // namespace varokan::testing
