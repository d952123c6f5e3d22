/*
 * Checks how changes to goods cards leave one store and are booked in another. On the way out,
 * cat_changes compares the products with the snapshot kept under CAT_SNAP_KEY and gives tagged
 * changes; on the way in, cat_apply checks each tag, then updates or creates products. The network
 * configuration is written straight into the store, so no relay is needed. The snapshot decides
 * what counts as new, so the tests set, clear or move it before they compare.
 */
#include "net/filial/catalogue_changes.h"

#include <gtest/gtest.h>

#include "net/filial/branch_config.h"
#include "store/product_fields.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using namespace filial;

// Used both in the store's configuration and for tagging the pulled changes; with two different
// keys cat_apply would drop them.
constexpr const char* KEY = "network-key";

class CatalogueTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        store->set_meta(CFG_KEY, json_text(Record{{"gid", "1"}, {"key", KEY}, {"bid", "b1"}}));
    }
    std::string add(const std::string& name, double price, const std::string& barcode = "",
                    const std::string& unit = "ədəd") {
        // Starts from the default product, so fields a test does not name still have valid values.
        // Gives back the new product's id.
        Record p = PRODUCT_DEFAULTS;
        p["name"] = name;
        p["price"] = price;
        p["barcode"] = barcode;
        p["unit"] = unit;
        return store->add_product(p);
    }
    // A pulled record carrying `change` with its tag.
    static Record pulled(Record change) {
        for (const char* k : {"barcode", "name", "unit", "category"})
            if (!change.contains(k)) change[k] = "";
        if (!change.contains("price")) change["price"] = 0;
        // Computed last, over the completed change: a field altered after this no longer fits the
        // tag.
        change["sig"] = change_tag(KEY, change);
        return Record{{"p", change}};
    }
    // Gives the first product with exactly this name, or null when there is none.
    Record product_named(const std::string& name) {
        for (const Record& p : *store->products())
            if (p["name"] == name) return p;
        return nullptr;
    }
};

TEST_F(CatalogueTest, SignatureAndPriceText) {
    // At most four decimals are kept, so 12.50001 reads "12.5" and a third reads "0.3333". A whole
    // number keeps one decimal, as in "12.0", but zero is plain "0".
    const std::vector<std::pair<double, std::string>> prices = {
        {12, "12.0"}, {12.5, "12.5"}, {12.50001, "12.5"}, {1.0 / 3, "0.3333"}, {0, "0"}, {0.1, "0.1"}};
    for (const auto& [v, text] : prices) EXPECT_EQ(price_text(v), text) << v;
    // The bar inside the name is not escaped, and a null category leaves the last field empty.
    EXPECT_EQ(_psig(Record{{"name", "Su|1"}, {"price", 2}, {"unit", "ədəd"}, {"category", nullptr}}), "Su|1|2.0|ədəd|");
    // A barcode of blanks counts as none, so the key falls back to the trimmed name in lower case.
    // A real barcode is trimmed and goes before the name.
    EXPECT_EQ(_pkey(Record{{"name", " ÇAY "}, {"barcode", " "}}), "n:çay");
    EXPECT_EQ(_pkey(Record{{"name", "Çay"}, {"barcode", " 123 "}}), "b:123");
}

TEST_F(CatalogueTest, ChangesSinceTheSnapshotWithTheOldName) {
    const std::string tea = add("Çay", 3, "111");
    add("Şəkər", 2);
    // With no snapshot stored yet, both products count as changed, and neither has an old name to
    // report.
    auto [first, snap] = cat_changes(*store);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0].contains("old_name"));
    // The test stores the returned snapshot itself; the next comparison is made against it.
    store->set_meta(CAT_SNAP_KEY, text_of(snap));
    EXPECT_TRUE(cat_changes(*store).first.empty());
    // 3.00001 reads "3.0" as price text, the same as before, so the rename is the real change
    // here.
    store->update_product(tea, Record{{"name", "Qara çay"}, {"price", 3.00001}});
    const Records changed = cat_changes(*store).first;
    ASSERT_EQ(changed.size(), 1u);
    // A receiver needs the old name to find its own card when the barcode does not match.
    EXPECT_EQ(changed[0]["old_name"], "Çay");
    EXPECT_EQ(changed[0]["sig"], change_tag(KEY, changed[0]));
}

// A branch that starts sending its goods cards sends what changes from then on, not its
// whole catalogue over the centre's names and prices.
TEST_F(CatalogueTest, SendingSwitchedOnStartsFromTheCurrentCatalogue) {
    const std::string tea = add("Çay", 3, "111");
    add("Şəkər", 2);
    // Cleared, so a snapshot found afterwards can only come from the next call.
    store->set_meta(CAT_SNAP_KEY, "");
    cat_send_from_now(*store);
    EXPECT_TRUE(cat_changes(*store).first.empty());
    store->update_product(tea, Record{{"price", 3.5}});
    add("Un", 1.2);
    const Records changed = cat_changes(*store).first;
    // The changed price and the new product go out; the untouched sugar does not.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0]["name"], "Çay");
    EXPECT_EQ(changed[1]["name"], "Un");
}

