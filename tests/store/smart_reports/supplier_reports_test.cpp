// One supplier's goods received, sold and left, and the suppliers whose goods sell best.
#include "store/smart_reports/supplier_reports.h"

#include <gtest/gtest.h>

#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

using smart::NamedParty;
using smart::rep_firm;
using smart::rep_top_firms;

class SupplierReportsTest : public SmartShopTest {
  protected:
    void SetUp() override {
        SmartShopTest::SetUp();
        supplier("s1", "Firma X");
        supplier("s2", "Firma Y MMC");
        goods("p1", "Süd", {{"cost", 1.5}, {"stock", 10}});
        goods("p2", "Çörək", {{"cost", 0.4}, {"stock", -2}});
        goods("p3", "Pendir", {{"cost", 5}, {"stock", 4}});
        goods("p5", "Qatıq", {{"cost", 1}, {"stock", 3}});
        goods("p6", "Təzə mal", {{"cost", 4}, {"stock", 1}});
        received("r1", "2026-03-05T09:00:00", "s1", "Firma X",
                 {{"p1", "Süd", 20, 1.5},
                  {"p2", "Çörək", 10, 0.4},
                  {"p3", "Pendir", 4, 5},
                  {"gone", "Köhnə mal", 3, 2},
                  {"", "Qablaşdırma", 5, 1},
                  {"", "Bağlama", 1, 1}});
        received("r2", "2026-02-10T09:00:00", "s1", "Firma X", {{"p1", "Süd köhnə", 5, 1.4}});
        received("r3", "2026-03-06T09:00:00", "s1", "Firma X", {{"p1", "Süd", 100, 1}},
                 "cancelled");
        // Süd came last from Firma Y, whose receipt typed an older name.
        received("r4", "2026-03-07T09:00:00", "s2", "Firma Y", {{"p1", "Süd", 8, 1.5}});
        // A receipt that only types the name counts for no registered supplier's goods.
        received("r5", "2026-03-08T09:00:00", Record(), "Firma X", {{"p5", "Qatıq", 50, 1}});
        paid_supplier("s1", 50);

        sold("a1", "2026-03-10T10:00:00", 20.4,
             {{"p1", "Süd", 2, 6, Record(12.0), Record(1.5)},
              {"p2", "Çörək", 0.7, 12, Record(), Record()}});
        sold("a2", "2026-02-15T10:00:00", 4, {{"p1", "Süd", 2, 2, Record(4.0), Record(1.4)}});
        sold("a3", "2026-03-11T10:00:00", 200, {{"p1", "Süd", 2, 100, Record(200.0)}});
        refund("a3", "2026-03-11T12:00:00");
        sold("a4", "2026-03-12T10:00:00", 11.2,
             {{"p5", "Qatıq", 2, 3, Record(6.0), Record(1.0)},
              {"p6", "Təzə mal", 5, 1, Record(5.0), Record(4.0)},
              {"", "Paket", 0.1, 2, Record(), Record()}});
    }
};

TEST_F(SupplierReportsTest, OneSuppliersGoodsOverAllTimeBestSellersFirstAndTotalsLast) {
    const smart::SmartResult res =
        rep_firm(*store, "Firma X bizə nə qədər mal verib", {"s1", "Firma X"});
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.title, "Firma X — gələn, satılan, qalan (bütün vaxt)");
    EXPECT_EQ(res.cols, (Texts{"Mal", "Gələn say", "Alış ₼", "Satılan say", "Satış ₼",
                               "Xeyir ₼", "Qalıq", "Qalıq dəyəri ₼"}));
    // Süd: both receipts of Firma X; every completed sale of it, Firma Y's units included.
    // Çörək's line has no cost of its own: the product's cost stands in. Unsold goods keep
    // their list order; a deleted product shows its receipt name, lines without a product
    // one row under the greatest of their names.
    EXPECT_EQ(rows_of(res),
              "[\"Süd\",25.0,37.0,8.0,16.0,4.2,10.0,15.0]\n"
              "[\"Çörək\",10.0,4.0,12.0,8.4,3.6,-2.0,-0.8]\n"
              "[\"Qablaşdırma\",6.0,6.0,0,0,0,0,0]\n"
              "[\"Köhnə mal\",3.0,6.0,0,0,0,0,0]\n"
              "[\"Pendir\",4.0,20.0,0,0,0,4.0,20.0]\n"
              "[\"CƏMİ\",48.0,73.0,20.0,24.4,7.8,12.0,34.2]\n");
    EXPECT_EQ(res.chart.type, "none");
    EXPECT_EQ(res.note,
              "Firmadan cəmi alınıb: 73.00 ₼ · ödənilib: 50.00 ₼ · borc: 23.00 ₼  ·  "
              "Satış — bu malların həmin dövrdəki bütün satışıdır.");
}

TEST_F(SupplierReportsTest, ANamedPeriodKeepsItsReceiptsAndTheirSalesInIt) {
    const smart::SmartResult res = rep_firm(*store, "bu ay", {"s1", "Firma X"});
    EXPECT_EQ(res.title, "Firma X — gələn, satılan, qalan (bu ay)");
    ASSERT_EQ(res.rows.size(), 6u);
    EXPECT_EQ(Record(res.rows[0]).dump(), "[\"Süd\",20.0,30.0,6.0,12.0,3.0,10.0,15.0]");
}

