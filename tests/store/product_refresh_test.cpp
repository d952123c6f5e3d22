#include <gtest/gtest.h>

#include "store/product_cache.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::product;

namespace {

class ProductRefresh : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        for (const char* name : {"Un", "Şəkər", "Çay", "Düyü"})
            ids.push_back(store->add_product(product(name)));
        cache.reload(store->conn());
    }
    void set_stock(const std::string& id, double stock) {
        store->conn().transaction([&] {
            store->conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        });
    }
    // The list a full reload gives, and whether that reload found anything changed.
    Records full_reload(bool& changed) {
        int64_t ver = cache.version();
        cache.reload(store->conn());
        Record delta = cache.delta(ver);
        changed = !delta["delta"].empty() || !delta["removed"].empty();
        return *cache.list();
    }
    void refresh(const Texts& of) { cache.reload_of(store->conn(), of); }
    Texts ids;
    // A cache of its own over the store's database, read after the products were added.
    ProductCache cache;
};

}  // namespace

TEST_F(ProductRefresh, GivesWhatAFullReloadGives) {
    const int64_t before = cache.version();
    set_stock(ids[1], 7);
    set_stock(ids[3], -2);
    refresh({ids[1], ids[3], ids[1]});
    EXPECT_EQ(cache.version(), before + 1);
    Record delta = cache.delta(before);
    ASSERT_TRUE(delta.contains("delta"));
    ASSERT_EQ(delta["delta"].size(), 2u);
    EXPECT_EQ(delta["delta"][0]["id"], ids[1]);
    EXPECT_EQ(delta["delta"][0]["stock"], 7.0);
    Records refreshed = *cache.list();
    bool changed = true;
    EXPECT_EQ(full_reload(changed), refreshed);
    EXPECT_FALSE(changed);
}

TEST_F(ProductRefresh, FallsBackWhenTheListCannotBeChangedInPlace) {
    // Archived meanwhile: the product must leave the list.
    store->conn().transaction(
        [&] { store->conn().run("UPDATE products SET archived = 1 WHERE id = ?", {ids[0]}); });
    refresh({ids[0]});
    EXPECT_EQ(cache.list()->size(), 3u);
    EXPECT_EQ(cache.by_id(ids[0]), nullptr);
    // A reader holds the list: it must stay as it was.
    ProductList held = cache.list();
    set_stock(ids[2], 9);
    refresh({ids[2]});
    EXPECT_EQ(number_of((*held)[1]["stock"]), 0);
    EXPECT_EQ(number_of((*cache.by_id(ids[2]))["stock"]), 9);
    // Deleted meanwhile, and a warehouse part above the stock to repair.
    store->conn().transaction([&] {
        store->conn().run("DELETE FROM products WHERE id = ?", {ids[1]});
        store->conn().run("UPDATE products SET wh_stock = 50 WHERE id = ?", {ids[3]});
    });
    held.reset();
    refresh({ids[1], ids[3]});
    EXPECT_EQ(cache.by_id(ids[1]), nullptr);
    EXPECT_EQ(number_of((*cache.by_id(ids[3]))["wh_stock"]), 0);
}

TEST_F(ProductRefresh, NothingInBatchModeOrForNoIds) {
    const int64_t before = cache.version();
    refresh({});
    cache.bulk = true;
    set_stock(ids[0], 3);
    refresh({ids[0]});
    cache.bulk = false;
    EXPECT_EQ(cache.version(), before);
}
