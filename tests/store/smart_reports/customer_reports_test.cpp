// One customer's purchases and the customers who buy most.
#include "store/smart_reports/customer_reports.h"

#include <gtest/gtest.h>

#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

using smart::rep_customer;
using smart::rep_top_customers;

// The sale totals are set apart from the sums of their lines on purpose. One customer's report
// adds up lines (17.80 for c1), the list of top customers adds up sales (100 + 50 = 150), and a
// mix-up of the two would show.
class CustomerReportsTest : public SmartShopTest {
  protected:
    void SetUp() override {
        SmartShopTest::SetUp();
        // Two customers of one name, each with a debt of their own.
        insert_customer(*store, "c1", "Əli Məmmədov", {{"bonus", 12.5}});
        // No bonus is given here, so the second namesake's row has to show 0 beside the 12.5 of
        // the first.
        insert_customer(*store, "c2", "Əli Məmmədov");
        insert_customer(*store, "c3", "Leyla");
        goods("p1", "Süd 1L");
        goods("p2", "Çörək");
        sold("k1", "2026-03-02T10:00:00", 100,
             {{"p1", "Süd", 2, 4, Record(8.0)},
              {"p2", "Çörək", 0.7, 10, Record(7.0)},
              {"", "Paket", 0.1, 2}},
             {{"customer_id", "c1"}, {"credit_part", 40}});
        // The milk of this sale joins that of k1: 4 + 1 pieces and 8.0 + 2.5 = 10.5. The bag lines
        // carry no amount of their own and count as price times quantity, 0.2 + 0.1.
        sold("k2", "2026-03-15T18:30:00", 50,
             {{"p1", "Süd 1L", 2.5, 1, Record(2.5)}, {"", "Paket", 0.1, 1}},
             {{"customer_id", "c1"}});
        sold("k3", "2026-03-10T10:00:00", 70, {{"p2", "Çörək", 0.7, 100, Record(70.0)}},
             {{"customer_id", "c2"}, {"credit_part", 5}});
        // A customer deleted since: the name of the latest sale stands for it.
        sold("k4", "2026-02-20T10:00:00", 30, {},
             {{"customer_id", "c9"}, {"customer_name", "Köhnə ad"}});
        sold("k5", "2026-03-01T10:00:00", 10, {},
             {{"customer_id", "c9"}, {"customer_name", "Kamran"}});
        // Neither a refunded sale nor one without a customer counts.
        sold("k6", "2026-03-03T10:00:00", 500, {{"p1", "Süd", 2, 250, Record(500.0)}},
             {{"customer_id", "c3"}});
        // With its 500 this sale would head the list if refunds were counted, and Leyla would
        // appear in it.
        refund("k6", "2026-03-03T12:00:00");
        // The missing customer comes in two forms, an empty id here and no id at all in k8. Either
        // one, if counted, would outrank the real customers.
        sold("k7", "2026-03-04T10:00:00", 1000, {}, {{"customer_id", ""}});
        sold("k8", "2026-03-04T11:00:00", 900);
    }
};

TEST_F(CustomerReportsTest, OneCustomersGoodsByAmountWithTheTotalAndTheDebt) {
    const smart::SmartResult res = rep_customer(*store, "Əli nə alıb", {"c1", "Əli Məmmədov"});
    EXPECT_EQ(res.title, "Əli Məmmədov — aldığı mallar (bütün vaxt)");
    EXPECT_EQ(res.cols, (Texts{"Mal", "Say", "Məbləğ ₼", "Son dəfə"}));
    // A product sold under two names is one row under the greater name; lines without a
    // product are grouped by their name.
    EXPECT_EQ(rows_of(res),
              "[\"Süd 1L\",5.0,10.5,\"2026-03-15\"]\n"
              "[\"Çörək\",10.0,7.0,\"2026-03-02\"]\n"
              "[\"Paket\",3.0,0.3,\"2026-03-15\"]\n");
    EXPECT_EQ(res.chart.type, "none");
    // The total is that of the rows, 10.5 + 7.0 + 0.3, and the debt is the part of k1 sold on
    // credit.
    EXPECT_EQ(res.note, "Cəmi: 17.80 ₼ · borc: 40.00 ₼");
    // The period narrows the purchases but not the debt, which stays at 40 though nothing was
    // bought in February.
    const smart::SmartResult feb = rep_customer(*store, "fevral", {"c1", "Əli Məmmədov"});
    EXPECT_TRUE(feb.rows.empty());
    EXPECT_EQ(feb.note, "Cəmi: 0.00 ₼ · borc: 40.00 ₼");
}

TEST_F(CustomerReportsTest, NamesakesKeepTheirOwnDebtsAndADeletedCustomerItsLatestName) {
    const smart::SmartResult res = rep_top_customers(*store, "Ən çox alış-veriş edən alıcılar");
    EXPECT_EQ(res.title, "Ən çox alış-veriş edən alıcılar (bütün vaxt)");
    EXPECT_EQ(res.cols,
              (Texts{"Alıcı", "Çek sayı", "Alış-veriş ₼", "Son alış", "Borc ₼", "Bonus"}));
    // Grouping goes by customer id, since by name the first two rows would merge into 220.
    // Kamran's row joins both sales of c9, 30 + 10, and has zero debt and bonus.
    EXPECT_EQ(rows_of(res),
              "[\"Əli Məmmədov\",2,150.0,\"2026-03-15\",40.0,12.5]\n"
              "[\"Əli Məmmədov\",1,70.0,\"2026-03-10\",5.0,0]\n"
              "[\"Kamran\",2,40.0,\"2026-03-01\",0,0]\n");
    EXPECT_EQ(res.chart.type, "bar");
    EXPECT_EQ(res.chart.x, "Alıcı");
    EXPECT_EQ(res.chart.y, "Alış-veriş ₼");
    EXPECT_EQ(res.note, "");
}

TEST_F(CustomerReportsTest, PeriodWordsCountAndTheEmptyListNote) {
    // "son" without a period of its own chooses this month.
    EXPECT_EQ(rep_top_customers(*store, "son alıcılar").title,
              "Ən çox alış-veriş edən alıcılar (bu ay)");
    EXPECT_EQ(rep_top_customers(*store, "son alıcılar").rows.size(), 3u);
    // A number in the question limits the rows.
    EXPECT_EQ(rep_top_customers(*store, "ən yaxşı 1 alıcı").rows.size(), 1u);
    const smart::SmartResult none = rep_top_customers(*store, "keçən il");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.note,
              "Satışlarda alıcı seçilməyib — alıcıları kassada seçəndə bu hesabat dolacaq.");
}

TEST_F(CustomerReportsTest, ADebtThatCannotBeReadIsAnEmptyCellAndANoteNeverZero) {
    // Without this table the debts cannot be worked out, but the sales can still be read, so the
    // reports must come back with their other figures.
    sql("DROP TABLE customer_payments");
    const smart::SmartResult top = rep_top_customers(*store, "");
    ASSERT_EQ(top.rows.size(), 3u);
    // Column 4 is the debt. It must be null, because a zero would tell the reader that the
    // customer owes nothing.
    for (const smart::SmartRow& row : top.rows) EXPECT_TRUE(row[4].is_null()) << row[0];
    EXPECT_EQ(top.note, "Alıcıların borcu oxunmadı — «Borc ₼» sütunu boş qalıb.");
    EXPECT_EQ(rep_customer(*store, "", {"c1", "Əli Məmmədov"}).note,
              "Cəmi: 17.80 ₼ · borc oxunmadı");
}

}  // namespace
}  // namespace varokan::testing
