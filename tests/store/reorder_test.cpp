/*
 * Checks the reorder list of the store: which products are due, how much to order, at what cost
 * and from whom. Products are added through the store, while receipts and sales are written
 * straight into their tables, so a test controls dates and statuses without moving stock.
 * reorder_list() then returns an object of supplier groups, each an array of product rows, and the
 * helpers search it by product id or read its group order. The clock is fixed because the
 * relevance of a row depends on how long ago the product was sold.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Group for products whose last completed receipt names no supplier, or that have none. It must
// match the store's own text exactly, since tests look the group up by it.
const char* const UNKNOWN = "Firma məlum deyil";

class ReorderTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // Fixes the thirty-day limit at 2026-11-20 12:00:00, which the sale dates in the relevance
        // test are placed around.
        set_fake_now(local_time(2026, 12, 20, 12, 0, 0));
    }
    std::string add(const std::string& name, double stock, double min_stock,
                    const std::string& unit = "ədəd", double cost = 2) {
        Record p = varokan::testing::product(name);
        p["cost"] = cost;
        return add_product_with(*store, p,
                                {{"stock", stock}, {"min_stock", min_stock}, {"unit", unit}});
    }
    // Adds a receipt with a single line of quantity 1. A second line on the same receipt has to be
    // inserted by hand, as the receipt id would repeat.
    void receipt(const std::string& id, const std::string& created_at, const std::string& supplier,
                 const std::string& pid, double cost, const std::string& status = "completed") {
        sql("INSERT INTO receipts(id, created_at, supplier, status) VALUES (?, ?, ?, ?)",
            {id, created_at, supplier, status});
        sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) "
            "VALUES (?, ?, 'x', 1, ?)",
            {id, pid, cost});
    }
    void sale(const std::string& id, const std::string& created_at, const std::string& pid,
              const std::string& status = "completed") {
        sql("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, 1, ?)",
            {id, created_at, status});
        sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) "
            "VALUES (?, ?, 'x', 1, 1)",
            {id, pid});
    }
    // The row of product `pid` in any group, or null.
    Record row_of(const Record& list, const std::string& pid) {
        // Searches all groups, so a test of quantity or cost need not know which supplier the
        // product falls under. Null tells a product left out of the list.
        for (const auto& [group, rows] : list.items())
            for (const Record& r : rows)
                if (r["product_id"] == pid) return r;
        return nullptr;
    }
    Texts group_names(const Record& list) {
        Texts out;
        for (const auto& [group, rows] : list.items()) out.push_back(group);
        return out;
    }
};

}  // namespace

// The figures follow a target of twice the minimum, but at least the minimum plus 1, less the
// stock, with negative stock taken as 0. For 0.25 and 0.1 kq: 1.25 - 0.1 = 1.15. For 1 and -4: 2 -
// 0 = 2. Units other than kq and litr round up: 3 - 0.2 = 2.8 becomes 3.
TEST_F(ReorderTest, SuggestsEnoughToReachTwiceTheMinimum) {
    struct Case {
        double min_stock, stock;
        const char* unit;
        double qty;
    };
    const Case cases[] = {
        {10, 3, "ədəd", 17},   {10, 10, "ədəd", 10},    {1, 1, "ədəd", 1},
        {1, -4, "ədəd", 2},    {0, 0, "ədəd", 1},       {1.5, 0.2, "ədəd", 3},
        {2.5, 0.4, "kq", 4.6}, {0.25, 0.1, "kq", 1.15}, {3, 2.5, "litr", 3.5},
        {5, 5, "paket", 5},    {1.1, 0.2, "qutu", 2},   {0, -0.5, "kq", 1},
    };
    std::vector<std::string> ids;
    for (const Case& c : cases) ids.push_back(add("p", c.stock, c.min_stock, c.unit));
    const Record list = store->reorder_list();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Record row = row_of(list, ids[i]);
        ASSERT_FALSE(row.is_null()) << i;
        EXPECT_DOUBLE_EQ(row["qty"].get<double>(), cases[i].qty) << i;
        const std::string unit = cases[i].unit;
        const bool pieces = unit != "kq" && unit != "litr";
        // The JSON type matters too: pieces are integers, while kq and litr stay floating point
        // even for a whole amount such as 1.
        EXPECT_EQ(row["qty"].is_number_integer(), pieces) << i;
    }
}

TEST_F(ReorderTest, RowCarriesTheProductAndItsLastCompletedReceipt) {
    const std::string id = add("Ayran", 3, 10);
    sql("UPDATE products SET barcode = '4760001' WHERE id = ?", {id});
    // The barcode was changed behind the store's back, so its products are loaded again before the
    // list is made.
    store->reload_products();
    receipt("r1", "2026-10-01T10:00:00", "Alfa", id, 1.25);
    receipt("r2", "2026-11-01T10:00:00.250000", "Beta", id, 1.5);
    // The newest receipt is cancelled, so neither its supplier nor its cost of 9 may reach the
    // row; r2 decides both.
    receipt("r3", "2026-12-01T10:00:00", "Qamma", id, 9, "cancelled");
    const Record list = store->reorder_list();
    EXPECT_EQ(list, Record::parse(R"({"Beta": [{"product_id": ")" + id + R"(", "name": "Ayran",
        "barcode": "4760001", "unit": "ədəd", "stock": 3.0, "min_stock": 10.0, "qty": 17,
        "cost": 1.5, "relevant": true}]})"));
}

// Each product takes its own newest receipt, and of two lines on that receipt the later one,
// whatever other products' receipts lie between.
TEST_F(ReorderTest, EachProductTakesTheLaterLineOfItsOwnNewestReceipt) {
    const std::string ayran = add("Ayran", 0, 1), kefir = add("Kefir", 0, 1);
    receipt("r1", "2026-11-01T10:00:00", "Alfa", ayran, 1.0);
    sql("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) "
        "VALUES ('r1', ?, 'x', 1, 1.75)",
        {ayran});
    receipt("r2", "2026-12-01T10:00:00", "Beta", kefir, 2.5);
    // Inserted last but dated before r2, so the date must decide and not the order of insertion.
    receipt("r3", "2026-10-01T10:00:00", "Qamma", kefir, 9);
    const Record list = store->reorder_list();
    EXPECT_EQ(row_of(list, ayran)["cost"], 1.75);
    EXPECT_EQ(row_of(list, kefir)["cost"], 2.5);
    EXPECT_EQ(group_names(list), (Texts{"Alfa", "Beta"}));
}

TEST_F(ReorderTest, RelevantWhenAMinimumIsSetOrSoldWithinThirtyDays) {
    const std::string never = add("never", 0, 0), recent = add("recent", 0, 0);
    const std::string edge = add("edge", 0, 0), old = add("old", 0, 0);
    const std::string refunded = add("refunded", -1, 0), minimum = add("minimum", 1, 2);
    sale("s1", "2026-12-10T09:00:00", recent);
    // Exactly thirty days before the fixed clock still counts; the next sale, a microsecond
    // earlier, does not.
    sale("s2", "2026-11-20T12:00:00", edge);
    sale("s3", "2026-11-20T11:59:59.999999", old);
    // A refunded sale still makes its product relevant. The minimum is 0 here, so nothing else
    // could.
    sale("s4", "2026-12-19T09:00:00", refunded, "refunded");
    const Record list = store->reorder_list();
    const std::pair<std::string, bool> expected[] = {{never, false},   {recent, true},
                                                     {edge, true},     {old, false},
                                                     {refunded, true}, {minimum, true}};
    for (const auto& [pid, relevant] : expected)
        EXPECT_EQ(row_of(list, pid)["relevant"], relevant) << text_of(row_of(list, pid)["name"]);
    EXPECT_EQ(row_of(list, never)["qty"], 1);
}

TEST_F(ReorderTest, GroupsByTheSupplierOfTheLastReceiptOnly) {
    const std::string z = add("z", 0, 1), a1 = add("a1", 0, 1), a2 = add("a2", 0, 1);
    const std::string cancelled = add("cancelled", 0, 1, "ədəd", 3);
    const std::string unnamed = add("unnamed", 0, 1), free_ = add("free", 0, 1, "ədəd", 0);
    const std::string lower = add("lower", 0, 1), spelt = add("spelt", 0, 1);
    receipt("r1", "2026-12-01T10:00:00", "Zəfər", z, 1);
    receipt("r2", "2026-12-01T10:00:00", "Alfa", a1, 1);
    receipt("r3", "2026-12-02T10:00:00", "Alfa", a2, 0.5);
    receipt("r4", "2026-12-03T10:00:00", "Alfa", cancelled, 1, "cancelled");
    // The older receipt names Alfa but the newest has an empty supplier. The product must go to
    // the unknown group rather than fall back to Alfa.
    receipt("r5", "2026-11-01T10:00:00", "Alfa", unnamed, 1);
    receipt("r6", "2026-12-04T10:00:00", "", unnamed, 0.7);
    receipt("r7", "2026-12-04T10:00:00", "alfa", lower, 1);
    receipt("r8", "2026-12-04T10:00:00", UNKNOWN, spelt, 1);
    const Record list = store->reorder_list();
    // Names sort by case, so "alfa" is a group apart from "Alfa" and follows "Zəfər". The unknown
    // group comes last although its F would sort before Z, and a supplier spelt the same way joins
    // it.
    EXPECT_EQ(group_names(list), (Texts{"Alfa", "Zəfər", "alfa", UNKNOWN}));
    auto names = [&](const char* group) {
        Texts out;
        for (const Record& r : list[group]) out.push_back(text_of(r["name"]));
        return out;
    };
    EXPECT_EQ(names("Alfa"), (Texts{"a1", "a2"}));
    EXPECT_EQ(names(UNKNOWN), (Texts{"cancelled", "unnamed", "free", "spelt"}));
    EXPECT_EQ(row_of(list, cancelled)["cost"], 3.0);  // from the product
    EXPECT_EQ(row_of(list, unnamed)["cost"], 0.7);    // from its last receipt line
    EXPECT_EQ(row_of(list, free_)["cost"], 0.0);
}

TEST_F(ReorderTest, LeavesOutStockedArchivedAndOtherEditionProducts) {
    EXPECT_EQ(store->reorder_list(), Record::object());
    // 6 against a minimum of 5 is left out, while 5 against 5 is listed: stock equal to the
    // minimum is already due.
    const std::string above = add("above", 6, 5), archived = add("archived", 0, 5);
    const std::string restaurant = add("restaurant", 0, 5), kept = add("kept", 5, 5);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {archived});
    sql("UPDATE products SET type = 'restaurant' WHERE id = ?", {restaurant});
    store->reload_products();
    const Record list = store->reorder_list();
    EXPECT_EQ(group_names(list), (Texts{UNKNOWN}));
    ASSERT_EQ(list[UNKNOWN].size(), 1u);
    EXPECT_EQ(list[UNKNOWN][0]["product_id"], kept);
}
