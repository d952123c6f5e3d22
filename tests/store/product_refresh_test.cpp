/*
 * Checks that rereading a few products into the cache by their ids leaves it just as a full reload
 * would. Changes are written by SQL behind the cache's back, then picked up by reload_of, and the
 * result is compared through the list, the version and the delta since an earlier version. Where
 * the list cannot be patched in place, the outcome must still be right, and lists or folds already
 * handed to a reader must not change. The folded search texts and quick-pick places are tied to
 * list positions, so they are checked after each kind of refresh.
 */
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
        // Read once the four products exist, so ids and list positions agree at the start: ids[1]
        // is at place 1.
        cache.reload(store->conn());
    }
    // Changes only the database; the cache keeps the old stock until it is refreshed.
    void set_stock(const std::string& id, double stock) {
        store->conn().transaction([&] {
            store->conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        });
    }
    // The list a full reload gives, and whether that reload found anything changed.
    Records full_reload(bool& changed) {
        // The version is taken before the reload, so an empty delta since then means the reload
        // found nothing new.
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
    // The repeated id must count once: one new version and two products in the delta.
    refresh({ids[1], ids[3], ids[1]});
    EXPECT_EQ(cache.version(), before + 1);
    Record delta = cache.delta(before);
    ASSERT_TRUE(delta.contains("delta"));
    ASSERT_EQ(delta["delta"].size(), 2u);
    EXPECT_EQ(delta["delta"][0]["id"], ids[1]);
    EXPECT_EQ(delta["delta"][0]["stock"], 7.0);
    // A copy, taken before the full reload below can replace or change the list.
    Records refreshed = *cache.list();
    bool changed = true;
    EXPECT_EQ(full_reload(changed), refreshed);
    EXPECT_FALSE(changed);
}

TEST_F(ProductRefresh, FallsBackWhenTheListCannotBeChangedInPlace) {
    // Archived meanwhile: the product must leave the list.
    store->conn().transaction(
        [&] { store->conn().run("UPDATE products SET archived = 1 WHERE id = ?", {ids[0]}); });
    // An archived product cannot be patched in its place, as it has to drop out and the rest move
    // up.
    refresh({ids[0]});
    EXPECT_EQ(cache.list()->size(), 3u);
    EXPECT_EQ(cache.by_id(ids[0]), nullptr);
    // A reader holds the list: it must stay as it was.
    ProductList held = cache.list();
    set_stock(ids[2], 9);
    refresh({ids[2]});
    // Place 1 is now ids[2], since ids[0] has left the list. The held list keeps the old stock of
    // 0 while the cache shows 9.
    EXPECT_EQ(number_of((*held)[1]["stock"]), 0);
    EXPECT_EQ(number_of((*cache.by_id(ids[2]))["stock"]), 9);
    // Deleted meanwhile, and a warehouse part above the stock to repair.
    store->conn().transaction([&] {
        store->conn().run("DELETE FROM products WHERE id = ?", {ids[1]});
        store->conn().run("UPDATE products SET wh_stock = 50 WHERE id = ?", {ids[3]});
    });
    // Letting go of the held list leaves the deletion and the repair as the only reasons not to
    // patch in place.
    held.reset();
    refresh({ids[1], ids[3]});
    EXPECT_EQ(cache.by_id(ids[1]), nullptr);
    EXPECT_EQ(number_of((*cache.by_id(ids[3]))["wh_stock"]), 0);
}

TEST_F(ProductRefresh, NothingInBatchModeOrForNoIds) {
    const int64_t before = cache.version();
    refresh({});
    // In batch mode the refresh is skipped, not put off: clearing the flag does not bring the
    // version forward, and the stock of 3 stays unread here.
    cache.bulk = true;
    set_stock(ids[0], 3);
    refresh({ids[0]});
    cache.bulk = false;
    EXPECT_EQ(cache.version(), before);
}

