// The staff list as the setup keeps it: roles, PINs that are checked and stored only as a
// salted hash, members made inactive, and what the LAN lets through.
#include <gtest/gtest.h>

#include <functional>

#include "restaurant/store/staff_session.h"
#include "store/clock.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::_pin_hash;

namespace {

class StaffRoster : public RestoranTest {
  protected:
    // Reads the table row directly, so the tests can see the salt and hash columns and members who
    // are inactive.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM rs_staff WHERE id = ?", {id});
    }
    // Turns the null record of a failed login into "", which lets a test compare the result with
    // an id in one line.
    std::string login_id(const Record& pin) {
        const Record member = rs().rs_staff_login(pin);
        return member.is_null() ? "" : text_of(member["id"]);
    }
};

// Several rows break more than one rule at once, and the expected message shows which check comes
// first. A null name with role "boss" and PIN "1" is refused for the name; with a name given, the
// same role and PIN are refused for the role.
TEST_F(StaffRoster, RefusalsInTheirOrderWriteNothing) {
    const std::string taken = rs().rs_save_staff("Aysel", "manager", "2580");
    struct Case {
        Record name, role, pin, sid;
        std::string message;
    };
    const std::string length = "PIN 4 rəqəmdən ibarət olmalıdır";
    // A PIN of spaces gets the length message, while an empty or null one gets "PIN yazın", so the
    // two cases are kept apart. " 0123 " is refused as too easy rather than too long, which shows
    // that outer spaces are trimmed before the digits are judged. An empty sid means a new member,
    // just as null does, but an unknown sid is refused.
    const std::vector<Case> cases = {
        {"  ", "waiter", "1357", nullptr, "Adı yazın"},
        {nullptr, "boss", "1", nullptr, "Adı yazın"},
        {"Vüsal", "boss", "1", nullptr, "Vəzifə düzgün deyil"},
        {"Vüsal", nullptr, "1357", nullptr, "Vəzifə düzgün deyil"},
        {"Vüsal", "waiter", "135", nullptr, length},
        {"Vüsal", "waiter", "13579", nullptr, length},
        {"Vüsal", "waiter", "13a7", nullptr, length},
        {"Vüsal", "waiter", "   ", nullptr, length},
        {"Vüsal", "waiter", "１３５７", nullptr, length},  // digits of another script
        {"Vüsal", "waiter", "7777", nullptr, "Bu PIN çox asandır — başqasını seçin"},
        {"Vüsal", "waiter", "1234", nullptr, "Bu PIN çox asandır — başqasını seçin"},
        {"Vüsal", "waiter", "4321", nullptr, "Bu PIN çox asandır — başqasını seçin"},
        {"Vüsal", "waiter", " 0123 ", nullptr, "Bu PIN çox asandır — başqasını seçin"},
        {"Vüsal", "waiter", "2580", nullptr, "Bu PIN artıq başqa işçiyə aiddir"},
        {"Vüsal", "waiter", nullptr, nullptr, "PIN yazın"},
        {"Vüsal", "waiter", "", "", "PIN yazın"},
        {"Vüsal", "waiter", "1357", "yoxdur", "İşçi tapılmadı"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal([&] { rs().rs_save_staff(c.name, c.role, c.pin, c.sid); }), c.message)
            << c.pin.dump();
    // The one row and the one audit entry belong to Aysel, saved before the loop, so none of the
    // refused calls left anything in either table.
    EXPECT_EQ(count("rs_staff"), 1);
    EXPECT_EQ(audit_details("Front office: işçi"), (Texts{"Aysel (Menecer)"}));
    // Other runs of digits are fine.
    for (const char* pin : {"2345", "6789", "9876"})
        EXPECT_EQ(refusal([&] { rs().rs_save_staff("Vüsal", "waiter", pin); }), "") << pin;
    // New ids are 12 characters long.
    EXPECT_EQ(taken.size(), 12u);
}

TEST_F(StaffRoster, TheStoredRowHoldsOnlyASaltedHash) {
    set_fake_now(local_time(2025, 3, 1, 9, 30, 0));
    // Passes false for active on purpose, together with a null id, to show that the flag has no
    // effect when a member is created.
    const std::string id = rs().rs_save_staff("  Vüsal ", "waiter", " 2468 ", nullptr, false);
    set_fake_now(std::nullopt);
    const Record r = row(id);
    EXPECT_EQ(r["name"], "Vüsal");
    EXPECT_EQ(r["role"], "waiter");
    EXPECT_EQ(r["active"], 1);  // a new member always starts active
    EXPECT_EQ(r["created_at"], "2025-03-01T09:30:00");
    // The salt is 8 bytes and the hash 32 bytes, both written as hex, hence 16 and 64 characters.
    EXPECT_EQ(text_of(r["pin_salt"]).size(), 16u);
    EXPECT_EQ(text_of(r["pin_hash"]).size(), 64u);
    // Hashing the trimmed PIN again with the stored salt must give the stored hash, which is how a
    // login can check a PIN that is not kept anywhere.
    EXPECT_EQ(_pin_hash("2468", text_of(r["pin_salt"])).second, r["pin_hash"]);
    EXPECT_EQ(count("rs_staff WHERE pin_salt LIKE '%2468%' OR pin_hash LIKE '%2468%'") +
                  count("audit_log WHERE details LIKE '%2468%'"),
              0);
    EXPECT_EQ(login_id("2468"), id);
    EXPECT_EQ(login_id(" 2468 "), id);
    EXPECT_EQ(audit_details("Front office: işçi"), (Texts{"Vüsal (Ofisiant)"}));
}

TEST_F(StaffRoster, AnEditKeepsOrRenewsThePinAndMayRetireTheMember) {
    const std::string id = rs().rs_save_staff("Vüsal", "waiter", "2468");
    // Kept as a snapshot: the later checks compare the current salt and hash with these values.
    const Record first = row(id);
    // An empty PIN in an edit means "leave it as it is", so name and role change while the hash
    // stays.
    EXPECT_EQ(rs().rs_save_staff("Vüsal Əliyev", "cashier", "", id), id);
    EXPECT_EQ(row(id)["pin_hash"], first["pin_hash"]);
    EXPECT_EQ(row(id)["role"], "cashier");
    // The check for a PIN already in use must leave out the member being edited, or this save
    // would be refused. Typing the same PIN still draws a new salt, so the hash changes too.
    rs().rs_save_staff("Vüsal Əliyev", "cashier", "2468", id);  // the own PIN again
    EXPECT_NE(row(id)["pin_salt"], first["pin_salt"]);
    EXPECT_NE(row(id)["pin_hash"], first["pin_hash"]);
    EXPECT_EQ(login_id("2468"), id);

    // Deactivating needs no PIN. The row stays in the table, but the member drops out of login,
    // the active list and the data for offline login.
    rs().rs_save_staff("Vüsal Əliyev", "cashier", nullptr, id, false);
    EXPECT_EQ(row(id)["active"], 0);
    EXPECT_EQ(login_id("2468"), "");
    EXPECT_EQ(rs().rs_staff(true).size(), 0u);
    EXPECT_EQ(rs().rs_staff().size(), 1u);
    EXPECT_TRUE(rs().rs_staff_auth_data().empty());
    EXPECT_EQ(audit_details("Front office: işçi").back(), "Vüsal Əliyev (Kassir) — deaktiv");

    // The PIN of a member who left may go to someone else: the member comes back only with
    // a PIN typed again, and not with one another active member holds.
    const std::string kamran = rs().rs_save_staff("Kamran", "manager", "2468");
    // Without this rule, bringing the member back with the old hash could leave two active members
    // with the same PIN, because 2468 was free for Kamran to take in the meantime.
    EXPECT_EQ(refusal([&] { rs().rs_save_staff("Vüsal Əliyev", "cashier", nullptr, id, true); }),
              "İşçini yenidən aktiv etmək üçün PIN yazın");
    EXPECT_EQ(refusal([&] { rs().rs_save_staff("Vüsal Əliyev", "cashier", "2468", id, true); }),
              "Bu PIN artıq başqa işçiyə aiddir");
    EXPECT_EQ(row(id)["active"], 0);
    rs().rs_save_staff("Vüsal Əliyev", "cashier", "1357", id, true);
    // Each PIN now leads to exactly one member: 2468 to its new holder and 1357 to the one who
    // came back.
    EXPECT_EQ(login_id("2468"), kamran);
    EXPECT_EQ(login_id("1357"), id);
    EXPECT_EQ(rs().rs_staff_auth_data().size(), 2u);
    // An active member's edit without a PIN keeps the PIN as before.
    EXPECT_EQ(rs().rs_save_staff("Vüsal", "cashier", "", id, true), id);
    EXPECT_EQ(login_id("1357"), id);
}

TEST_F(StaffRoster, LoginWithoutAUsablePinFindsNobody) {
    // A member has to exist, otherwise finding nobody would prove nothing about the PINs below.
    rs().rs_save_staff("Vüsal", "waiter", "2468");
    // Four tries stay below the fifth wrong PIN that locks a terminal, so each one is answered
    // with a null record and not with a lock error.
    for (const Record& pin : {Record(nullptr), Record(""), Record("24"), Record("abcd")})
        EXPECT_TRUE(rs().rs_staff_login(pin).is_null()) << pin.dump();
}

TEST_F(StaffRoster, OfflineLoginDataMatchesTheServersHashes) {
    const std::string id = rs().rs_save_staff("Vüsal", "waiter", "2468");
    const Records data = rs().rs_staff_auth_data();
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0]["id"], id);
    // The exact field count makes this test fail when a column is added to the data, so that
    // widening it has to be a deliberate step.
    EXPECT_EQ(Record(data[0]).size(), 5u);
    EXPECT_TRUE(restaurant::pin_matches("2468", text_of(data[0]["pin_salt"]),
                                        text_of(data[0]["pin_hash"])));
    // Without a salt argument each call draws its own, so equal PINs give different pairs; passing
    // the first salt back in repeats the first pair exactly.
    const auto [salt1, hash1] = _pin_hash("2468");
    const auto [salt2, hash2] = _pin_hash("2468");
    EXPECT_NE(salt1, salt2);
    EXPECT_NE(hash1, hash2);
    EXPECT_EQ(_pin_hash("2468", salt1), std::make_pair(salt1, hash1));
}

TEST_F(StaffRoster, OverTheLanOnlyAnAdministratorSavesAndNobodyReadsTheHashes) {
    const Caller cashier{"kassir1", false}, admin{"admin1", true};
    // Arguments travel by name here, with null in place of the positional list.
    const Record args{{"name", "Vüsal"}, {"role", "waiter"}, {"pin", "2468"}};
    EXPECT_THROW(call_operation(*store, cashier, "rs_save_staff", nullptr, args), PermissionError);
    // The refusal has to come before the save runs, so the table is still empty.
    EXPECT_EQ(count("rs_staff"), 0);
    const Record id = call_operation(*store, admin, "rs_save_staff", nullptr, args);
    EXPECT_EQ(row(text_of(id))["name"], "Vüsal");
    // Being an administrator does not help: the hashes are refused to both callers over the LAN,
    // although a direct call on the store returns them.
    for (const Caller& who : {cashier, admin})
        EXPECT_THROW(call_operation(*store, who, "rs_staff_auth_data", nullptr, nullptr),
                     PermissionError);
}

}  // namespace
