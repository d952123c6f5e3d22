#include "restaurant/store/staff_session.h"

#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::_pin_hash;
using varokan::restaurant::pin_matches;

namespace {

using StaffSession = RestoranTest;

TEST(PinHash, SameRuleForAGivenSaltAndAFreshSaltEachTime) {
    const auto [salt, hash] = _pin_hash("1234", "00ff10");
    EXPECT_EQ(salt, "00ff10");
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(_pin_hash("1234", "00FF10").second, hash);  // the salt's bytes count, not its case
    EXPECT_NE(_pin_hash("1235", "00ff10").second, hash);
    const auto fresh = _pin_hash("1234");
    EXPECT_EQ(fresh.first.size(), 16u);  // 8 random bytes
    EXPECT_NE(fresh.first, _pin_hash("1234").first);
    EXPECT_TRUE(pin_matches("1234", fresh.first, fresh.second));
    EXPECT_FALSE(pin_matches("1234", "zz", fresh.second));
    EXPECT_FALSE(pin_matches("1234", "", fresh.second));
    EXPECT_THROW(_pin_hash("1234", "xyz"), ValidationError);
}

TEST(PinHash, IsPbkdf2Sha256With20000RoundsSoStoredPinsKeepOpening) {
    // Worked out apart from this program for the salt 0123456789abcdef.
    const std::string salt = "0123456789abcdef";
    const std::string hash = "461a4a55f6f95f8c4780668c49dd1f09d68d402c5db8f27343bf0025ec28cb99";
    EXPECT_EQ(_pin_hash("2468", salt).second, hash);
    EXPECT_TRUE(pin_matches("2468", salt, hash));
    EXPECT_FALSE(pin_matches("2469", salt, hash));
}

TEST_F(StaffSession, LoginFindsTheActiveOwnerOfTheTrimmedPin) {
    add_staff("Aysel", "waiter", "1111");
    add_staff("Kamran", "manager", "2222");
    add_staff("Köhnə", "manager", "3333", false);
    const Record aysel = rs().rs_staff_login(" 1111 ");
    ASSERT_TRUE(aysel.is_object());
    EXPECT_EQ(aysel["name"], "Aysel");
    EXPECT_EQ(aysel["role"], "waiter");
    EXPECT_EQ(text_of(aysel["token"]).size(), 48u);
    for (const Record& pin : {Record("3333"), Record("9999"), Record(""), Record(nullptr)})
        EXPECT_TRUE(rs().rs_staff_login(pin).is_null()) << pin.dump();
    // The token itself is never stored, only its digest.
    EXPECT_EQ(count("rs_staff_sessions WHERE token_hash = ?", {aysel["token"]}), 0);
    EXPECT_EQ(count("rs_staff_sessions"), 1);
}

TEST_F(StaffSession, OperationsActForTheTokensOwnerNotForTheNamesWritten) {
    Record waiter = staff("Aysel", "waiter");
    // A terminal that rewrites name and role does not become a manager.
    Record forged = waiter;
    forged["name"] = "Kamran";
    forged["role"] = "manager";
    const Record acting = rs()._rs_acting_staff(forged);
    EXPECT_EQ(acting["name"], "Aysel");
    EXPECT_EQ(acting["role"], "waiter");
    EXPECT_FALSE(acting.contains("token"));

    const std::vector<Record> refused = {
        nullptr, Record{{"id", acting["id"]}, {"name", "Aysel"}, {"role", "waiter"}},
        Record{{"token", "0000"}}, Record{{"token", 5}}};
    for (const Record& r : refused) EXPECT_THROW(rs()._rs_acting_staff(r), PermissionError);

    // Changing the member in the staff table shows at once; a deactivated one is refused.
    sql("UPDATE rs_staff SET role = 'cashier' WHERE id = ?", {acting["id"]});
    EXPECT_EQ(rs()._rs_acting_staff(waiter)["role"], "cashier");
    sql("UPDATE rs_staff SET active = 0 WHERE id = ?", {acting["id"]});
    EXPECT_THROW(rs()._rs_acting_staff(waiter), PermissionError);
}

TEST_F(StaffSession, LogoutEndsOnlyThatSessionAndSessionsOutliveAReopening) {
    const std::string pin = "5151";
    add_staff("Aysel", "waiter", pin);
    const Record first = rs().rs_staff_login(pin);
    const Record second = rs().rs_staff_login(pin);  // the same member on another terminal
    rs().rs_staff_logout(first);
    EXPECT_THROW(rs()._rs_acting_staff(first), PermissionError);
    EXPECT_EQ(rs()._rs_acting_staff(second)["name"], "Aysel");
    rs().rs_staff_logout(Record{{"token", 7}});  // malformed: nothing happens
    // A session outlives the store being opened again (a queued payment still finds it).
    reopen();
    EXPECT_EQ(rs()._rs_acting_staff(second)["name"], "Aysel");
}

TEST_F(StaffSession, LanCallOfTheLoginReturnsTheRecordWithItsToken) {
    add_staff("Aysel", "waiter", "7777");
    const Caller caller{"kassir", false};
    add_user(caller.username, "Kassir");  // the terminal's logged-in user works the front office
    const Record r =
        call_operation(*store, caller, "rs_staff_login", Record::array({"7777"}), nullptr);
    EXPECT_EQ(r["name"], "Aysel");
    EXPECT_EQ(rs()._rs_acting_staff(r)["name"], "Aysel");
}

}  // namespace
