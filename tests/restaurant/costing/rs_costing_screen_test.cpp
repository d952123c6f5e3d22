// The costing screen: the dish list and the recipe editor opened from it.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "tests/restaurant/costing/costing_fixture.h"

namespace varokan::restaurant {
namespace {

TEST_F(RsCostingTest, ARecipeOpensWithItsStoredLines) {
    const std::string flour = raw("Un", "kq", 1.2);
    const std::string pastry = add("Qutab", "dish", Record{{"price", 3}});
    rs().rs_save_recipe(pastry, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.2}, {"unit", "q"}}}), 1);
    RsCostingScreen& s = open_recipe(pastry);
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, flour);
    EXPECT_EQ(s._rc_lines[0].unit, "q");
    EXPECT_DOUBLE_EQ(s._rc_lines[0].gross, 0.2);
    EXPECT_FALSE(s._rc_lines[0].net.has_value());
    EXPECT_EQ(s._rc_lt->items(), (Texts{flour}));
}

}  // namespace
}  // namespace varokan::restaurant
