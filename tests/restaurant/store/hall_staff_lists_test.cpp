// The halls and the staff list the front office reads.
#include <gtest/gtest.h>

#include "restaurant/store/staff_session.h"
#include "store/dispatch.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using HallStaffLists = OrderTest;

Texts names(const Records& rows) {
    Texts out;
    for (const Record& r : rows) out.push_back(text_of(r["name"]));
    return out;
}

// Terras and VIP share sort 2, so the one created first leads; Bar was created last but has the
// lowest sort.
TEST_F(HallStaffLists, HallsBySortThenByCreation) {
    EXPECT_TRUE(rs().rs_halls().empty());
    const std::string terrace = hall("Terras", 2);
    hall("Zal", 1);
    hall("VIP", 2);
    hall("Bar", 0);
    const Records halls = rs().rs_halls();
    EXPECT_EQ(names(halls), (Texts{"Bar", "Zal", "Terras", "VIP"}));
    EXPECT_EQ(halls[2], (Record{{"id", terrace}, {"name", "Terras"}, {"sort", 2}}));
}

// Active staff come first and each group is sorted by name: Aysel would lead by name alone, but
// she is inactive and follows Vüsal. The rows are added in another order, so the sort has to do
// the work.
TEST_F(HallStaffLists, StaffActiveFirstThenByNameAndNeverThePins) {
    EXPECT_TRUE(rs().rs_staff().empty());
    add_staff("Vüsal", "waiter", "1111");
    add_staff("Aysel", "manager", "2222", false);
    const std::string kamran = add_staff("Kamran", "cashier", "3333");
    add_staff("Bəxtiyar", "waiter", "4444", false);
    const Records all = rs().rs_staff();
    EXPECT_EQ(names(all), (Texts{"Kamran", "Vüsal", "Aysel", "Bəxtiyar"}));
    // Comparing the whole record also proves that no PIN field comes along. active is the number
    // 1, not true.
    EXPECT_EQ(all[0], (Record{{"id", kamran},
                              {"name", "Kamran"},
                              {"role", "cashier"},
                              {"active", 1},
                              {"created_at", "2025-03-01T09:00:00"}}));
    EXPECT_EQ(names(rs().rs_staff(true)), (Texts{"Kamran", "Vüsal"}));
    // With nobody active the filter gives an empty list, not an error.
    sql("UPDATE rs_staff SET active = 0");
    EXPECT_TRUE(rs().rs_staff(true).empty());
}

TEST_F(HallStaffLists, AnyLoggedInLanCallerReadsBothByName) {
    hall("Zal");
    add_staff("Vüsal", "waiter", "1111");
    add_staff("Aysel", "manager", "2222", false);
    // Not an administrator, which is enough for reading both lists.
    const Caller cashier{"kassir", false};
    EXPECT_EQ(call_operation(*store, cashier, "rs_halls", Record::array(), nullptr).size(), 1u);
    const Record active =
        call_operation(*store, cashier, "rs_staff", Record::array(), Record{{"active_only", true}});
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]["name"], "Vüsal");
    // Checked again here because this is the result a caller on the network receives.
    EXPECT_FALSE(active[0].contains("pin_hash"));
}

TEST(StaffRoles, TitlesOfTheThreeRolesInOrder) {
    using varokan::restaurant::RS_STAFF_ROLES;
    // A vector of pairs, so the order of the roles is compared as well as their titles.
    EXPECT_EQ(RS_STAFF_ROLES,
              (std::vector<std::pair<std::string, std::string>>{
                  {"waiter", "Ofisiant"}, {"cashier", "Kassir"}, {"manager", "Menecer"}}));
    EXPECT_EQ(varokan::restaurant::RS_PIN_LEN, 4);
}

}  // namespace
