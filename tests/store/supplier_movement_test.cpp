// The supplier movement table over a small shop: receipts and returns counted for the
// supplier named on them, sales and stock for the product's supplier, goods without one
// under their own row, and both levels' order.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/supplier_movement.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

// Builds a small shop in SetUp and checks the rows supplier_movement gives for it, first one per
// supplier, then the goods of one supplier. Receipts and the return go through the store's own
// methods and so move stock and debt, while sales are inserted straight into their tables and
// leave stock alone. The fake clock dates each document, so moving it between the steps decides
// what falls inside March 2026, the period march() asks for. The expected figures are sums over
// that setup, so a change to it shifts the numbers in several tests; some tests add rows of their
// own before calling march().
class SupplierMovementTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 3, 20, 10, 0, 0));
        open("market");
        store->set_actor("admin1", "Aysel Quliyeva");
        // The call returns a pair of id and refusal; element 0 is the id that receipts, returns
        // and product cards refer to below.
        alfa = text_of(store->add_supplier("Alfa MMC", "", "", "")[0]);
        bravo = text_of(store->add_supplier("Bravo", "", "", "")[0]);
        milk = store->add_product(product("Süd", 2.0));
        bread = store->add_product(product("Çörək", 0.7));
        water = store->add_product(product("Su", 0.6));
        salt = store->add_product(product("Duz", 0.5));
        // Water gets its stock without a receipt, so it has goods on hand but nothing received and
        // no supplier. Salt is left with neither stock nor supplier.
        set_stock(*store, water, 5);
        store->reload_products();
        // Before the period: five milk from Alfa.
        set_fake_now(local_time(2026, 2, 10, 10, 0, 0));
        // Dated before march() begins, this receipt is absent from in_qty but still counts in
        // stock and adds 5 × 1.0 = 5 to Alfa's debt.
        receipt({{milk, 5, 1.0}});
        set_fake_now(local_time(2026, 3, 5, 14, 22, 10));
        // Inside the period: 10 + 4 = 14 units received, for 10 × 1.25 + 4 × 0.5 = 14.5.
        receipt({{milk, 10, 1.25}, {bread, 4, 0.5}});
        store->add_stock_doc("supplier_return",
                             Record::array({Record{{"product_id", milk}, {"quantity", 2}, {"cost", 1.25}}}), alfa);
        // Bread belongs to Bravo by its card, though Alfa delivered it.
        store->set_products_supplier(Record::array({bread}), bravo);
        // Sale lines as the till writes them (the stock is left as it is here): one with its
        // net amount and cost, one without either.
        sale("s1", "completed", {{milk, "Süd", 3, 2.0, Record(6.0), Record(1.25)}, {bread, "Çörək", 2, 0.7, Record(), Record()}});
        // Four more milk would make Alfa's sold quantity 7; the expected 3 shows that a refunded
        // sale is left out.
        sale("s2", "refunded", {{milk, "Süd", 4, 2.0, Record(8.0), Record(1.25)}});
        sale("s3", "completed", {{water, "Su", 1, 0.6, Record(0.6), Record(0.3)}});
        store->reload_products();
    }
    struct Line {
        std::string pid;
        double qty, cost;
    };
    // Books the lines as a receipt from Alfa at the fake clock's current time. The debt checked
    // later takes in the full total of each one.
    void receipt(const std::vector<Line>& lines) {
        Record items = Record::array();
        for (const Line& l : lines) items.push_back(Record{{"product_id", l.pid}, {"quantity", l.qty}, {"cost", l.cost}});
        store->add_receipt(items, "Alfa MMC", "", "", "Aysel Quliyeva", "admin1", alfa, 0);
    }
    // net is for the whole line and cost is per unit. Both are Records so that a line can hold
    // null in either.
    struct Sold {
        std::string pid, name;
        double qty, price;
        Record net, cost;
    };
    // The sale's total is 1 whatever its lines hold, so the expected sums can come only from the
    // lines. The fixed time lies inside the period of march().
    void sale(const std::string& id, const std::string& status, const std::vector<Sold>& lines) {
        insert_row(*store, "sales", {{"id", id}, {"created_at", "2026-03-10T12:00:00"}, {"total", 1}, {"status", status}});
        for (const Sold& l : lines)
            insert_row(*store, "sale_items", {{"sale_id", id}, {"product_id", l.pid}, {"name", l.name},
                                              {"price", l.price}, {"quantity", l.qty}, {"net", l.net}, {"cost", l.cost}});
    }
    // A null supplier asks for the table of suppliers, a name for the goods of that supplier. Null
    // and the empty name are different requests.
    Records march(const Record& supplier = nullptr) {
        return store->supplier_movement("2026-03-01T00:00:00", "2026-04-01T00:00:00", supplier);
    }
    std::string alfa, bravo, milk, bread, water, salt;
};

