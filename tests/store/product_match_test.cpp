// Product snapshots and finding the local product of one: by main barcode, then by name in
// any letter case, else a new product made from the snapshot's own fields.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "store/product_match.h"
#include "tests/store/stock_fixture.h"

namespace varokan::testing {
namespace {

// Adds products with chosen barcodes and reads them back from the database, so the tests can
// compare what a match returns with what was really saved.
class ProductMatchTest : public StockFixture {
  protected:
    // Fields in more are laid over the product's defaults and may replace any of them, the barcode
    // included. They are merged only when an object was passed.
    std::string coded(const std::string& name, const std::string& barcode, const Record& more = {}) {
        Record p = product(name);
        p["barcode"] = barcode;
        if (more.is_object()) p.update(more);
        return store->add_product(p);
    }
    // Reads the table rather than the store's list, so a check sees the saved values.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM products WHERE id = ?", {id});
    }
};

TEST_F(ProductMatchTest, ASnapshotCarriesTheFifteenFieldsAndNothingElse) {
    const std::string id = coded("Süd 1L", "4760001", {{"plu", "12"}, {"weighed", 1}});
    const Record snap = DataStore::product_snapshot(*store->product_by_id(id));
    // The size is asserted first because the loop below indexes SNAP_FIELDS by position. That loop
    // also fixes the order of the fields, not just their names.
    ASSERT_EQ(snap.size(), SNAP_FIELDS.size());
    size_t i = 0;
    for (auto it = snap.begin(); it != snap.end(); ++it) EXPECT_EQ(it.key(), SNAP_FIELDS[i++]);
    EXPECT_EQ(snap["barcode"], "4760001");
    EXPECT_FALSE(snap.contains("id"));
    EXPECT_FALSE(snap.contains("stock"));
    // A field the product lacks is still present in the snapshot, as null.
    EXPECT_TRUE(DataStore::product_snapshot(Record{{"name", "X"}})["price"].is_null());
}

TEST_F(ProductMatchTest, TheBarcodeDecidesFirstThenTheName) {
    const std::string a = coded("Alma", "111");
    const std::string b = coded("Banan", "222");
    const std::string twin = coded("Alma ikinci", "111");
    const std::string alt = coded("Armud", "333", {{"alt_barcodes", "999"}});
    const std::string milk = coded(" süd 1l", "");
    const std::string drink = coded("içki", "");
    const std::string gone = coded("Köhnə", "777");
    // Archiving by SQL does not reach the store's list, hence the reload that follows; without it
    // the last case would not test an archived product.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {gone});
    store->reload_products();
    (void)twin;
    struct Case {
        const char* barcode;
        const char* name;
        std::string expected;  // empty: a new product
    };
    // The cases run in order on one store, and those expecting a new product leave it behind for
    // the later ones. A case added here must not reuse a name or barcode that an earlier case has
    // created.
    const Case cases[] = {
        {"111", "Banan", a},     // barcode beats the name; the first of two with it
        {" 222 ", "Heç nə", b},  // blanks around the barcode
        {"999", "armud", alt},   // an extra barcode never counts; the name does
        {"999", "Yeni", ""},     // ... so nothing is found
        {"", "Süd 1L", milk},    // case and blanks around the stored name
        {"", "İçki", ""},        // İ lower-cases to i with a dot above
        {"777", "Köhnə X", ""},  // an archived product is not found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.barcode) + " / " + c.name);
        // Counted afresh for each case, since earlier cases may have added products.
        const int64_t before = count("products");
        const std::string id = store->_match_product(Record{{"barcode", c.barcode}, {"name", c.name}});
        if (c.expected.empty()) {
            EXPECT_EQ(count("products"), before + 1);
            // Matters for "İçki": its lower case is not "içki", so it must not land on the
            // existing drink.
            EXPECT_NE(id, drink);
            EXPECT_NE(id, gone);
            EXPECT_TRUE(store->product_by_id(id)) << "the list is reloaded after a product is made";
        } else {
            EXPECT_EQ(id, c.expected);
            EXPECT_EQ(count("products"), before);
        }
    }
}

TEST_F(ProductMatchTest, ANewProductTakesTheSnapshotFieldsAndCatalogueDefaults) {
    // Holds PLU 7, which the line below asks for as "007"; leading zeros do not make it a
    // different PLU.
    coded("Tərəzi malı", "555", {{"plu", "7"}});
    const Record line{{"name", "  Pendir  "}, {"barcode", "888"}, {"plu", "007"},
                      {"price", nullptr}, {"cost", 3.25}, {"weighed", 1},
                      {"category", nullptr}, {"unit", "kq"}, {"quantity", 40},
                      {"stock", 99}, {"supplier_id", "x"}, {"sale_price", 9}};
    // The null price and category fall back to 0 and "Digər", while the quantity, stock, supplier
    // and sale price of the line are not carried over.
    const Record p = row(store->_match_product(line));
    EXPECT_EQ(p["name"], "Pendir");
    EXPECT_EQ(text_of(p["plu"]), "") << "PLU 7 is held by another product";
    EXPECT_EQ(text_of(p["barcode"]), "888");
    EXPECT_DOUBLE_EQ(number_of(p["price"]), 0);
    EXPECT_DOUBLE_EQ(number_of(p["cost"]), 3.25) << "a goods line's cost";
    EXPECT_EQ(number_of(p["weighed"]), 1);
    EXPECT_EQ(p["category"], "Digər");
    EXPECT_EQ(p["unit"], "kq");
    EXPECT_DOUBLE_EQ(number_of(p["stock"]), 0) << "stock comes from the document";
    EXPECT_EQ(text_of(p["supplier_id"]), "") << "only the snapshot's own fields";
    EXPECT_EQ(number_of(p["discount_eligible"]), 0);
}

TEST_F(ProductMatchTest, BadSnapshotsAreRefusedBeforeAnythingIsMade) {
    struct Case {
        Record snap;
        const char* refusal;
    };
    // A null refusal, as for the cost of 1e300, means that the snapshot must be refused but its
    // wording is left open.
    const Case cases[] = {
        {Record{{"name", "   "}, {"barcode", "404"}}, "Malın adı yoxdur"},
        {Record{{"barcode", "404"}}, "Malın adı yoxdur"},
        {Record::array(), "Malın adı yoxdur"},
        {Record{{"name", "Yağ"}, {"price", "bahalı"}}, "Yağ: «price» rəqəmlə yazılmalıdır"},
        {Record{{"name", "Yağ"}, {"cost", 1e300}}, nullptr},
        {Record{{"name", "Yağ"}, {"unit", Record::array({"kq"})}}, "Yağ: «unit» mətn olmalıdır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snap.dump());
        const int64_t before = count("products");
        const std::string text = refusal_of([&] { store->_match_product(c.snap); });
        if (c.refusal) EXPECT_EQ(text, c.refusal);
        EXPECT_NE(text, "accepted");
        // The refusal has to come before the insert, so the number of products stays the same.
        EXPECT_EQ(count("products"), before);
    }
}

TEST_F(ProductMatchTest, OneDocumentMakesOneProductForTwoLinesOfIt) {
    coded("Alma", "111", {{"plu", "5"}});
    // The matcher plans first and writes later. Its find returns a key, for an existing product or
    // for a new one it has planned, and later lines are matched against the planned ones too. Only
    // create saves them, after which id_of turns a key into the saved product's id.
    ProductMatcher matcher(store->products());
    const std::string first = matcher.find(Record{{"name", "Çay"}, {"barcode", "901"}, {"plu", "9"}});
    const std::string by_code = matcher.find(Record{{"name", "Çay 2"}, {"barcode", "901"}});
    const std::string by_name = matcher.find(Record{{"name", "ÇAY"}});
    // "09" is the same PLU as the "9" already claimed by the first planned product, so this one is
    // made without a PLU.
    const std::string other = matcher.find(Record{{"name", "Qəhvə"}, {"plu", "09"}});
    EXPECT_EQ(by_code, first);
    EXPECT_EQ(by_name, first);
    EXPECT_NE(other, first);
    // The one product is "Alma", added above.
    EXPECT_EQ(count("products"), 1) << "finding writes nothing";
    matcher.create(*store);
    // Batch mode must not stay on after the products are made, or later list refreshes would be
    // skipped.
    EXPECT_FALSE(store->_bulk);
    // Four lines were looked up but only two new products planned, which with "Alma" makes three.
    EXPECT_EQ(count("products"), 3);
    EXPECT_EQ(text_of(row(matcher.id_of(other))["plu"]), "") << "PLU 9 went to the first new one";
    EXPECT_EQ(text_of(row(matcher.id_of(first))["plu"]), "9");
}

}  // namespace
}  // namespace varokan::testing
