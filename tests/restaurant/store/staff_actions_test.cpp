#include "restaurant/store/staff_actions.h"

#include <gtest/gtest.h>

#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {
namespace {

TEST(StaffActions, EachActionKeepsItsNameBothWays) {
    const std::pair<StaffAction, const char*> rows[] = {
        {StaffAction::Pay, "pay"},     {StaffAction::Discount, "discount"},
        {StaffAction::Void, "void"},   {StaffAction::Shift, "shift"},
        {StaffAction::Move, "move"},   {StaffAction::Others, "others"},
        {StaffAction::Price, "price"},
    };
    for (const auto& [action, name] : rows) {
        EXPECT_EQ(staff_action_name(action), name);
        EXPECT_EQ(staff_action_of(name), action) << name;
    }
    for (const char* unknown : {"", "Pay", "VOID", "move ", "checkout"})
        EXPECT_EQ(staff_action_of(unknown), std::nullopt) << unknown;
}

TEST(StaffActions, ANameNoActionHasIsTheCashiersButNoWaitersRight) {
    // A network terminal of another version may send a name this one does not know: the
    // manager and the cashier keep every right but voiding, a waiter gets none of it.
    const Record fo{{"waiter_pay", true}, {"waiter_own", false}};
    for (const char* unknown : {"", "refund", "Move"}) {
        EXPECT_TRUE(RestoranStore::rs_can(Record{{"role", "manager"}}, unknown, fo)) << unknown;
        EXPECT_TRUE(RestoranStore::rs_can(Record{{"role", "cashier"}}, unknown, fo)) << unknown;
        EXPECT_FALSE(RestoranStore::rs_can(Record{{"role", "waiter"}}, unknown, fo)) << unknown;
    }
}

}  // namespace
}  // namespace varokan::restaurant