TEST_F(SupplierMovementTest, OneRowPerSupplierWithItsFiguresAndDebt) {
    const Records rows = march();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(text_of(rows[0]["supplier"]), "Alfa MMC");
    EXPECT_EQ(text_of(rows[1]["supplier"]), "Bravo");
    EXPECT_EQ(text_of(rows[2]["supplier"]), NO_SUPPLIER_LABEL) << "goods without a supplier come last";
    const Record& a = rows[0];
    // A negative value in none marks a field not compared as a number for the last row; only debt
    // uses it, because it is null there.
    struct Case {
        const char* field;
        double alfa, bravo, none;
    };
    // Salt, without stock, counts in the row of goods without a supplier once water opened it.
    const Case cases[] = {
        {"in_qty", 14, 0, 0},        {"in_sum", 14.5, 0, 0},      {"ret_qty", 2, 0, 0},
        {"ret_sum", 2.5, 0, 0},      {"sold_qty", 3, 2, 1},       {"sold_sum", 6, 1.4, 0.6},
        {"sold_cost", 3.75, 1.0, 0.3}, {"profit", 2.25, 0.4, 0.3}, {"n_items", 2, 1, 2},
        {"stock", 13, 4, 5},         {"debt", 17, 0, -1},
    };
    // Alfa's stock is 5 + 10 - 2 = 13, since the inserted sales do not lower it. Its debt is 5 +
    // 14.5 - 2.5 = 17: both receipts less the return.
    for (const Case& c : cases) {
        // Sums such as 2 × 0.7 are not exact in binary, so the comparison allows a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(number_of(a[c.field]), c.alfa) << c.field;
        EXPECT_DOUBLE_EQ(number_of(rows[1][c.field]), c.bravo) << c.field;
        if (c.none >= 0) EXPECT_DOUBLE_EQ(number_of(rows[2][c.field]), c.none) << c.field;
    }
    EXPECT_TRUE(rows[2]["debt"].is_null()) << "no supplier of that name";
    // The share is 3 / (14 - 2) × 100 = 25.
    EXPECT_DOUBLE_EQ(number_of(a["sell_through"]), 25.0) << "3 sold of 14 received less 2 returned";
    // Bravo sold 2 but received 0, so there is nothing to divide by and the value is null, not
    // zero.
    EXPECT_TRUE(rows[1]["sell_through"].is_null()) << "nothing received";
}

TEST_F(SupplierMovementTest, TheGoodsOfOneSupplier) {
    const Records alfa_goods = march("Alfa MMC");
    // Bread is listed here for its delivery and would be listed under Bravo for its sales and
    // stock, so one product can appear under two suppliers.
    ASSERT_EQ(alfa_goods.size(), 2u);
    EXPECT_EQ(text_of(alfa_goods[0]["name"]), "Süd") << "sold first";
    // The first 19 characters are the date and time to the second; anything stored after them is
    // not compared.
    EXPECT_EQ(text_of(alfa_goods[0]["last_in"]).substr(0, 19), "2026-03-05T14:22:10");
    EXPECT_DOUBLE_EQ(number_of(alfa_goods[1]["in_qty"]), 4) << "Alfa's delivery of bread";
    EXPECT_DOUBLE_EQ(number_of(alfa_goods[1]["sold_qty"]), 0) << "its sales are Bravo's";
    const Records none = march(NO_SUPPLIER_LABEL);
    // The supplier table counts salt in n_items, which is 2 there, but this list leaves it out.
    ASSERT_EQ(none.size(), 1u) << "salt has no stock and no movement";
    EXPECT_EQ(text_of(none[0]["name"]), "Su");
    EXPECT_DOUBLE_EQ(number_of(none[0]["stock_cost"]), 5 * 0.3);
    EXPECT_TRUE(store->supplier_movement("2027-01-01T00:00:00", "2027-02-01T00:00:00", "Bravo").size() == 1u)
        << "Bravo's bread in stock shows in any period";
}

