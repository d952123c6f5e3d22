// The shop-wide warehouse switch: only the exact "1" is on; switching off merges every
// warehouse part into the shop floor; each switch leaves an audit row.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "store/warehouse_stock.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::StoreTest;

// Two products whose wh_stock is a part of stock, not an addition to it: tea has 10 in all, 4 of
// them in the warehouse, so 6 on the shop floor. The archived one lies wholly in the warehouse, 3
// of 3.
class WarehouseModeTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        tea = store->add_product(testing::product("Çay", 3));
        old = store->add_product(testing::product("Köhnə qəhvə", 5));
        sql("UPDATE products SET stock = 10, wh_stock = 4 WHERE id = ?", {tea});
        sql("UPDATE products SET stock = 3, wh_stock = 3 WHERE id = ?", {old});
        store->archive_products(Record::array({old}));
        // The quantities were written by SQL, so the store's products are loaded again before a
        // test reads them through product_by_id.
        store->reload_products();
    }
    // Reads the database row, not the loaded product. The column name is joined into the SQL
    // because a placeholder can bind only values, so pass fixed names.
    double column(const std::string& pid, const std::string& name) {
        return store->conn().scalar("SELECT " + name + " FROM products WHERE id = ?", {pid});
    }
    std::string tea, old;
};

TEST_F(WarehouseModeTest, OnlyTheExactOneSwitchesItOn) {
    EXPECT_FALSE(warehouse_on(*store));  // a new shop: no key
    const std::pair<const char*, bool> cases[] = {{"", false},   {"0", false},  {"true", false},
                                                  {" 1", false}, {"1 ", false}, {"1", true}};
    for (const auto& [value, on] : cases) {
        store->set_meta("warehouse_on", value);
        EXPECT_EQ(warehouse_on(*store), on) << "'" << value << "'";
    }
}

TEST_F(WarehouseModeTest, SwitchingOffMergesEveryWarehousePartIntoTheShopFloor) {
    store->set_warehouse(true);
    EXPECT_TRUE(warehouse_on(*store));
    EXPECT_DOUBLE_EQ(column(tea, "wh_stock"), 4);  // switching on moves nothing
    store->set_warehouse(false);
    EXPECT_FALSE(warehouse_on(*store));
    EXPECT_EQ(text_of(store->get_meta("warehouse_on")), "0");
    EXPECT_DOUBLE_EQ(column(tea, "wh_stock"), 0);
    // Merging clears the warehouse part and leaves the total: 10, not 10 + 4.
    EXPECT_DOUBLE_EQ(column(tea, "stock"), 10);
    EXPECT_DOUBLE_EQ(column(old, "wh_stock"), 0);  // archived goods too
    EXPECT_DOUBLE_EQ(column(old, "stock"), 3);
    // The product handed out by the store must agree with the row after the switch.
    EXPECT_DOUBLE_EQ(store_qty(*store->product_by_id(tea)), 10);
    // Switching off when already off still leaves an audit row, hence the second "bağlandı" below.
    store->set_warehouse(false);
    EXPECT_EQ(audit_details("Anbar rejimi"), (Texts{"açıldı", "bağlandı", "bağlandı"}));
}

TEST_F(WarehouseModeTest, OnlyAnAdministratorActingOnTheStoreSwitches) {
    sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
        "VALUES ('op1', '00', '00', 'Operator', 'Operator Bir')");
    store->set_actor("op1", "Operator Bir");
    // The refusal must come before any write. Even with the switch never turned on, a call that
    // got through would merge the stock, so the 4 still there and the empty audit show that
    // nothing ran.
    EXPECT_THROW(store->set_warehouse(false), PermissionError);
    EXPECT_DOUBLE_EQ(column(tea, "wh_stock"), 4);
    EXPECT_TRUE(audit_details("Anbar rejimi").empty());
}

}  // namespace
}  // namespace varokan
