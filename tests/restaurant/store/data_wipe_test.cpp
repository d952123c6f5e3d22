/*
 * Checks which restaurant tables are emptied when one group of data is wiped from the store. SetUp
 * leaves a recipe, a sale, a hall, an order with one line and an order alias; each test then wipes
 * by group name and counts the rows left. wipe() returns null on success and a message for a group
 * it does not know.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class RestaurantWipe : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        const std::string flour = make("Un", "raw", "kq", 1, 10);
        const std::string pastry = make("Qutab", "dish");
        line(pastry, flour, 0.2);
        sell(pastry, 1);
        sql("INSERT INTO rs_halls(id, name) VALUES ('h1', 'Zal')");
        sql("INSERT INTO rs_orders(id, opened_at) VALUES ('o1', '2025-03-01T12:00:00')");
        sql("INSERT INTO rs_order_items(order_id, name) VALUES ('o1', 'Qutab')");
        sql("INSERT INTO rs_order_alias(src, dst) VALUES ('o0', 'o1')");
    }
};

TEST_F(RestaurantWipe, SalesTakeOrdersAndStockMovesWithThem) {
    EXPECT_TRUE(store->wipe("sales", false).is_null());
    for (const char* table : {"sales", "rs_orders", "rs_order_items", "rs_stock_moves"})
        EXPECT_EQ(count(table), 0) << table;
    // Aliases, halls and recipes outlive a sales wipe.
    EXPECT_EQ(count("rs_order_alias"), 1);
    EXPECT_EQ(count("rs_halls"), 1);
    EXPECT_EQ(count("rs_recipe_items"), 1);
}

TEST_F(RestaurantWipe, ProductsTakeRecipesAndUnknownGroupsNothing) {
    EXPECT_EQ(store->wipe("menyu", false), "Naməlum bölmə: menyu");
    EXPECT_EQ(count("rs_recipe_items"), 1);
    EXPECT_TRUE(store->wipe("products", false).is_null());
    EXPECT_EQ(count("rs_recipe_items"), 0);
    // Wiping products clears the recipes but keeps the stock moves.
    EXPECT_EQ(count("rs_stock_moves"), 1);
    EXPECT_TRUE(store->wipe("expenses", false).is_null());
}

}  // namespace
