// The people of a period's sales: cashiers, sellers and their bonus, and the customers'
// bonus, each counting a sale by the status it has now and the time it was made.
#include <gtest/gtest.h>

#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

// Runs the cashier, seller, seller bonus and customer bonus reports over a handful of sales and
// compares the rows, their order included. SetUp writes sales c1 to c7 on one day in March 2026,
// refunds two of them and leaves the store ready for the tests, which only read the reports or add
// sales of their own. Periods are given as two dates, and the March tests pass the first of April
// as the end. The setup sales carry no customer, so the customer test sees just the rows it adds.
class StaffReportsTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        // The product has to exist before the first sale, because sale() puts its id on the line.
        // Its cost of 3.0 differs from the costs written on the lines, so a profit taken from the
        // product instead of the line would show.
        flour = add_product_with(*store, product("Un", 5.0), {{"cost", 3.0}});
        sale("c1", 10.0,
             {{"cashier", "Leyla"}, {"seller", "Əli"}, {"cashier_bonus", 0.5}, {"discount", 1}});
        // The spaces around the name matter: one seller report joins this sale with c1, the other
        // keeps it as a separate name.
        sale("c2", 5.0, {{"cashier", "Leyla"}, {"seller", " Əli "}, {"cashier_bonus", 0.25}});
        sale("c3", 7.0, {{"cashier", "Leyla"}, {"seller", "Əli"}});
        refund("c3", "2026-04-02T10:00:00");  // after the period: a refund of this period still
        // A blank seller here and a null one in c5 are two ways of having no seller. The null
        // cashier here and the empty one in c5 stay two different groups in the cashier report.
        sale("c4", 150.0, {{"cashier", nullptr}, {"seller", "   "}});
        sale("c5", 3.0, {{"cashier", ""}, {"seller", nullptr}});
        sale("c6", 9.0, {{"cashier", "Nigar"}, {"seller", "Vüsal"}});
        refund("c6", "2026-03-06T10:00:00");  // her only sale, refunded
        sale("c7", 100.0, {{"cashier", "Nigar"}, {"seller", "Rəna"}, {"cashier_bonus", 0.75}},
             62.35);
    }
    // A sale of 3 flour at `total` with `more`; the line costs `line_cost` in all.
    void sale(const std::string& id, double total, const Record& more, double line_cost = 1.0) {
        // The line has quantity 3, so price and cost are divided by 3 to make the whole line come
        // to `total` and `line_cost`. For c7 that is 62.35 / 3 a unit, 62.35 in all.
        sold(id, "2026-03-05T10:00:00", total,
             {{flour, "Un", total / 3, 3, Record(total), Record(line_cost / 3)}}, more);
    }
    std::string flour;
};

// The four rows come with revenues of 150, 100, 15 and 3. Leyla's 15.0 is c1 and c2, her average
// 7.5 and her bonus 0.5 + 0.25; c3 appears only in her refund columns, although it was refunded in
// April. Nigar likewise has c7 as her one sale and c6 as her refund.
TEST_F(StaffReportsTest, CashiersCountCompletedSalesAndTheirOwnRefunds) {
    const Records rows = store->report_cashiers("2026-03-01", "2026-04-01");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["cashier"], "—") << "no cashier written";
    EXPECT_EQ(rows[1], (Record{{"cashier", "Nigar"},
                               {"sales_count", 1},
                               {"revenue", 100.0},
                               {"avg_check", 100.0},
                               {"discount", 0.0},
                               {"refund_count", 1},
                               {"refund_total", 9.0},
                               {"cashier_bonus", 0.75}}));
    EXPECT_EQ(rows[2], (Record{{"cashier", "Leyla"},
                               {"sales_count", 2},
                               {"revenue", 15.0},
                               {"avg_check", 7.5},
                               {"discount", 1.0},
                               {"refund_count", 1},
                               {"refund_total", 7.0},
                               {"cashier_bonus", 0.75}}));
    EXPECT_EQ(rows[3]["cashier"], "") << "an empty name is a group of its own";
    // A sale made before the period and refunded inside it counts nowhere here.
    EXPECT_TRUE(store->report_cashiers("2026-04-01", "2026-05-01").empty());
}

