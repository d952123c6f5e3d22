/*
 * Checks that a customer's debt is the credit part of their completed sales less their payments,
 * rounded to two decimals. Most tests insert sales and payments as raw rows and then read the debt
 * through the store. The last one compares the single-customer figure with the customer lists, and
 * another pins the SQL column text for the debt.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using varokan::testing::insert_customer;

namespace {

// The second unnamed namespace further down is the same one in this translation unit, so its tests
// can use this fixture too.
class CustomerDebt : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    void customer(const std::string& id, const std::string& name, int active = 1) {
        insert_customer(*store, id, name, {{"bonus", 2.5}, {"active", active}});
    }
    // Puts the whole total on credit. The customer id is a Record so that a sale without a
    // customer can be stored as null.
    void credit_sale(const std::string& id, const Record& cid, double credit,
                     const std::string& status = "completed") {
        sql("INSERT INTO sales(id, created_at, total, payment_method, status, customer_id, "
            "credit_part) VALUES (?, '2025-02-01T10:00:00', ?, 'Nisyə', ?, ?, ?)",
            {id, credit, status, cid, credit});
    }
    // Inserts the row directly, without the store's checks on user, shift or amount, so negative
    // amounts can be planted.
    void payment(const std::string& id, const std::string& cid, double amount,
                 const std::string& method = "Nəğd") {
        sql("INSERT INTO customer_payments(id, customer_id, created_at, amount, method) "
            "VALUES (?, ?, '2025-02-02T10:00:00', ?, ?)",
            {id, cid, amount, method});
    }
};

TEST_F(CustomerDebt, IsTheCreditOfCompletedSalesLessEveryPayment) {
    customer("c1", "Aysel");
    customer("c2", "Rəşad");
    credit_sale("s1", "c1", 60);
    credit_sale("s2", "c1", 40);
    credit_sale("s3", "c1", 25, "refunded");  // refunded: no longer owed
    credit_sale("s4", "c2", 99);
    credit_sale("s5", nullptr, 11);
    payment("p1", "c1", 30);
    payment("p2", "c1", -15, "İlkin borc");  // an opening debt raises the debt
    // 60 + 40 from the completed sales, less 30 paid, plus the opening 15, makes 85. The sale
    // without a customer adds to nobody's debt.
    EXPECT_EQ(store->customer_debt("c1"), 85);
    EXPECT_EQ(store->customer_debt("c2"), 99);

    const Record c = store->get_customer("c1");
    EXPECT_EQ(c["name"], "Aysel");
    EXPECT_EQ(c["bonus"], 2.5);
    EXPECT_TRUE(c["credit_limit"].is_null());
    EXPECT_EQ(c["debt"], 85.0);
}

TEST_F(CustomerDebt, UnknownDeactivatedAndAdvancedCustomers) {
    // An unknown id has a debt of zero, while get_customer returns null for it; a zero debt alone
    // does not prove that the customer exists.
    EXPECT_EQ(store->customer_debt("nobody"), 0.0);
    EXPECT_TRUE(store->get_customer("nobody").is_null());

    customer("c1", "Aysel", 0);
    EXPECT_EQ(store->get_customer("c1")["debt"], 0.0);
    EXPECT_EQ(store->get_customer("c1")["active"], 0);
    credit_sale("s1", "c1", 0.1);
    credit_sale("s2", "c1", 0.2);
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so this exact comparison holds only because
    // the debt is rounded.
    EXPECT_EQ(store->customer_debt("c1"), 0.3);
    payment("p1", "c1", 10.3);  // an advance: the shop owes the customer
    EXPECT_EQ(store->customer_debt("c1"), -10);
}

}  // namespace

namespace {

// A plain TEST needs a suite name other than CustomerDebt, since GoogleTest does not allow TEST
// and TEST_F to share one.
TEST(CustomerDebtConstants, TheSharedDebtColumnAndOpeningMethod) {
    // SUM over no rows is NULL, and NULL in a subtraction makes the result NULL; COALESCE turns it
    // into 0. A query using this column must name the customers table `c`.
    EXPECT_EQ(DataStore::CDEBT,
              "ROUND(COALESCE((SELECT SUM(s.credit_part) FROM sales s WHERE s.customer_id = c.id "
              "AND s.status = 'completed'), 0) - COALESCE((SELECT SUM(p.amount) FROM "
              "customer_payments p WHERE p.customer_id = c.id), 0), 2) AS debt");
    EXPECT_STREQ(DataStore::OPENING_METHOD, "İlkin borc");
}

// Every list that shows a debt agrees with the single customer's debt, the opening debt
// written by its own operation included.
TEST_F(CustomerDebt, EveryDebtListUsesTheSameColumn) {
    customer("c1", "Aysel");
    credit_sale("s1", "c1", 60);
    payment("p1", "c1", 12.5);
    store->set_customer_opening_debt("c1", 20);
    EXPECT_EQ(count("customer_payments WHERE method = ?", {DataStore::OPENING_METHOD}), 1);
    // 60 - 12.5 + 20 = 67.5, the figure that both lists below must show as well.
    EXPECT_EQ(store->customer_debt("c1"), 67.5);
    EXPECT_EQ(store->get_customer("c1")["debt"], 67.5);
    const Record debtors = store->debtors();
    ASSERT_EQ(debtors.size(), 1u);
    EXPECT_EQ(debtors[0]["debt"], 67.5);
    const Record found = store->list_customers("Aysel");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["debt"], 67.5);
}

}  // namespace