TEST_F(CatalogueTest, ApplyMatchesByBarcodeThenNameAndMakesTheRest) {
    const std::string by_bc = add("Köhnə ad", 1, "777", "kq");
    const std::string by_old = add("Çay", 3);
    const int64_t version = store->products_ver();
    // The first change finds its product by barcode 777 despite the other name. The second finds
    // no 555 and matches "çay" to "Çay" by the old name, whatever the case. The third creates the
    // salt and the fourth updates it, which gives 3 updated and 1 created.
    const CatApplied done = cat_apply(
        *store,
        {pulled(Record{{"barcode", "777"}, {"name", "Yeni ad"}, {"price", 4}, {"unit", "ədəd"}}),
         pulled(Record{{"barcode", "555"}, {"name", "Qara çay"}, {"old_name", "çay"}, {"price", 3.5}}),
         pulled(Record{{"barcode", "999"}, {"name", "Duz"}, {"price", 1}, {"unit", "kq"}}),
         pulled(Record{{"barcode", "999"}, {"name", "Duz"}, {"price", 1.2}})},  // sees the one just made
        KEY);
    EXPECT_EQ(done.updated, 3);
    EXPECT_EQ(done.created, 1);
    EXPECT_EQ(done.dropped, 0);
    EXPECT_EQ(store->products_ver(), version + 1);  // the product list was read once
    const Record renamed = *store->product_by_id(by_bc);
    EXPECT_EQ(renamed["name"], "Yeni ad");
    EXPECT_EQ(renamed["unit"], "kq");  // the unit stays the branch's
    EXPECT_EQ(store->product_by_id(by_old)->at("name"), "Qara çay");
    EXPECT_EQ(store->product_by_id(by_old)->at("barcode"), "");  // found by name: keeps its barcode
    const Record salt = product_named("Duz");
    EXPECT_EQ(salt["price"], 1.2);
    EXPECT_EQ(salt["unit"], "kq");
    // The change came with an empty category, and the new product gets the general one.
    EXPECT_EQ(salt["category"], "Digər");
    EXPECT_EQ(salt["stock"], 0.0);
    EXPECT_EQ(count_rows(*store, "products WHERE name = 'Duz'"), 1);
}

TEST_F(CatalogueTest, ChangesWithoutAValidTagAreDropped) {
    const std::string tea = add("Çay", 3, "111");
    Record forged = pulled(Record{{"barcode", "111"}, {"name", "Çay"}, {"price", 3}});
    forged["p"]["price"] = 0.01;  // the relay lowered the price
    Record untagged = forged;
    untagged["p"].erase("sig");
    // The tag belongs to a different network key, so it does not hold under this one.
    const Record other_key{{"p", Record{{"barcode", "222"}, {"name", "Yad"}, {"price", 1}, {"unit", ""},
                                        {"category", ""}, {"sig", change_tag("other", Record{{"barcode", "222"}, {"name", "Yad"}, {"price", 1}})}}}};
    const CatApplied done = cat_apply(*store, {forged, untagged, other_key}, KEY);
    EXPECT_EQ(done.dropped, 3);
    EXPECT_EQ(done.updated + done.created, 0);
    EXPECT_EQ(store->product_by_id(tea)->at("price"), 3.0);
    EXPECT_EQ(product_named("Yad"), Record());
    // A record that is not an object is not counted as dropped; it ends the whole call with an
    // exception.
    EXPECT_THROW(cat_apply(*store, {Record("text")}, KEY), std::runtime_error);
}

TEST_F(CatalogueTest, RepeatedChangeWritesNothing) {
    add("Çay", 3, "111");
    // The change carries an empty unit while the product has "ədəd". That makes no update, since
    // an existing product keeps its unit.
    const Record same = pulled(Record{{"barcode", "111"}, {"name", "Çay"}, {"price", 3}, {"category", "Digər"}});
    EXPECT_EQ(cat_apply(*store, {same}, KEY).updated, 0);
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

// Switching sending on at a store with a catalogue of its own publishes none of it; only what
// changes afterwards goes out, and switching on again does not move the snapshot on.
TEST_F(CatalogueTest, SwitchingSendingOnInTheSettingsPublishesOnlyLaterChanges) {
    const std::string tea = add("Çay", 2.5, "4760001");
    add("Şəkər", 1.8, "4760002");
    start_sending_catalogue(*store);
    EXPECT_TRUE(truth_of(member(cfg(*store), "send_cat")));
    EXPECT_TRUE(cat_changes(*store).first.empty());

    store->update_product(tea, Record{{"price", 2.9}});
    // A fresh snapshot taken here would already hold the price 2.9, and the change would never be
    // sent.
    start_sending_catalogue(*store);
    const Records changed = cat_changes(*store).first;
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(field(changed[0], "barcode"), "4760001");
    EXPECT_DOUBLE_EQ(number_of(member(changed[0], "price")), 2.9);
}

}  // namespace
}  // namespace varokan::testing
