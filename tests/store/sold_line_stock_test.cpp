// The stock change of a sold line as a store that derives from DataStore sees it: the point
// where the restaurant deducts the goods of a recipe instead of the dish.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "store/cart.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using testing::StoreTest;

// Notes the stock change of every line it is asked for, then lets the plain store make it,
// or fails as a recipe with a missing good would.
class NotingStore : public DataStore {
  public:
    using DataStore::DataStore;
    std::vector<std::pair<SaleItem, double>> changes;
    bool fail = false;

  protected:
    void change_stock(const SaleItems& lines, double sign) override {
        if (fail) throw std::runtime_error("no recipe");
        for (const SaleItem& line : lines) changes.emplace_back(line, sign * line.quantity);
        DataStore::change_stock(lines, sign);
    }
};

class SoldLineStock : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        auto owned = std::make_unique<NotingStore>("market", db_file());
        noting = owned.get();
        store = std::move(owned);
        bread = store->add_product(testing::product("Çörək", 0.7));
        water = store->add_product(testing::product("Su", 0.6));
        sql("UPDATE products SET stock = 10");
        store->reload_products();
    }
    Record sell() {
        const Record items = Record::array(
            {{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}},
             {{"name", "Su"}, {"price", "0.6"}, {"quantity", 1.5}, {"barcode", nullptr}}});
        return store->add_sale(items, 2.3, "Nəğd", "Kassir Bir", "kassir1");
    }
    double stock(const std::string& id) { return testing::stock_of(*store, id); }

    NotingStore* noting = nullptr;
    std::string bread, water;
};

TEST_F(SoldLineStock, EachLineOfASaleAndOfItsRefundReachesTheStoreTyped) {
    const Record sale = sell();
    ASSERT_EQ(noting->changes.size(), 2u);
    const auto& [first, taken] = noting->changes[0];
    EXPECT_EQ(first.product_id, bread);
    EXPECT_EQ(first.name, "Çörək");
    EXPECT_EQ(first.price, 0.7);
    EXPECT_EQ(taken, -2);
    const auto& [second, taken_by_name] = noting->changes[1];
    EXPECT_FALSE(second.product_id.has_value());
    EXPECT_EQ(second.price, 0.6);  // read from its text once, at the operation
    EXPECT_EQ(second.barcode, "");
    EXPECT_EQ(taken_by_name, -1.5);
    EXPECT_EQ(stock(bread), 8);
    EXPECT_EQ(stock(water), 8.5);  // matched by name

    noting->changes.clear();
    ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
    ASSERT_EQ(noting->changes.size(), 2u);
    EXPECT_EQ(noting->changes[0].first.product_id, bread);
    EXPECT_EQ(noting->changes[0].second, 2);
    EXPECT_EQ(noting->changes[1].second, 1.5);
    EXPECT_EQ(stock(bread), 10);
    EXPECT_EQ(stock(water), 10);
}

TEST_F(SoldLineStock, AFailedChangeLeavesNoSaleBehind) {
    noting->fail = true;
    EXPECT_THROW(sell(), std::runtime_error);
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(stock(bread), 10);
    EXPECT_EQ(number_of((*store->product_by_id(bread))["stock"]), 10);
}

}  // namespace
}  // namespace varokan