// The folded search texts stay in step with the list, position for position, through
// refreshes in place and full reloads; a reader keeps the folds it was given.
TEST_F(ProductRefresh, TheFoldedSearchTextsFollowTheList) {
    // Compares the cached folds with ones made afresh from the current list. The fit is asserted
    // before the loop, which indexes both by the same position.
    const auto expect_in_step = [&](const std::string& when) {
        const ProductFoldList folds = cache.folds();
        ASSERT_NE(folds, nullptr) << when;
        const Records& list = *cache.list();
        ASSERT_TRUE(folds->fit(list)) << when;
        for (size_t i = 0; i < list.size(); ++i) {
            const ProductFold made = fold_product(list[i]);
            EXPECT_EQ(folds->folds[i].name.lower, made.name.lower) << when << " " << i;
            EXPECT_EQ(folds->folds[i].name.key, made.name.key) << when << " " << i;
            EXPECT_EQ(folds->folds[i].codes, made.codes) << when << " " << i;
        }
        EXPECT_EQ(folds->quick, fold_products(list).quick) << when;
    };
    expect_in_step("first read");
    // Derives two extra barcodes from the code: 4760001 gives "47600011, 47600012", which the
    // folds join to the main one with blanks.
    const auto rename = [&](const std::string& id, const std::string& name, const std::string& code) {
        store->conn().transaction([&] {
            store->conn().run("UPDATE products SET name = ?, barcode = ?, alt_barcodes = ? WHERE id = ?",
                              {name, code, code + "1, " + code + "2", id});
        });
    };
    rename(ids[1], "ŞOKOLAD", "4760001");
    // Taken before the refresh, to show that the refresh does not write into folds a reader holds.
    const ProductFoldList held = cache.folds();
    refresh({ids[1]});
    expect_in_step("refreshed in place");
    EXPECT_EQ(cache.folds()->folds[1].name.key, "sokolad");
    EXPECT_EQ(cache.folds()->folds[1].codes, "4760001 47600011 47600012");
    EXPECT_EQ(held->folds[1].name.lower, "şəkər") << "a reader's folds stay as they were";

    // A change of stock touches no search text, yet the folds must still fit the list afterwards.
    set_stock(ids[2], 5);
    refresh({ids[2]});
    expect_in_step("stock only");
    EXPECT_TRUE(cache.folds()->quick.empty());

    // Starring goods for quick pick, and taking a star away, moves their places along.
    const auto star = [&](const std::string& id, int on) {
        store->conn().transaction(
            [&] { store->conn().run("UPDATE products SET quick = ? WHERE id = ?", {on, id}); });
        refresh({id});
    };
    star(ids[3], 1);
    star(ids[1], 1);
    expect_in_step("starred");
    // These are list positions in ascending order, not the order of starring: ids[3] was starred
    // first.
    EXPECT_EQ(cache.folds()->quick, (std::vector<size_t>{1, 3}));
    const ProductFoldList starred = cache.folds();
    star(ids[3], 0);
    expect_in_step("unstarred");
    EXPECT_EQ(cache.folds()->quick, std::vector<size_t>{1});
    EXPECT_EQ(starred->quick, (std::vector<size_t>{1, 3})) << "a reader's places stay as they were";
    store->conn().transaction(
        [&] { store->conn().run("UPDATE products SET archived = 1 WHERE id = ?", {ids[0]}); });
    rename(ids[3], "Düyü Basmati", "");
    // With ids[0] archived, each remaining product moves up one place: ids[3] from 3 to 2, and the
    // starred ids[1] from 1 to 0.
    cache.reload(store->conn());
    expect_in_step("full reload");
    EXPECT_EQ(cache.folds()->folds.size(), 3u);
    EXPECT_EQ(cache.folds()->folds[2].name.lower, "düyü basmati");
    EXPECT_EQ(cache.folds()->quick, std::vector<size_t>{0}) << "the starred good, one place up";
}