// Two suppliers of one name share one row of the table, and the row owes what both owe.
TEST_F(SupplierMovementTest, NamesakesShareOneRowWithTheirDebtsAdded) {
    // Inserted directly because add_supplier refuses a name that is already taken.
    insert_row(*store, "suppliers", {{"id", "alfa-old"}, {"name", "Alfa MMC"}, {"created_at", "2025-01-01T10:00:00"}});
    // February again, so the receipt of 3 × 2.0 = 6 changes the debt and adds nothing to the March
    // figures.
    set_fake_now(local_time(2026, 2, 11, 9, 0, 0));
    store->add_receipt(Record::array({Record{{"product_id", salt}, {"quantity", 3}, {"cost", 2.0}}}), "Alfa MMC", "",
                       "", "Aysel Quliyeva", "admin1", "alfa-old", 0);
    store->reload_products();
    const Records rows = march();
    const auto alfa_rows = std::count_if(rows.begin(), rows.end(),
                                         [](const Record& r) { return text_of(r["supplier"]) == "Alfa MMC"; });
    ASSERT_EQ(alfa_rows, 1);
    EXPECT_DOUBLE_EQ(number_of(rows[0]["debt"]), 17 + 6) << "the first Alfa's 17 and the second's 6";
}

// The rows that gather what names no product or no supplier, and what the active goods list
// leaves out.
TEST_F(SupplierMovementTest, LinesWithoutProductAndArchivedGoods) {
    insert_row(*store, "sales", {{"id", "s4"}, {"created_at", "2026-03-11T12:00:00"}, {"total", 3}, {"status", "completed"}});
    for (const char* name : {"Paket", "Xidmət"})
        insert_row(*store, "sale_items", {{"sale_id", "s4"}, {"product_id", nullptr}, {"name", name},
                                          {"price", 1.5}, {"quantity", 1}, {"net", 1.5}, {"cost", 0}});
    // If archived goods counted, Bravo's stock below would be 4 + 3 = 7.
    add_product_with(*store, product("Köhnə çörək", 0.5), {{"archived", 1}, {"stock", 3}, {"supplier_id", bravo}});
    // A return to Alfa of salt, which Alfa never delivered nor owns.
    set_stock(*store, salt, 2);
    store->reload_products();
    store->add_stock_doc("supplier_return", Record::array({Record{{"product_id", salt}, {"quantity", 1}, {"cost", 0.4}}}),
                         alfa);
    const Records suppliers = march();
    EXPECT_DOUBLE_EQ(number_of(suppliers[1]["stock"]), 4) << "the archived bread's stock is not Bravo's";
    // Two milk from SetUp and one salt from here.
    EXPECT_DOUBLE_EQ(number_of(suppliers[0]["ret_qty"]), 3);
    EXPECT_EQ(number_of(suppliers[0]["n_items"]), 2) << "a return line names no product of the row";

    const Records none = march(NO_SUPPLIER_LABEL);
    ASSERT_EQ(none.size(), 3u) << "the lines without product, water, and salt's stock left";
    const Record& loose = none[0];
    EXPECT_TRUE(loose["product_id"].is_null()) << "both lines without product share one row";
    EXPECT_EQ(text_of(loose["name"]), NO_SUPPLIER_LABEL);
    EXPECT_EQ(text_of(loose["unit"]), "");
    EXPECT_DOUBLE_EQ(number_of(loose["sold_sum"]), 3.0);
    EXPECT_EQ(number_of(loose["n_items"]), 0);
    EXPECT_EQ(text_of(none[1]["name"]), "Su");
    EXPECT_DOUBLE_EQ(number_of(none[2]["stock"]), 1) << "salt's stock after the return";
    const Records blank = march("");
    // Stops the test on a different size, since the loop below indexes both lists together.
    ASSERT_EQ(blank.size(), none.size()) << "the empty name asks for the goods without a supplier too";
    for (size_t i = 0; i < blank.size(); ++i) EXPECT_EQ(blank[i], none[i]) << i;
}

}  // namespace
}  // namespace varokan::testing
