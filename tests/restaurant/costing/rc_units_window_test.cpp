// Line units on the real window: stored lines load in a unit their ingredient allows, and
// each toggle is remembered per ingredient unit for the window's life.
#include <gtest/gtest.h>

#include "tests/restaurant/costing/rc_table_fixture.h"

namespace varokan::restaurant {
namespace {

// The empty subclass gives these tests a suite name of their own while they keep the table
// fixture's setup and helpers.
class RcUnitsTest : public RcTableTest {};

TEST_F(RcUnitsTest, StoredLinesLoadInAnAllowedUnit) {
    // Flour is kept in kq, so its ml is replaced by kq; milk may keep ml; eggs have a single unit,
    // which replaces the q. The quantities are not rescaled.
    rs().rs_save_recipe(qutab,
                        Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.2}, {"unit", "ml"}},
                                       Record{{"ingredient_id", milk}, {"qty_gross", 0.1}, {"unit", "ml"}},
                                       Record{{"ingredient_id", eggs}, {"qty_gross", 2}, {"unit", "q"}}}),
                        1);
    RsCostingScreen& sc = open_recipe(qutab);
    ASSERT_EQ(sc._rc_lines.size(), 3u);
    EXPECT_EQ(sc._rc_lines[0].unit, "kq");
    EXPECT_EQ(sc._rc_lines[1].unit, "ml");
    EXPECT_EQ(sc._rc_lines[2].unit, "ədəd");
    // 0.1 l shows as 100 ml. Without a net of its own the line repeats the gross in the net column
    // and leaves the loss empty; the cost is 0.1 × 2.00 = 0.20.
    EXPECT_EQ(row(milk), (Texts{"Süd", "100", "100", "ml  ⇄", "", "2.00 ₼ / l", "0.20 ₼"}));
}

TEST_F(RcUnitsTest, TogglesAreRememberedPerIngredientUnit) {
    RsCostingScreen& sc = open_new_lines();
    sc._rc_lines.push_back(fresh(milk, "Süd", "l", "l", 2));
    sc._rc_redraw();
    // Lines that are merely present teach nothing; an entry is written only by a toggle.
    EXPECT_TRUE(sc.memory().last_unit.empty());
    // The key is the ingredient's unit and the value is the unit the line ends up in, so one entry
    // serves every ingredient kept in kq.
    sc._rc_toggle_unit(meat);  // kq → q
    EXPECT_EQ(sc.memory().last_unit, (std::map<std::string, std::string>{{"kq", "q"}}));
    EXPECT_EQ(rs_costing_memory(*window).last_unit.at("kq"), "q");
    sc._rc_toggle_unit(milk);  // l → ml
    EXPECT_EQ(sc.memory().last_unit, (std::map<std::string, std::string>{{"kq", "q"}, {"l", "ml"}}));
    // Neither a single-unit ingredient nor an id that matches no line may add an entry, hence the
    // size of 2 below.
    sc._rc_toggle_unit(eggs);  // one unit only: nothing
    sc._rc_toggle_unit("nope");
    EXPECT_EQ(sc.memory().last_unit.size(), 2u);
    EXPECT_EQ(row(meat)[3], "q  ⇄");
    EXPECT_EQ(row(milk)[3], "ml  ⇄");
    // Another recipe opened keeps what was learnt.
    open_stored();
    EXPECT_EQ(s().memory().last_unit.at("kq"), "q");
}

TEST_F(RcUnitsTest, ATogglePassesTheNetAlongAndMarksTheRecipe) {
    // Stored as 0.15 kq and shown as 150 q. After the toggle the same 150 means kq, so the kept
    // gross grows a thousandfold.
    rs().rs_save_recipe(qutab,
                        Record::array({Record{{"ingredient_id", meat}, {"qty_gross", 0.15}, {"qty_net", 0.12}, {"unit", "q"}}}),
                        1);
    RsCostingScreen& sc = open_recipe(qutab);
    EXPECT_FALSE(sc._rc_dirty);
    sc._rc_toggle_unit(meat);
    EXPECT_TRUE(sc._rc_dirty);
    EXPECT_EQ(sc._rc_lines[0].unit, "kq");
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 150);
    EXPECT_DOUBLE_EQ(*sc._rc_lines[0].net, 120);
    // The loss is 1 − 120 / 150 = 20%. The cost follows the gross and not the net: 150 × 12.00 =
    // 1,800.00.
    EXPECT_EQ(row(meat), (Texts{"Ət", "150", "120", "kq  ⇄", "20%", "12.00 ₼ / kq", "1,800.00 ₼"}));
    EXPECT_EQ(tags(meat), (Texts{"amber"}));
}

}  // namespace
}  // namespace varokan::restaurant
