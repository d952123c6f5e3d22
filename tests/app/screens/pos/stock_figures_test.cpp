// What the till may sell of a product, warehouse mode and its 30-second answer (also when
// the store cannot answer), the place word and the stock text of a tile.
#include <chrono>
#include <limits>

#include "store/clock.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

TEST(StockText, ZeroIsSoldOutAndEverythingElseKeepsItsPrefix) {
    struct Case {
        Record sq;
        std::string prefix, want;
    };
    const Case cases[] = {
        {0, "stok ", "Tükənib"},
        {-0.0, "⚖ ", "Tükənib"},
        {1e-12, "", "Tükənib"},
        {"0", "stok ", "Tükənib"},  // a text holding a number is that number
        {5, "stok ", "stok 5"},
        {-3, "stok ", "stok -3"},
        {2.5, "⚖ ", "⚖ 2.5"},
        {1.591, "", "1.591"},
        {0.0004, "stok ", "stok 0.0004"},  // small but not zero
        {"çox", "stok ", "stok çox"},       // not a number: its own text, no error
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaleTill::_stock_txt(c.sq, c.prefix), c.want) << c.sq.dump();
}

class StockFigures : public PosTest {
  protected:
    void TearDown() override {
        varokan::set_fake_now(std::nullopt);
        PosTest::TearDown();
    }
    void at(double seconds) {
        varokan::set_fake_now(
            TimePoint(std::chrono::duration_cast<TimePoint::duration>(
                std::chrono::duration<double>(1.8e9 + seconds))));
    }
};

TEST_F(StockFigures, TheSellableQuantityFollowsWarehouseMode) {
    at(0);
    const Record p{{"stock", 10}, {"wh_stock", 7}};
    EXPECT_FALSE(till()._wh_on());
    EXPECT_DOUBLE_EQ(till()._sell_qty(p), 10);
    EXPECT_EQ(till()._where(), "Stokda");
    EXPECT_DOUBLE_EQ(till()._sell_qty(Record{{"stock", -3}}), -3) << "negative stock as it is";

    store().set_meta("warehouse_on", "1");
    till()._wh_cache.reset();  // what the setting does when it switches the mode
    EXPECT_TRUE(till()._wh_on());
    EXPECT_DOUBLE_EQ(till()._sell_qty(p), 3);
    EXPECT_DOUBLE_EQ(till()._sell_qty(Record{{"stock", 4}, {"wh_stock", 6}}), -2);
    EXPECT_EQ(till()._where(), "Mağazada");
}

TEST_F(StockFigures, TheWarehouseAnswerIsKeptThirtySeconds) {
    at(0);
    EXPECT_FALSE(till()._wh_on());
    store().set_meta("warehouse_on", "1");  // changed on another computer
    at(30);
    EXPECT_FALSE(till()._wh_on()) << "30 seconds old: still the kept answer";
    at(30.5);
    EXPECT_TRUE(till()._wh_on());
    store().set_meta("warehouse_on", "0");
    at(60);
    EXPECT_TRUE(till()._wh_on());
    at(61);
    EXPECT_FALSE(till()._wh_on());
}

TEST_F(StockFigures, AStoreThatCannotAnswerNeverSellsTheWarehouse) {
    const Record p{{"stock", 10}, {"wh_stock", 7}};
    auto break_meta = [&] { run_sql(db(), "ALTER TABLE meta RENAME TO meta_gone"); };
    auto mend_meta = [&] { run_sql(db(), "ALTER TABLE meta_gone RENAME TO meta"); };

    // Nothing known yet: warehouse mode counts as on, so only the shop floor is sold.
    at(0);
    break_meta();
    EXPECT_TRUE(till()._wh_on());
    EXPECT_DOUBLE_EQ(till()._sell_qty(p), 3);
    mend_meta();
    EXPECT_TRUE(till()._wh_on()) << "the answer is kept 30 seconds, the store not asked";

    // A known answer stands while the store cannot answer.
    at(100);
    store().set_meta("warehouse_on", "1");
    EXPECT_TRUE(till()._wh_on());
    at(200);
    break_meta();
    EXPECT_TRUE(till()._wh_on());
    EXPECT_DOUBLE_EQ(till()._sell_qty(p), 3);
    mend_meta();
    store().set_meta("warehouse_on", "0");
    at(300);
    EXPECT_FALSE(till()._wh_on()) << "the store answers again";
    at(400);
    break_meta();
    EXPECT_FALSE(till()._wh_on()) << "the last answer, off, stands";
    mend_meta();
}

}  // namespace
}  // namespace varokan::app::pos_test
