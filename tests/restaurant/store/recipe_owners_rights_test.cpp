// Which products own recipe lines, asked once for a whole list, and who may write a recipe:
// the back office's roles, checked for the user the store acts for, on this computer as
// over the network.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

Record line_of(const std::string& ing, double gross) {
    return Record::array({Record{{"ingredient_id", ing}, {"qty_gross", gross}}});
}

Texts sorted(Texts t) {
    std::sort(t.begin(), t.end());
    return t;
}

class RecipeOwnersRights : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        flour = make("Un", "raw", "kq", 1.0);
        pastry = make("Qutab", "dish");
        dough = make("Xəmir", "semi", "kq");
        ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
        ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
        // A role of the shop's own stands on its base role.
        ASSERT_TRUE(store->save_role("Aşpaz", "Operator", Record::array({"recipes"})).is_null());
        ASSERT_TRUE(store->add_user("chef1", "pass11", "Aşpaz", "Elçin Aşpaz").is_null());
    }
    std::string flour, pastry, dough;
};

TEST_F(RecipeOwnersRights, OwnerIdsNameEachProductWithLinesOnce) {
    EXPECT_TRUE(rs().rs_recipe_owner_ids().empty());
    line(pastry, flour, 0.2, 0);
    line(pastry, dough, 0.1, 1);
    line(dough, flour, 1.0);
    EXPECT_EQ(sorted(rs().rs_recipe_owner_ids()), sorted({pastry, dough}));
    // An archived owner keeps its lines, and so its place; an emptied recipe leaves it.
    store->archive_products(Record::array({dough}));
    rs().rs_save_recipe(pastry, Record::array(), 1);
    EXPECT_EQ(rs().rs_recipe_owner_ids(), (Texts{dough}));
    // Anyone signed in may ask, as for every list the screens read.
    EXPECT_EQ(call_operation(*store, Caller{"kassa1", false}, "rs_recipe_owner_ids", nullptr,
                             nullptr),
              Record::array({dough}));
}

// A cashier's session, a front-office staff member's and an unknown name are refused and
// store nothing; an operator and an administrator write the recipe.
TEST_F(RecipeOwnersRights, OnlyTheBackOfficeWritesARecipe) {
    for (const std::string who : {"kassa1", "fo:waiter-1", "nobody-known"}) {
        store->set_actor(who, who);
        EXPECT_THROW(rs().rs_save_recipe(pastry, line_of(flour, 0.2), 2), PermissionError) << who;
    }
    EXPECT_FALSE(rs().rs_has_recipe(pastry));
    EXPECT_EQ(count("products WHERE id = ? AND rs_yield = 2", {pastry}), 0);
    EXPECT_TRUE(audit_details("Kalkulyasiya").empty());
    for (const std::string who : {"oper1", "chef1", "admin1"}) {
        store->set_actor(who, who);
        EXPECT_NO_THROW(rs().rs_save_recipe(pastry, line_of(flour, 0.2), 2)) << who;
    }
    EXPECT_EQ(audit_details("Kalkulyasiya").size(), 3u);
}

TEST_F(RecipeOwnersRights, TheNetworkCallIsCheckedForTheCallersRole) {
    const Record args = Record::array({pastry, line_of(flour, 0.3)});
    const std::vector<std::pair<Caller, bool>> callers = {
        {Caller{}, false},
        {Caller{"kassa1", false}, false},
        {Caller{"oper1", false}, true},
        {Caller{"chef1", false}, true},
        {Caller{"admin1", true}, true},
    };
    for (const auto& [caller, may] : callers) {
        store->set_actor("", "");
        rs().rs_save_recipe(pastry, Record::array(), 1);
        // The dispatch refuses before anything runs, whoever the store acts for.
        if (may) {
            EXPECT_NO_THROW(call_operation(*store, caller, "rs_save_recipe", args, nullptr))
                << caller.username;
            EXPECT_TRUE(rs().rs_has_recipe(pastry)) << caller.username;
        } else {
            EXPECT_THROW(call_operation(*store, caller, "rs_save_recipe", args, nullptr),
                         PermissionError)
                << caller.username;
            EXPECT_FALSE(rs().rs_has_recipe(pastry)) << caller.username;
        }
    }
}

}  // namespace
