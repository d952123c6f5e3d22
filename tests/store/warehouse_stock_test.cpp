// The shop-floor and warehouse parts of a product's stock.
#include <gtest/gtest.h>

#include "store/warehouse_stock.h"

namespace varokan {
namespace {

TEST(WarehouseStock, TheShopFloorIsTheStockLessTheWarehousePart) {
    struct Case {
        Record p;
        double wh, floor;
    };
    // A negative or blank wh_stock counts as 0, which puts the whole stock on the shop floor. A
    // warehouse part above the stock is kept as it is, so 4 less 6 leaves -2. 1.0004 comes out as
    // 1.0 because the shop-floor part is rounded.
    const Case cases[] = {
        {Record{{"stock", 10}, {"wh_stock", 7}}, 7, 3},
        {Record{{"stock", 10}, {"wh_stock", -2}}, 0, 10},
        {Record{{"stock", 10}}, 0, 10},
        {Record{{"stock", 10}, {"wh_stock", ""}}, 0, 10},
        {Record{{"stock", 4}, {"wh_stock", 6}}, 6, -2},
        {Record{{"stock", 1.0004}, {"wh_stock", 0}}, 0, 1.0},
        {Record{{"wh_stock", 2}}, 2, -2},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(wh_qty(c.p), c.wh) << c.p.dump();
        EXPECT_DOUBLE_EQ(store_qty(c.p), c.floor) << c.p.dump();
    }
}

}  // namespace
}  // namespace varokan
