/*
 * Checks how the store sets a product's unit, its VAT and discount marks and its supplier, and how
 * it works out suppliers and products from receipts. Each test starts from a store opened by the
 * fixture, puts rows into the tables directly where a special state is needed, and then calls the
 * store. The results are read from several sides: the database column, the product in the loaded
 * list, the version counter and the audit log. Calls that change nothing must leave the version
 * and the audit log as they were.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

// One receipt line. An empty product_id is written to the table as NULL, for a line that belongs
// to no product.
struct Line {
    std::string product_id;
    double quantity;
    double cost;
};

class ProductAttrTest : public StoreTest {
  protected:
    // The base class has to set itself up before a store can be opened.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    std::string add(const std::string& name) {
        return store->add_product(varokan::testing::product(name));
    }
    // Writes one column of a product behind the store's back and reloads the list.
    void set_column(const std::string& id, const std::string& column, const Record& value) {
        // A column name cannot be a bound parameter, so it is joined into the text; the value and
        // the id are bound.
        sql("UPDATE products SET " + column + " = ? WHERE id = ?", {value, id});
        store->reload_products();
    }
    // Reads the table and not the loaded list, so a change made only in memory does not pass.
    Record column_of(const std::string& id, const std::string& column) {
        return store->conn().scalar("SELECT " + column + " FROM products WHERE id = ?", {id});
    }
    void supplier(const std::string& id, const std::string& name, int active = 1) {
        sql("INSERT INTO suppliers(id, name, created_at, active) VALUES (?, ?, '2026-01-01', ?)",
            {id, name, active});
    }
    // The supplier's name is a Record so that it can be NULL, apart from an empty name. The name
    // and the supplier's id are stored side by side, and a test may fill in just one of them.
    void receipt(const std::string& id, const std::string& created_at, const Record& supplier_name,
                 const std::string& supplier_id, const std::vector<Line>& lines,
                 const std::string& status = "completed") {
        sql("INSERT INTO receipts(id, created_at, supplier, supplier_id, status) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, created_at, supplier_name, supplier_id, status});
        for (const Line& l : lines)
            sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) "
                "VALUES (?, ?, 'x', ?, ?)",
                {id, l.product_id.empty() ? Record() : Record(l.product_id), l.quantity, l.cost});
    }
    std::string last_audit() {
        // The highest id is the newest row. An empty log gives empty text and not an exception.
        Record row = store->conn().query_one(
            "SELECT action, details FROM audit_log ORDER BY id DESC LIMIT 1");
        return row.is_null() ? "" : text_of(row["action"]) + " | " + text_of(row["details"]);
    }
    int64_t audit_rows() {
        return store->conn().scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>();
    }
};

}  // namespace

TEST_F(ProductAttrTest, UnitIsCollapsedTrimmedAndCutAfterCollapsing) {
    const std::string id = add("Ayran");
    // The order is collapse, trim, then cut to 20 characters. In the third case ten letters and
    // ten spaces make 20, and the space at the end stays because nothing trims after the cut. The
    // count is in characters and not in bytes: "ə" takes two bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"  kq ", "kq"},
        {"qutu   (12    ədəd)", "qutu (12 ədəd)"},
        {"ə  b c d e f g h i j k l m", "ə b c d e f g h i j "},  // 20th character is a space
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
    };
    for (const auto& [typed, stored] : cases) {
        EXPECT_TRUE(store->set_product_unit(id, typed)) << typed;
        EXPECT_EQ(column_of(id, "unit"), stored) << typed;
        // The loaded list must show the new unit without a reload by the test.
        const Record* p = store->product_by_id(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((*p)["unit"], stored);
    }
}

TEST_F(ProductAttrTest, UnitChangeKeepsStockAndIsAudited) {
    const std::string id = add("Ayran");
    set_column(id, "stock", 5);
    // Taken after the stock was written, so the comparison below sees only the effect of the unit
    // change.
    const int64_t ver = store->products_ver();
    EXPECT_TRUE(store->set_product_unit(id, "kq"));
    EXPECT_GT(store->products_ver(), ver);
    EXPECT_EQ(column_of(id, "stock"), 5.0);
    EXPECT_EQ(last_audit(), "Ölçü vahidi dəyişdi | Ayran: ədəd → kq");

    // With no earlier unit the audit text shows a dash in its place.
    set_column(id, "unit", "");
    EXPECT_TRUE(store->set_product_unit(id, "litr"));
    EXPECT_EQ(last_audit(), "Ölçü vahidi dəyişdi | Ayran: — → litr");
}

TEST_F(ProductAttrTest, UnitChangeThatDoesNothingReturnsFalse) {
    const std::string id = add("Ayran"), gone = add("Kefir");
    set_column(gone, "archived", 1);
    // Both are read after the setup, so only the calls below could move them.
    const int64_t ver = store->products_ver(), rows = audit_rows();
    // The five ways to change nothing: the same unit once trimmed, only spaces, null, an archived
    // product and an unknown id.
    EXPECT_FALSE(store->set_product_unit(id, " ədəd "));
    EXPECT_FALSE(store->set_product_unit(id, "   "));
    EXPECT_FALSE(store->set_product_unit(id, nullptr));
    EXPECT_FALSE(store->set_product_unit(gone, "kq"));
    EXPECT_FALSE(store->set_product_unit("nope", "kq"));
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows(), rows);
    EXPECT_EQ(column_of(gone, "unit"), "ədəd");
}

TEST_F(ProductAttrTest, BulkFlagsSetOneOrZeroOnEveryNamedProduct) {
    const std::string a = add("a"), b = add("b");
    set_column(b, "archived", 1);
    // The value is judged by whether it counts as true: 2 and "x" store 1, while 0, empty text and
    // null store 0. The column holds just these two numbers.
    const std::pair<Record, int> values[] = {{false, 0}, {2, 1},   {0, 0},      {true, 1},
                                             {"", 0},    {"x", 1}, {nullptr, 0}};
    // `a` is not named in the discount call below, so this column must keep its value through all
    // rounds.
    const Record untouched = column_of(a, "discount_eligible");
    for (const auto& [value, flag] : values) {
        const int64_t ver = store->products_ver();
        // An unknown id in the list is skipped and does not stop the others, and the archived
        // product is changed as well.
        store->set_vat_eligible(Record::array({a, "nope", b}), value);
        store->set_discount_eligible(Record::array({b}), value);
        EXPECT_EQ(column_of(a, "vat_eligible"), flag) << value;
        EXPECT_EQ(column_of(b, "vat_eligible"), flag) << value;
        EXPECT_EQ(column_of(b, "discount_eligible"), flag) << value;
        EXPECT_EQ(column_of(a, "discount_eligible"), untouched) << value;
        // Each call moves the version by one, however many products it names.
        EXPECT_EQ(store->products_ver(), ver + 2);
    }
}

TEST_F(ProductAttrTest, BulkFlagsWithNoIdsDoNothing) {
    const std::string a = add("a");
    const int64_t ver = store->products_ver(), rows = audit_rows();
    store->set_vat_eligible(Record::array(), false);
    // Null in place of a list counts as no ids.
    store->set_discount_eligible(nullptr, false);
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows(), rows);
    EXPECT_EQ(column_of(a, "vat_eligible"), 1);
}

TEST_F(ProductAttrTest, ProductSuppliersPreferTheHandSetSupplierThenTheLastReceipt) {
    supplier("sA", "A");
    const std::string hand = add("hand"), dangling = add("dangling"), later = add("later");
    const std::string cancelled = add("cancelled"), unnamed = add("unnamed"), none = add("none");
    const std::string archived = add("archived");
    set_column(hand, "supplier_id", "sA");
    // This id has no row in suppliers, so the product has to fall back to its last receipt, which
    // names B.
    set_column(dangling, "supplier_id", "gone");
    set_column(archived, "archived", 1);
    // `hand` is on this receipt too, yet keeps A, because the supplier set by hand comes first.
    receipt("r1", "2026-03-01T10:00:00", "B", "", {{hand, 1, 1}, {dangling, 1, 1}, {later, 1, 1}});
    // For `later` this is the newest receipt that counts, so C replaces B. An archived product
    // gets its supplier as well.
    receipt("r2", "2026-03-02T09:00:00.500000", "C", "", {{later, 1, 1}, {archived, 1, 1}});
    receipt("r0", "2026-02-01T10:00:00", "Z", "", {{"deleted-id", 1, 1}});
    // The newer receipts must not win: this one is cancelled and the next two have an empty or
    // NULL supplier name. `later` therefore stays with C, and `cancelled` and `unnamed` get no
    // entry at all.
    receipt("r3", "2026-03-05T10:00:00", "D", "", {{cancelled, 1, 1}, {later, 1, 1}}, "cancelled");
    receipt("r4", "2026-03-06T10:00:00", "", "", {{unnamed, 1, 1}, {later, 1, 1}});
    receipt("r5", "2026-03-07T10:00:00", nullptr, "", {{unnamed, 1, 1}, {"", 1, 1}});
    Record got = store->product_suppliers();
    // The five are hand, dangling, later, archived and the id that has no product. The line
    // without a product adds nothing.
    EXPECT_EQ(got.size(), 5u) << got.dump();
    EXPECT_EQ(got[hand], "A");
    EXPECT_EQ(got[dangling], "B");
    EXPECT_EQ(got[later], "C");
    EXPECT_EQ(got[archived], "C");
    EXPECT_EQ(got["deleted-id"], "Z");
    EXPECT_FALSE(got.contains(cancelled));
    EXPECT_FALSE(got.contains(unnamed));
    EXPECT_FALSE(got.contains(none));
}

TEST_F(ProductAttrTest, SupplierProductsSumsCompletedReceiptLinesOfTheSupplier) {
    supplier("s1", "Alfa");
    supplier("s2", "Beta");
    const std::string a = add("a"), b = add("b"), only_card = add("c"), other = add("d");
    set_column(only_card, "supplier_id", "s1");
    set_column(a, "supplier_id", "s1");
    set_column(other, "supplier_id", "s2");
    // The newer receipt is inserted first, so "last" has to be found by date and not by the order
    // of the rows. Its second line has no product and must be left out.
    receipt("r2", "2026-03-02T10:00:00", "Alfa", "s1", {{a, 0.1, 2.5}, {"", 4, 9}});
    receipt("r1", "2026-03-01T10:00:00", "Alfa", "s1", {{a, 0.2, 2.0}, {b, 1, 3}});
    // Neither this cancelled receipt nor the other supplier's may count towards `a`, although both
    // are newer and have other costs.
    receipt("r3", "2026-03-03T10:00:00", "Alfa", "s1", {{a, 5, 7}}, "cancelled");
    receipt("r4", "2026-03-04T10:00:00", "Beta", "s2", {{a, 5, 8}});
    Record got = store->supplier_products("s1");
    EXPECT_EQ(got.size(), 3u) << got.dump();
    // Two lines count, 0.1 and 0.2. Their plain sum in doubles is 0.30000000000000004, so the
    // quantity has to be rounded to equal 0.3. The cost and date come from the receipt of 2 March.
    EXPECT_EQ(got[a], Record::parse(R"({"last_cost": 2.5, "last_date": "2026-03-02T10:00:00",
                                        "times": 2, "qty": 0.3})"));
    EXPECT_EQ(got[b]["times"], 1);
    EXPECT_EQ(got[b]["last_cost"], 3.0);
    // A product tied to the supplier only by its own card is listed too, with zeros and an empty
    // date.
    EXPECT_EQ(got[only_card],
              Record::parse(R"({"last_cost": 0, "last_date": "", "times": 0, "qty": 0})"));
    EXPECT_TRUE(store->supplier_products("").empty());
    EXPECT_TRUE(store->supplier_products("nope").empty());
}

TEST_F(ProductAttrTest, SetProductsSupplierAssignsAndClears) {
    // Inactive on purpose: an inactive supplier may still be assigned.
    supplier("s1", "Alfa", 0);
    const std::string a = add("a"), b = add("b"), gone = add("c");
    set_column(gone, "archived", 1);
    // Five ids give 2: the repeated `a` counts once, and the archived and the unknown product are
    // skipped.
    EXPECT_EQ(store->set_products_supplier(Record::array({a, b, a, gone, "nope"}), "s1"), 2);
    EXPECT_EQ(column_of(a, "supplier_id"), "s1");
    EXPECT_EQ(column_of(b, "supplier_id"), "s1");
    EXPECT_EQ(column_of(gone, "supplier_id"), "");
    EXPECT_EQ((*store->product_by_id(a))["supplier_id"], "s1");
    EXPECT_EQ(last_audit(), "Firma aid edildi (toplu) | 2 mal → Alfa");

    // Null in place of a supplier clears the field, and the audit text says so instead of giving a
    // name.
    EXPECT_EQ(store->set_products_supplier(Record::array({b}), nullptr), 1);
    EXPECT_EQ(column_of(b, "supplier_id"), "");
    EXPECT_EQ(last_audit(), "Firma aid edildi (toplu) | 1 mal → firma silindi");
}

TEST_F(ProductAttrTest, SetProductsSupplierRefusesAnUnknownSupplier) {
    const std::string a = add("a");
    const int64_t ver = store->products_ver(), rows = audit_rows();
    // Caught by hand so that the message can be checked along with the type.
    try {
        store->set_products_supplier(Record::array({a}), "nope");
        ADD_FAILURE() << "unknown supplier accepted";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Firma tapılmadı");
    }
    // Clearing needs no supplier, so this call does not throw. It matches no product, returns 0
    // and leaves neither a new version nor an audit row.
    EXPECT_EQ(store->set_products_supplier(Record::array({"nope"}), ""), 0);
    EXPECT_EQ(column_of(a, "supplier_id"), "");
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows(), rows);
}

TEST_F(ProductAttrTest, GetSupplierReadsOneRowActiveOrNot) {
    // The helper fills in no phone, so the empty text expected below comes from the table or the
    // store.
    supplier("s1", "Alfa", 0);
    Record s = store->get_supplier("s1");
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["name"], "Alfa");
    EXPECT_EQ(s["active"], 0);
    EXPECT_EQ(s["phone"], "");
    // An unknown id and a null id both give null and no exception.
    EXPECT_TRUE(store->get_supplier("s2").is_null());
    EXPECT_TRUE(store->get_supplier(nullptr).is_null());
}
