/*
 * Checks the conversions between the unit an ingredient is kept in and the smaller one a recipe
 * line may use: kq to q and l to ml, both by 1000, with units outside these pairs left at factor
 * 1.
 */
#include "restaurant/store/recipe_units.h"

#include <gtest/gtest.h>

using namespace varokan;
using namespace varokan::restaurant;

namespace {

TEST(RecipeUnits, InputUnitOfKqAndLIgnoresCaseAndBlanks) {
    // Null reads as an empty unit, and an unrecognised unit comes back untouched, blanks included,
    // as " Paket " shows.
    const std::vector<std::pair<Record, UnitFactor>> cases = {
        {"kq", {"q", 1000.0}}, {" KQ ", {"q", 1000.0}}, {"Kq", {"q", 1000.0}},
        {"L", {"ml", 1000.0}}, {"ədəd", {"ədəd", 1.0}}, {nullptr, {"", 1.0}},
        {"", {"", 1.0}},       {"kg", {"kg", 1.0}},     {" Paket ", {" Paket ", 1.0}},
    };
    for (const auto& [unit, want] : cases) EXPECT_EQ(rs_input_unit(unit), want) << unit;
}

TEST(RecipeUnits, LineUnitsListTheIngredientsOwnUnitFirst) {
    using List = std::vector<UnitFactor>;
    EXPECT_EQ(rs_line_units("kq"), (List{{"kq", 1.0}, {"q", 1000.0}}));
    EXPECT_EQ(rs_line_units("KQ "), (List{{"kq", 1.0}, {"q", 1000.0}}));
    EXPECT_EQ(rs_line_units("l"), (List{{"l", 1.0}, {"ml", 1000.0}}));
    EXPECT_EQ(rs_line_units("paket"), (List{{"paket", 1.0}}));
    EXPECT_EQ(rs_line_units(nullptr), (List{{"", 1.0}}));
}

TEST(RecipeUnits, LineFactorComparesTheLineUnitExactly) {
    // The ingredient's unit is matched whatever its case, but the line's is not: "Q" gives 1, as
    // does a mismatched pair such as kq with ml, so the quantity then stays unconverted.
    const std::vector<std::tuple<Record, Record, double>> cases = {
        {"kq", "q", 1000.0},   {"KQ", "q", 1000.0}, {"l", "ml", 1000.0},
        {"kq", "Q", 1.0},      {"kq", "kq", 1.0},   {"kq", "ml", 1.0},
        {"ədəd", "ədəd", 1.0}, {"ədəd", "q", 1.0},  {"", "", 1.0},
    };
    for (const auto& [ing, line, want] : cases)
        EXPECT_EQ(rs_line_factor(ing, line), want) << ing << " " << line;
    // 150 q of flour kept in kq is 0.15 kq; 0.25 l of milk shows as 250 ml.
    EXPECT_DOUBLE_EQ(150 / rs_line_factor("kq", "q"), 0.15);
    EXPECT_DOUBLE_EQ(0.25 * rs_line_factor("l", "ml"), 250);
}

}  // namespace
