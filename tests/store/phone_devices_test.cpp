// The paired phones, the phone PINs and the two phone rights on a temporary database.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "store/digest.h"
#include "store/phone_devices.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// Every test starts with one active user in each of three roles. The PIN and rights tests look
// these usernames up, so changing a role here changes what those tests expect.
class PhoneDevicesTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
        ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
        ASSERT_TRUE(store->add_user("admin2", "pass11", "Admin", "Aysel Admin").is_null());
    }
    // Names come in list order, which lets the rename test take the first paired phone as element
    // 0.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const Record& d : mobile_devices(*store)) out.push_back(field(d, "name"));
        return out;
    }
};

TEST_F(PhoneDevicesTest, PairingNamesTheFirstFreeNumberAndKeepsOnlyTheKeysDigest) {
    EXPECT_TRUE(mobile_devices(*store).empty());
    // The plain key exists only in this returned pair. The 100-character info is longer than the
    // 80 that are kept, so the cut shows below.
    const auto [first, key] = mobile_add_device(*store, std::string(100, 'i'));
    EXPECT_EQ(field(first, "name"), "Telefon 1");
    EXPECT_FALSE(first.contains("hash"));
    EXPECT_EQ(key.size(), 48u);
    const Record stored = mobile_devices(*store).at(0);
    EXPECT_EQ(field(stored, "hash"), sha256_hex(key));
    EXPECT_EQ(field(stored, "info").size(), 80u);
    // The raw stored text is searched, so the key cannot hide in some other field of the list.
    EXPECT_EQ(text_of(store->get_meta("mobile_devices", "")).find(key), std::string::npos);
    const std::string second = field(mobile_add_device(*store, "").first, "id");
    mobile_add_device(*store, "");
    // Removing the middle phone leaves numbers 1 and 3. Naming the next one by count plus one
    // would give a second "Telefon 3"; the lowest gap gives 2.
    ASSERT_TRUE(mobile_remove_device(*store, second));
    EXPECT_EQ(names(), (std::vector<std::string>{"Telefon 1", "Telefon 3"}));
    EXPECT_EQ(field(mobile_add_device(*store, "").first, "name"), "Telefon 2");
    EXPECT_EQ(audit_details("Mobil kassa").back(), "yeni telefon qoşuldu: Telefon 2 ()");
}

TEST_F(PhoneDevicesTest, OnlyTheKeyGivenAtPairingIsRecognisedAndNotAfterRemoval) {
    const auto [dev, key] = mobile_add_device(*store, "Android");
    // The last wrong key is the real one without its first character, so a partial match must not
    // be enough.
    for (const std::string& wrong : {std::string(), std::string("abc"), key.substr(1)})
        EXPECT_FALSE(mobile_check_device(*store, wrong)) << wrong;
    const std::optional<Record> found = mobile_check_device(*store, key);
    ASSERT_TRUE(found);
    EXPECT_EQ(field(*found, "id"), field(dev, "id"));
    EXPECT_FALSE(found->contains("hash"));
    EXPECT_FALSE(mobile_remove_device(*store, "yoxdur"));
    // The one row comes from the pairing itself.
    EXPECT_EQ(audit_details("Mobil kassa").size(), 1u) << "no row for a device that is not there";
    EXPECT_TRUE(mobile_remove_device(*store, field(dev, "id")));
    EXPECT_FALSE(mobile_check_device(*store, key));
    EXPECT_EQ(audit_details("Mobil kassa").back(), "telefon silindi: Telefon 1");
}

TEST_F(PhoneDevicesTest, UnreadableListIsEmptyAndLoginTouchKeepsOtherFields) {
    // Broken JSON must read as no phones rather than raise an error.
    store->set_meta("mobile_devices", "{bozuq");
    EXPECT_TRUE(mobile_devices(*store).empty());
    // Of the three entries only the last is kept: the first has an empty id and the second is not
    // an object.
    store->set_meta("mobile_devices", R"([{"id":""},5,{"id":"a","name":"X","info":"i"}])");
    ASSERT_EQ(mobile_devices(*store).size(), 1u);
    // Touching an unknown id must neither add an entry nor mark the existing one.
    mobile_touch_device(*store, "yox", "Heç kim");
    EXPECT_FALSE(mobile_devices(*store)[0].contains("user"));
    mobile_touch_device(*store, "a", "Leyla Kassir");
    const Record d = mobile_devices(*store)[0];
    EXPECT_EQ(field(d, "user"), "Leyla Kassir");
    EXPECT_EQ(field(d, "info"), "i");
    EXPECT_FALSE(field(d, "last").empty());
}