TEST_F(SupplierReportsTest, NoReceiptInThePeriodIsAnEmptyAnswerThatSaysSo) {
    const smart::SmartResult res = rep_firm(*store, "keçən il", {"s1", "Firma X"});
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.title, "Firma X — keçən il");
    EXPECT_EQ(res.cols, Texts{"Mal"});
    EXPECT_TRUE(res.rows.empty());
    EXPECT_EQ(res.chart.type, "none");
    EXPECT_EQ(res.note, "Keçən il bu firmadan mal qəbulu yoxdur.");
    EXPECT_EQ(rep_firm(*store, "son 3 gün", {"s1", "Firma X"}).note,
              "Son 3 gün bu firmadan mal qəbulu yoxdur.");
}

TEST_F(SupplierReportsTest, ABalanceThatCannotBeReadLeavesTheTableAndTheReadingNote) {
    sql("DROP TABLE supplier_payments");
    const smart::SmartResult res = rep_firm(*store, "", {"s1", "Firma X"});
    EXPECT_EQ(res.rows.size(), 6u);
    EXPECT_EQ(res.note, "Satış — bu malların həmin dövrdəki bütün satışıdır.");
}

TEST_F(SupplierReportsTest, ASupplierOfTwelveHundredGoodsIsAnswered) {
    // One placeholder per product would pass the database's limit of 999.
    constexpr int GOODS = 1200;
    Database& db = store->conn();
    db.transaction([&] {
        db.run(
            "INSERT INTO receipts(id, created_at, supplier_id, supplier, total) "
            "VALUES ('big', '2026-03-02T09:00:00', 's9', 'Böyük Firma', 0)");
        db.run(
            "INSERT INTO sales(id, created_at, total, status) "
            "VALUES ('bs', '2026-03-03T09:00:00', 0, 'completed')");
        for (int i = 0; i < GOODS; ++i) {
            const std::string pid = "g" + std::to_string(i), name = "Mal " + std::to_string(i);
            db.run("INSERT INTO products(id, name, stock, cost) VALUES (?, ?, 2, 1)", {pid, name});
            db.run(
                "INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, total) "
                "VALUES ('big', ?, ?, 3, 1, 3)",
                {pid, name});
            db.run(
                "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, cost) "
                "VALUES ('bs', ?, ?, 2, 1, ?, 1)",
                {pid, name, 1.0 + i % 7});
        }
    });
    const smart::SmartResult res = rep_firm(*store, "", {"s9", "Böyük Firma"});
    ASSERT_EQ(res.rows.size(), GOODS + 1u);
    EXPECT_EQ(Record(res.rows.front()).dump(), "[\"Mal 1000\",3.0,3.0,1.0,7.0,6.0,2.0,2.0]");
    EXPECT_EQ(Record(res.rows.back()).dump(),
              "[\"CƏMİ\",3600.0,3600.0,1200.0,4794.0,3594.0,2400.0,2400.0]");
}

TEST_F(SupplierReportsTest, GoodsBelongToTheSupplierOfTheirLatestReceipt) {
    const smart::SmartResult res = rep_top_firms(*store, "Hansı firmanın malları çox satılır");
    EXPECT_EQ(res.title, "Hansı firmanın malları çox satılır (bu ay)");
    EXPECT_EQ(res.cols, (Texts{"Firma", "Satılan say", "Satış ₼", "Xeyir ₼", "Mal sayı",
                               "Ən çox satılan malı"}));
    // Qatıq's typed-only receipt joins the registered Firma X by name; Süd went to Firma Y
    // under its current name; goods never received and lines without a product are
    // "firmasız", the lines without a product left out of the count of goods.
    EXPECT_EQ(rows_of(res),
              "[\"Firma X\",15.0,14.4,6.6,2,\"Çörək\"]\n"
              "[\"Firma Y MMC\",6.0,12.0,3.0,1,\"Süd\"]\n"
              "[\"— firmasız —\",3.0,5.2,1.2,1,\"Təzə mal\"]\n");
    EXPECT_EQ(res.chart.type, "bar");
    EXPECT_EQ(res.chart.x, "Firma");
    EXPECT_EQ(res.chart.y, "Satış ₼");
    EXPECT_EQ(res.note, "Mal firmaya ən son qəbul edildiyi qaiməyə görə aid edilir.");
}

TEST_F(SupplierReportsTest, TheTopFirmsCountAndPeriodComeFromTheQuestion) {
    EXPECT_EQ(rep_top_firms(*store, "ən yaxşı 2 firma").rows.size(), 2u);
    EXPECT_EQ(rep_top_firms(*store, "son 3 gündə firmalar").rows.size(), 0u)
        << "the 3 is a period length, and the last three days sold nothing";
    const smart::SmartResult feb = rep_top_firms(*store, "fevral firmalar");
    EXPECT_EQ(feb.title, "Hansı firmanın malları çox satılır (Fevral 2026)");
    EXPECT_EQ(rows_of(feb), "[\"Firma Y MMC\",2.0,4.0,1.2,1,\"Süd\"]\n");
}

}  // namespace
}  // namespace varokan::testing
