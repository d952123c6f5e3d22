/*
 * Checks what a staff member may do in the front office, in two halves. The first calls the static
 * rs_can without any store, passing a staff record, an action name and a rules record, and
 * compares the answer with a table. The second needs the fixture's store, because rs_fo_settings
 * builds such a rules record from rows in meta.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;
using varokan::restaurant::RestoranStore;

namespace {

TEST(StaffRights, EachRoleMayDoWhatTheFrontOfficeRulesAllow) {
    const Record manager = {{"role", "manager"}}, cashier = {{"role", "cashier"}},
                 waiter = {{"role", "waiter"}}, host = {{"role", "host"}};
    // The two switches work in opposite directions: waiter_pay on lets a waiter take payment,
    // while waiter_own on takes "others" away from the waiter.
    const Record off = {{"waiter_pay", false}, {"waiter_own", false}};
    const Record on = {{"waiter_pay", true}, {"waiter_own", true}};
    struct Case {
        Record staff;
        const char* action;
        Record fo;
        bool want;
    };
    // Null rules give a waiter the same answers as the record with both switches off: "pay" is
    // refused and "others" is allowed. In the rows tested here a null staff record gets no more
    // than a waiter would.
    const std::vector<Case> cases = {
        {manager, "void", nullptr, true},  {manager, "price", nullptr, true},
        {cashier, "void", on, false},      {cashier, "discount", nullptr, true},
        {cashier, "shift", nullptr, true}, {cashier, "price", nullptr, true},
        {waiter, "move", nullptr, true},   {waiter, "discount", on, false},
        {waiter, "shift", on, false},      {waiter, "void", on, false},
        {waiter, "price", on, false},      {waiter, "pay", off, false},
        {waiter, "pay", on, true},         {waiter, "others", off, true},
        {waiter, "others", on, false},     {waiter, "pay", nullptr, false},
        {waiter, "others", nullptr, true}, {host, "pay", on, true},
        {nullptr, "move", nullptr, true},  {nullptr, "pay", nullptr, false},
        {nullptr, "others", on, false},    {Record::object(), "void", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoranStore::rs_can(c.staff, c.action, c.fo), c.want)
            << c.staff.dump() << " " << c.action << " " << c.fo.dump();
}

using FrontOfficeRules = RestoranTest;

Record rules(bool own, bool pay, bool tickets) {
    const Record stations = Record::array({{{"id", "kitchen"}, {"name", "Mətbəx"}, {"printer", ""}},
                                           {{"id", "bar"}, {"name", "Bar"}, {"printer", ""}}});
    return {{"waiter_own", own}, {"waiter_pay", pay}, {"tickets", tickets},
            {"stations", stations}, {"service_pct", 0.0}};
}

// Whole records are compared, so the two default stations and the zero service percentage are
// checked along with the three switches.
TEST_F(FrontOfficeRules, TheRulesAreOffUntilSetToOne) {
    EXPECT_EQ(rs().rs_fo_settings(), rules(false, false, false));
    sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_waiter_own', '1'), "
        "('rs_waiter_pay', 'yes'), ('rs_tickets', 'true')");
    // Of the values '1', 'yes' and 'true' just '1' turns a rule on.
    EXPECT_EQ(rs().rs_fo_settings(), rules(true, false, false));
    sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_tickets', '1'), "
        "('rs_waiter_own', '')");
    EXPECT_EQ(rs().rs_fo_settings(), rules(false, false, true));
}

}  // namespace