TEST_F(PhoneDevicesTest, RenameTrimsCutsAndRefusesBlankOrTakenNames) {
    const std::string a = field(mobile_add_device(*store, "").first, "id");
    mobile_add_device(*store, "");
    // The rows run in order on the same phone, so each starts from the name the previous one left.
    // The last row needs the 40 letters cut to 30 before it: it repeats the phone's current name,
    // which does not count as taken. "Telefon 2" belongs to the other phone.
    const struct { Record name; bool refused; const char* stored; } cases[] = {
        {"  Kassa  ", false, "Kassa"},
        {std::string(40, 'k'), false, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
        {"Telefon 2", true, nullptr},
        {"   ", true, nullptr},
        {std::string(30, 'k'), false, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},  // its own name
    };
    for (const auto& c : cases) {
        const std::optional<std::string> msg = mobile_rename_device(*store, a, c.name);
        EXPECT_EQ(msg.has_value(), c.refused) << c.name;
        if (c.refused) EXPECT_EQ(*msg, "Ad boş və ya təkrar ola bilməz");
        if (c.stored) EXPECT_EQ(names().at(0), c.stored);
    }
}

TEST_F(PhoneDevicesTest, PinRulesAndLogin) {
    for (const char* bad : {"123", "1234567", "12a4"})
        EXPECT_EQ(set_mobile_pin(*store, "kassa1", bad), std::optional<std::string>("PIN 4–6 rəqəm olmalıdır"));
    EXPECT_FALSE(mobile_pin_set(*store, "kassa1"));
    // Blanks around the PIN are trimmed when it is set, but not at login, where "0123 " is refused
    // below. The leading zero shows that PINs are compared as text: "123" does not match.
    EXPECT_FALSE(set_mobile_pin(*store, "kassa1", " 0123 "));
    const std::string first = text_of(store->get_meta("mpin:kassa1", ""));
    EXPECT_EQ(first.find("0123"), std::string::npos);
    const std::optional<Record> user = mobile_login(*store, "kassa1", "0123");
    ASSERT_TRUE(user);
    EXPECT_EQ(*user, (Record{{"username", "kassa1"}, {"full_name", "Leyla Kassir"}, {"role", "Kassir"}}));
    for (const char* wrong : {"123", "0123 ", "9999", ""})
        EXPECT_FALSE(mobile_login(*store, "kassa1", wrong)) << wrong;
    EXPECT_FALSE(set_mobile_pin(*store, "kassa1", "0123"));
    EXPECT_NE(text_of(store->get_meta("mpin:kassa1", "")), first) << "a new salt each time";
    EXPECT_TRUE(mobile_login(*store, "kassa1", "0123"));
    // The PIN stays stored while the user is inactive, yet login fails and the user is no longer
    // offered.
    store->set_active("kassa1", false);
    EXPECT_FALSE(mobile_login(*store, "kassa1", "0123"));
    EXPECT_TRUE(mobile_users(*store).empty());
    // An empty PIN passes the length rule because it means removal, and it works for an inactive
    // user too.
    EXPECT_FALSE(set_mobile_pin(*store, "kassa1", ""));
    EXPECT_FALSE(mobile_pin_set(*store, "kassa1"));
    // Refused PINs and login attempts, good or bad, leave no row here.
    EXPECT_EQ(audit_details("Mobil kassa"),
              (Texts{"kassa1: PIN təyin edildi", "kassa1: PIN təyin edildi", "kassa1: PIN silindi"}));
}

TEST_F(PhoneDevicesTest, UsersWithAPinAreOfferedAdminsFirst) {
    // The cashier's PIN is set first, so the order in which PINs were set cannot explain the admin
    // leading. The operator has no PIN and is left out.
    set_mobile_pin(*store, "kassa1", "1111");
    set_mobile_pin(*store, "admin2", "2222");
    const Records users = mobile_users(*store);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(field(users[0], "username"), "admin2");
    EXPECT_EQ(field(users[1], "username"), "kassa1");
}

TEST_F(PhoneDevicesTest, PhoneRightsByRoleRightsAndSwitchedOffSections) {
    const struct { const char* user; bool price, receive; } plain[] = {
        {"admin2", true, true}, {"oper1", false, true}, {"kassa1", false, false}, {"yox", false, false}};
    for (const auto& c : plain) {
        EXPECT_EQ(mobile_can_price(*store, c.user), c.price) << c.user;
        EXPECT_EQ(mobile_can_receive(*store, c.user), c.receive) << c.user;
    }
    store->set_user_perms("kassa1", Record::array({"product_edit", "recv_edit"}));
    EXPECT_TRUE(mobile_can_price(*store, "kassa1"));
    EXPECT_FALSE(mobile_can_receive(*store, "kassa1")) << "extra rights do not grant receiving";
    // Switching the section off takes receiving from the operator, while the admin keeps it.
    store->set_service_toggles(Record::array({"receiving"}), Record::array());
    EXPECT_FALSE(mobile_can_receive(*store, "oper1"));
    EXPECT_TRUE(mobile_can_receive(*store, "admin2"));
    // The switch must be cleared first, or the new role's receiving section would still be off.
    // This time the right comes from the role's own section list, not from extra rights.
    store->set_service_toggles(Record::array(), Record::array());
    ASSERT_TRUE(store->save_role("Anbarçı", "Kassir", Record::array({"pos", "receiving"})).is_null());
    ASSERT_TRUE(store->update_user("kassa1", "Leyla Kassir", "Anbarçı").is_null());
    EXPECT_TRUE(mobile_can_receive(*store, "kassa1"));
    // Deactivation affects only the receiving check; the price check still answers yes for this
    // admin.
    store->set_active("admin2", false);
    EXPECT_TRUE(mobile_can_price(*store, "admin2"));
    EXPECT_FALSE(mobile_can_receive(*store, "admin2"));
}

}  // namespace
}  // namespace varokan::testing
