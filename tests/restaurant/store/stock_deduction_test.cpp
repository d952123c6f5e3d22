/*
 * Checks which products lose stock when something is sold, and what is written to rs_stock_moves
 * about it. A sale opens a dish's recipe, and any semi-finished product inside it, down to the
 * ingredients, scaling by yield at each level; a refund or deletion runs the same amounts
 * backwards. Most tests sell through the store and then compare two things, the stock of each
 * product and the log of moves in the order written.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class StockDeduction : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        flour = make("Un", "raw", "kq", 1.5, 10);
        butter = make("Kərə yağı", "raw", "kq", 12, 10);
        tomato = make("Pomidor", "raw", "kq", 2, 10);
        salt = make("Duz", "raw", "kq", 1, 10);
        // Sauce has both a stock of 5 and a recipe for 2 l, so the tests can tell whether a sale
        // takes the sauce itself or its ingredients.
        sauce = make("Sous", "semi", "l", 0, 5, 2);
        line(sauce, tomato, 1);
        line(sauce, salt, 0.1, 1);
    }
    // A dish with the given yield whose recipe is 0.2 flour and 0.05 butter.
    std::string pastry(double yield) {
        const std::string id =
            make("Qutab " + std::to_string(yield), "dish", "porsiya", 0, 0, yield);
        line(id, flour, 0.2);
        line(id, butter, 0.05, 1);
        return id;
    }
    std::string flour, butter, tomato, salt, sauce;
};

struct DeductionCase {
    const char* what;
    double yield;
    double qty;
    double flour_change;
    double butter_change;
};

TEST_F(StockDeduction, DishTakesItsIngredientsByYield) {
    // The change is quantity sold × recipe amount ÷ yield. For two sold at yield 4, flour changes
    // by 2 × 0.2 ÷ 4 = 0.1. A yield of 0 must not reach that division, so it counts as 1.
    const DeductionCase cases[] = {
        {"yield 1, two sold", 1, 2, -0.4, -0.1},
        {"yield 4, two sold", 4, 2, -0.1, -0.025},
        {"yield stored as 0 counts as 1", 0, 1, -0.2, -0.05},
        {"a part of a portion", 1, 0.5, -0.1, -0.025},
    };
    for (const DeductionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Stock and log are reset for each case, so the expected values start from 10 and the
        // moves from index 0.
        sql("UPDATE products SET stock = 10 WHERE id IN (?, ?)", {flour, butter});
        sql("DELETE FROM rs_stock_moves");
        const std::string dish = pastry(c.yield);
        sell(dish, c.qty);
        EXPECT_DOUBLE_EQ(stock(flour), 10 + c.flour_change);
        EXPECT_DOUBLE_EQ(stock(butter), 10 + c.butter_change);
        EXPECT_DOUBLE_EQ(stock(dish), 0);
        const Records m = moves();
        // ASSERT rather than EXPECT, because the lines below index into m and must not run on a
        // shorter list.
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0]["product_id"], flour);
        EXPECT_DOUBLE_EQ(m[0]["delta"].get<double>(), c.flour_change);
        EXPECT_DOUBLE_EQ(m[1]["delta"].get<double>(), c.butter_change);
        // source_id names the product sold, while product_id names the one whose stock changed.
        EXPECT_EQ(m[0]["source_id"], dish);
        EXPECT_EQ(m[1]["source_id"], dish);
    }
}

TEST_F(StockDeduction, NestedSemiFinishedIsOpenedThroughBothYields) {
    const std::string pasta = make("Makaron", "dish", "porsiya", 0, 0, 2);
    line(pasta, sauce, 0.5);
    line(pasta, flour, 0.3, 1);
    sell(pasta, 4);
    // 4 portions of a recipe for 2: 1 l of sauce, which for a yield of 2 is half its recipe.
    EXPECT_DOUBLE_EQ(stock(tomato), 10 - 0.5);
    // One litre of sauce is half its recipe, so salt loses 0.1 × 0.5 = 0.05. Flour sits directly
    // in the pasta: 4 ÷ 2 × 0.3 = 0.6.
    EXPECT_DOUBLE_EQ(stock(salt), 10 - 0.05);
    EXPECT_DOUBLE_EQ(stock(flour), 10 - 0.6);
    // The 5 l of sauce in stock stay untouched: a semi-finished product with a recipe is opened
    // even when enough of it is ready.
    EXPECT_DOUBLE_EQ(stock(sauce), 5);
    const Records m = moves();
    ASSERT_EQ(m.size(), 3u);
    // Ingredients reached through the sauce still name the pasta as their source, not the sauce
    // between them.
    for (const Record& r : m) EXPECT_EQ(r["source_id"], pasta);
    EXPECT_EQ(count("rs_stock_moves WHERE product_id = ?", {sauce}), 0);
}

TEST_F(StockDeduction, WhatHoldsItsOwnStockChangesItself) {
    const std::string cola = make("Kola", "goods", "şüşə", 0.5, 24);
    const std::string bare_semi = make("Xəmir", "semi", "kq", 0, 3);
    const std::string bare_dish = make("Çay", "dish", "stəkan");
    line(cola, flour, 1);  // goods change their own stock even with recipe lines
    sell(cola, 2);
    EXPECT_DOUBLE_EQ(stock(cola), 22);
    EXPECT_DOUBLE_EQ(stock(flour), 10);
    sell(bare_semi, 1);
    EXPECT_DOUBLE_EQ(stock(bare_semi), 2);
    sell(bare_dish, 3);
    const Records m = moves();
    // Three sales give two moves, because a dish without a recipe has nothing to take and writes
    // none.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]["product_id"], cola);
    EXPECT_EQ(m[0]["source_id"], cola);
    EXPECT_EQ(m[0]["delta"], -2.0);
    EXPECT_EQ(m[1]["product_id"], bare_semi);
}

TEST_F(StockDeduction, LinesWithoutProductOrWithMissingIngredientWriteNoMove) {
    const std::string dish = make("Salat", "dish", "porsiya");
    // No product has this id. The line is skipped without failing the sale, and the tomato line
    // after it still counts.
    line(dish, "yoxdur", 1);
    line(dish, tomato, 0.25, 1);
    sell(dish, 1);
    EXPECT_EQ(moves().size(), 1u);
    // A line that names no product changes stock by its name, through the retail step.
    store->add_sale(Record::array({{{"name", "Un"}, {"price", 1}, {"quantity", 1}}}), 1, "Nəğd");
    // Flour falls from 10 to 9 while the log keeps its single move, so a change made by name shows
    // in the stock alone.
    EXPECT_DOUBLE_EQ(stock(flour), 9);
    EXPECT_EQ(moves().size(), 1u);
}

TEST_F(StockDeduction, RefundAndDeletionGiveTheSameIngredientsBack) {
    const std::string dish = pastry(1);
    const Record sale = sell(dish, 2);
    ASSERT_TRUE(store->refund_sale(sale["id"], "Kassir Bir", "", nullptr, nullptr));
    EXPECT_DOUBLE_EQ(stock(flour), 10);
    EXPECT_DOUBLE_EQ(stock(butter), 10);
    const Records after_refund = moves();
    // Giving back adds new moves with the opposite sign and leaves the sale's own two in place, so
    // the refund's are at index 2 and 3.
    ASSERT_EQ(after_refund.size(), 4u);
    EXPECT_DOUBLE_EQ(after_refund[2]["delta"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(after_refund[3]["delta"].get<double>(), 0.1);

    const Record second = sell(dish, 1);
    EXPECT_FALSE(store->delete_sale(second["id"], true).has_value());
    EXPECT_DOUBLE_EQ(stock(flour), 10);
    // The four earlier moves, two for the second sale and two for its deletion.
    EXPECT_EQ(moves().size(), 8u);
}

TEST_F(StockDeduction, ChainDeeperThanEightLevelsStopsOpening) {
    // dish → s1 → ... → s9 → flour: s9 is reached at depth 9 and changes its own stock.
    std::vector<std::string> chain = {make("D", "dish")};
    // Each link asks for 1 of the next, so one D sold asks for exactly 1 of S9, whose stock goes
    // from 5 to 4.
    for (int i = 1; i <= 9; ++i) {
        chain.push_back(make("S" + std::to_string(i), "semi", "kq", 0, 5));
        line(chain[i - 1], chain[i], 1);
    }
    line(chain.back(), flour, 1);
    sell(chain[0], 1);
    EXPECT_DOUBLE_EQ(stock(chain.back()), 4);
    EXPECT_DOUBLE_EQ(stock(flour), 10);
    // S9's stock changed, yet no move is logged for it, so the log alone does not explain every
    // change of stock.
    EXPECT_EQ(moves().size(), 0u);
}

TEST_F(StockDeduction, FlooredStockIsLoggedAsTheChangeThatHappened) {
    store->set_meta("allow_negative_stock", "0");
    sql("UPDATE products SET stock = 0.3 WHERE id = ?", {flour});
    const std::string dish = pastry(1);
    sell(dish, 2);
    EXPECT_DOUBLE_EQ(stock(flour), 0);
    const Records m = moves();
    ASSERT_EQ(m.size(), 2u);
    // The recipe asks for 0.4 but 0.3 was there. Logging −0.3 keeps the sum of the moves equal to
    // what the stock really lost.
    EXPECT_DOUBLE_EQ(m[0]["delta"].get<double>(), -0.3);
    // Stock that may go negative takes the whole change, logged as asked.
    store->set_meta("allow_negative_stock", "1");
    sell(dish, 2);
    EXPECT_DOUBLE_EQ(stock(flour), -0.4);
    // Index 2 is the flour move of the second sale, after the two of the first.
    EXPECT_DOUBLE_EQ(moves()[2]["delta"].get<double>(), -0.4);
}

TEST_F(StockDeduction, MovesTakeTheSaleOwnTime) {
    const std::string dish = pastry(1);
    sell(dish, 1, "2025-02-27T21:15:40.250000");  // an offline sale sent two days later
    sell(dish, 1);
    const Records m = moves();
    ASSERT_EQ(m.size(), 4u);
    // The move keeps the sale's time to the second; the fraction is cut off. The sale without a
    // time of its own takes the current one.
    EXPECT_EQ(m[0]["created_at"], "2025-02-27T21:15:40");
    EXPECT_EQ(m[2]["created_at"], "2025-03-01T12:30:15");
}

TEST_F(StockDeduction, ProductListShowsTheIngredientsNewStockAfterASale) {
    const std::string dish = pastry(1);
    sell(dish, 2);
    // The test does no reload before reading, so the sale itself must bring the store's product
    // list up to date: 10 − 0.4 and 10 − 0.1.
    EXPECT_DOUBLE_EQ(number_of((*store->product_by_id(flour))["stock"]), 9.6);
    EXPECT_DOUBLE_EQ(number_of((*store->product_by_id(butter))["stock"]), 9.9);
}

TEST_F(StockDeduction, AFailedSaleLeavesNoMoveBehind) {
    const std::string dish = pastry(1);
    // The butter's move fails after the flour's was written: the whole sale goes back.
    sql("CREATE TRIGGER no_butter BEFORE INSERT ON rs_stock_moves WHEN NEW.product_id = '" +
        butter + "' BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_ANY_THROW(sell(dish, 1));
    // Flour comes first in the recipe, so its move and stock change were already made when butter
    // failed. All of it has to share one transaction with the sale for these checks to hold.
    EXPECT_EQ(moves().size(), 0u);
    EXPECT_EQ(count("sales"), 0);
    EXPECT_DOUBLE_EQ(stock(flour), 10);
}

}  // namespace