// Compares two views of the same sales. The first trims names and gathers the sales without a
// seller in one row, put last although its 153 is the highest revenue; the second keeps names as
// stored.
TEST_F(StaffReportsTest, SellersAreTrimmedWithTheSalesWithoutASellerLast) {
    const Records rows = store->report_seller_sales("2026-03-01", "2026-04-01");
    Texts names;
    for (const Record& r : rows) names.push_back(text_of(r["seller"]));
    EXPECT_EQ(names, (Texts{"Rəna", "Əli", "Satıcı seçilməyib"}))
        << "Vüsal's only sale was refunded";
    EXPECT_DOUBLE_EQ(number_of(rows[0]["profit"]), 37.65) << "100.00 less lines costing 62.35";
    // c1 and c2 are joined under the trimmed name: 15 over 2 sales gives 7.5, while the refunded
    // c3 adds 7 to the refunds alone.
    EXPECT_EQ(rows[1]["sales_count"], 2);
    EXPECT_DOUBLE_EQ(number_of(rows[1]["avg_check"]), 7.5);
    EXPECT_EQ(rows[1]["refund_count"], 1);
    EXPECT_DOUBLE_EQ(number_of(rows[1]["refund_total"]), 7);
    EXPECT_EQ(rows[2]["none"], true);
    EXPECT_EQ(rows[0]["none"], false);
    // 150 from the blank seller of c4 plus 3 from the null seller of c5.
    EXPECT_DOUBLE_EQ(number_of(rows[2]["revenue"]), 153);

    // Bonuses of 0.75, 0.5, 0.25 and 0 give this order. The blank name of c4 keeps a row, but the
    // null seller of c5 has none, and neither has Vüsal, whose sale was refunded.
    const Records bonus = store->report_sellers("2026-03-01", "2026-04-01");
    names.clear();
    for (const Record& r : bonus) names.push_back(text_of(r["seller"]));
    EXPECT_EQ(names, (Texts{"Rəna", "Əli", " Əli ", "   "}))
        << "stored names, by bonus then revenue";
    EXPECT_DOUBLE_EQ(number_of(bonus[3]["bonus"]), 0);
}

// cu1 has a customer record and cu2 has none, so name, phone and balance come from the record for
// the first and from the sales or empty defaults for the second. The row with 40 spent precedes
// the one with 20.
TEST_F(StaffReportsTest, CustomersShowTheirRecordNowOrTheNameOnTheirSales) {
    insert_customer(*store, "cu1", "Aysel", {{"bonus", 12.345}, {"phone", "0501112233"}});
    sold("b1", "2026-03-07T10:00:00", 20, {},
         {{"customer_id", "cu1"}, {"customer_name", "Aysel K"}, {"bonus_earned", 1}});
    sold("b2", "2026-03-08T10:00:00", 30, {},
         {{"customer_id", "cu2"},
          {"customer_name", "Bəxtiyar"},
          {"bonus_earned", 2},
          {"bonus_used", 5}});
    sold("b3", "2026-03-08T11:00:00", 10, {}, {{"customer_id", "cu2"}, {"customer_name", "Bahar"}});
    // Refunded below, so its 10 and its bonus of 9 must stay out of the row of cu1: spent remains
    // 20 and earned remains 1.
    sold("b4", "2026-03-08T12:00:00", 10, {}, {{"customer_id", "cu1"}, {"bonus_earned", 9}});
    refund("b4", "2026-03-08T13:00:00");
    const Records rows = store->report_customer_bonus("2026-03-01", "2026-04-01");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Record{{"id", "cu2"},
                               {"name", "Bəxtiyar"},
                               {"phone", ""},
                               {"sales_count", 2},
                               {"spent", 40.0},
                               {"earned", 2.0},
                               {"used", 5.0},
                               {"balance", 0.0}}))
        << "a deleted customer: the greatest stored name";
    // The record's name wins over the \"Aysel K\" written on the sale, and the balance of 12.345
    // is shown rounded to 12.35.
    EXPECT_EQ(rows[1], (Record{{"id", "cu1"},
                               {"name", "Aysel"},
                               {"phone", "0501112233"},
                               {"sales_count", 1},
                               {"spent", 20.0},
                               {"earned", 1.0},
                               {"used", 0.0},
                               {"balance", 12.35}}));
}

}  // namespace
}  // namespace varokan::testing
