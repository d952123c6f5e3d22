// One product's history, the best-selling goods and the goods with the highest markup.
#include "store/smart_reports/product_reports.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

using smart::rep_margin;
using smart::rep_product;
using smart::rep_top_products;

// Checks one product's history, the best-seller list and the markup list against a small store
// that is filled again before each test. The fixture writes goods, receipts and sales into the
// tables, a test passes a question in words to a report, and the answer's title, rows, chart and
// note are compared with golden values. The tests share the fixture's rows, so a changed price,
// cost, date or quantity in SetUp moves expected numbers in several of them. Whole and decimal
// numbers are told apart in the golden rows, so 0 and 0.0 are not interchangeable.
class ProductReportsTest : public SmartShopTest {
  protected:
    void SetUp() override {
        // The inherited set-up goes first, because the helpers called below write through `store`.
        SmartShopTest::SetUp();
        supplier("s1", "Firma X");
        supplier("s2", "Firma Y MMC");
        goods("p1", "Süd", {{"price", 2.2}, {"cost", 1.5}, {"stock", 10}});
        goods("p2", "Çörək", {{"price", 0.7}, {"cost", 0.4}, {"stock", -2}});
        // Zərərli costs more than its price and Hədiyyə has a price of 0; they supply the negative
        // profit and the empty margin expected of the best-seller list.
        goods("p3", "Zərərli", {{"price", 1}, {"cost", 3}});
        goods("p4", "Hədiyyə", {{"price", 0}, {"cost", 0.5}});
        received("r1", "2026-03-05T09:00:00", "s1", "Firma X",
                 {{"p1", "Süd", 20, 1.5}, {"p2", "Çörək", 10, 0.4}});
        received("r2", "2026-02-10T09:00:00", "s1", "Firma X", {{"p1", "Süd", 5, 1.4}});
        // A cancelled receipt with a later date and a larger quantity than r1: if a report counted
        // it, it would show as an extra row in Süd's history.
        received("r3", "2026-03-06T09:00:00", "s1", "Firma X", {{"p1", "Süd", 100, 1}},
                 "cancelled");
        // r4 has a supplier id but no typed name, and r5 the reverse. The history shows the name
        // typed on the receipt, so r4's firm is blank there, while the best-seller list finds
        // Firma Y MMC through the id and falls back to the typed name for r5.
        received("r4", "2026-03-07T09:00:00", "s2", Record(), {{"p1", "Süd", 8, 1.25}});
        received("r5", "2026-03-08T09:00:00", Record(), "Kiçik firma", {{"p4", "Hədiyyə", 1, 0.5}});
        // Çörək's line carries neither a net amount nor a cost, so the report has to work them
        // out: 12 × 0.7 = 8.4 revenue, less 12 × the product's cost of 0.4, leaves 3.6 profit.
        sold("a1", "2026-03-10T10:00:00", 20.4,
             {{"p1", "Süd", 2, 6, Record(12.0), Record(1.5)},
              {"p2", "Çörək", 0.7, 12, Record(), Record()}});
        sold("a2", "2026-02-15T10:00:00", 4, {{"p1", "Süd", 2, 2, Record(4.0), Record(1.4)}});
        sold("a3", "2026-03-11T10:00:00", 200, {{"p1", "Süd", 2, 100, Record(200.0)}});
        // The refund takes a3 out of the sales; its 100 units would otherwise swamp Süd's figures.
        refund("a3", "2026-03-11T12:00:00");
        sold("a4", "2026-03-12T10:00:00", 3.5,
             {{"", "Paket", 0.1, 25, Record(), Record()},
              {"p3", "Zərərli", 1, 1, Record(1.0), Record(3.0)},
              {"p4", "Hədiyyə", 0, 1, Record(0.0), Record()}});
    }
};

TEST_F(ProductReportsTest, OneProductsSalesInTheNoteAndItsReceiptsLatestFirst) {
    // The question names no period, so the history covers all time. Süd's completed sales are a1
    // and a2: 6 + 2 = 8 units, 12 + 4 = 16.00 revenue, and profit (12 − 6 × 1.5) + (4 − 2 × 1.4) =
    // 4.20, with the cost taken from the sale line and not from the product.
    const smart::SmartResult res = rep_product(*store, "Süd necədir", {"p1", "Süd"});
    EXPECT_EQ(res.title, "Süd (bütün vaxt)");
    EXPECT_EQ(res.cols, (Texts{"Qəbul tarixi", "Firma", "Gələn say", "Alış qiyməti"}));
    EXPECT_EQ(rows_of(res),
              "[\"2026-03-07\",\"\",8.0,1.25]\n"
              "[\"2026-03-05\",\"Firma X\",20.0,1.5]\n"
              "[\"2026-02-10\",\"Firma X\",5.0,1.4]\n");
    EXPECT_EQ(res.chart.type, "none");
    EXPECT_EQ(
        res.note,
        "Satılıb: 8.0 · 16.00 ₼ · xeyir 4.20 ₼   |   Qalıq: 10.0 · qiymət 2.20 ₼ · "
        "maya 1.5 ₼");
}

TEST_F(ProductReportsTest, NoSalesNoReceiptsOrNoProductRowStillAnswer) {
    // The period narrows sales and receipts but not the second half of the note: stock, price and
    // cost are the product's present values.
    const smart::SmartResult last_year = rep_product(*store, "keçən il", {"p1", "Süd"});
    EXPECT_TRUE(last_year.rows.empty());
    EXPECT_EQ(
        last_year.note,
        "Satılıb: 0 · 0.00 ₼ · xeyir 0.00 ₼   |   Qalıq: 10.0 · qiymət 2.20 ₼ · maya "
        "1.5 ₼");
    // An id with no product row still gives an ok result, with zeros for stock, price and cost.
    const smart::SmartResult gone = rep_product(*store, "", {"zz", "Yox"});
    EXPECT_TRUE(gone.ok);
    EXPECT_EQ(
        gone.note,
        "Satılıb: 0 · 0.00 ₼ · xeyir 0.00 ₼   |   Qalıq: 0 · qiymət 0.00 ₼ · maya 0 "
        "₼");
}

TEST_F(ProductReportsTest, TheLatestFiftyReceiptLinesOfAProduct) {
    for (int i = 0; i < 60; ++i) {
        char at[32];
        // Three receipts a day at 08, 09 and 10 o'clock over 20 days give 60 distinct times, so
        // the newest-first order has no ties.
        std::snprintf(at, sizeof at, "2026-01-%02dT%02d:00:00", 1 + i / 3, 8 + i % 3);
        received("m" + std::to_string(i), at, "s1", "Firma X", {{"p2", "Çörək", 1.0 + i, 0.4}});
    }
    const smart::SmartResult res = rep_product(*store, "", {"p2", "Çörək"});
    ASSERT_EQ(res.rows.size(), 50u);
    EXPECT_EQ(Record(res.rows[0]).dump(), "[\"2026-03-05\",\"Firma X\",10.0,0.4]");
    // Row 0 is r1 from SetUp, so row 49 is the 49th newest of the 60 added here: i = 59 − 48 = 11,
    // which is day 1 + 11 / 3 = 4 with quantity 1 + 11 = 12.
    EXPECT_EQ(Record(res.rows[49]).dump(), "[\"2026-01-04\",\"Firma X\",12.0,0.4]");
}

TEST_F(ProductReportsTest, TheBestSellersByRevenueQuantityAndProfit) {
    // Margin is profit over revenue: Süd 3 / 12 = 25.0%. Paket has no product and no cost, so its
    // whole revenue counts as profit.
    const smart::SmartResult rev = rep_top_products(*store, "Bu ay ən çox satılan mallar");
    EXPECT_EQ(rev.title, "Ən çox satılan mallar (məbləğə görə) (bu ay)");
    EXPECT_EQ(rev.cols, (Texts{"Mal", "Firma", "Say", "Satış ₼", "Xeyir ₼", "Marja"}));
    // Süd came last from Firma Y (current name); a product never received, and the lines
    // without a product, have no supplier; a zero revenue has no margin.
    EXPECT_EQ(rows_of(rev),
              "[\"Süd\",\"Firma Y MMC\",6.0,12.0,3.0,\"25.0%\"]\n"
              "[\"Çörək\",\"Firma X\",12.0,8.4,3.6,\"42.9%\"]\n"
              "[\"Paket\",\"\",25.0,2.5,2.5,\"100.0%\"]\n"
              "[\"Zərərli\",\"\",1.0,1.0,-2.0,\"-200.0%\"]\n"
              "[\"Hədiyyə\",\"Kiçik firma\",1.0,0,-0.5,\"\"]\n");
    EXPECT_EQ(rev.chart.type, "bar");
    EXPECT_EQ(rev.chart.x, "Mal");
    EXPECT_EQ(rev.chart.y, "Satış ₼");
    EXPECT_EQ(rev.note, "");

    const smart::SmartResult qty = rep_top_products(*store, "sayına görə", "qty");
    EXPECT_EQ(qty.title, "Ən çox satılan mallar (sayına görə) (bu ay)");
    EXPECT_EQ(qty.chart.y, "Say");
    Texts names;
    for (const auto& row : qty.rows) names.push_back(text_of(row[0]));
    // The order follows units sold: 25, 12, 6, then two goods with 1 each, whose relative order is
    // fixed here as well.
    EXPECT_EQ(names, (Texts{"Paket", "Çörək", "Süd", "Hədiyyə", "Zərərli"}));

    const smart::SmartResult profit =
        rep_top_products(*store, "ən çox xeyir gətirən 3 mal", "profit");
    // The 3 in the question cuts the list after profits of 3.6, 3.0 and 2.5.
    EXPECT_EQ(profit.title, "Ən çox xeyir gətirən mallar (bu ay)");
    EXPECT_EQ(profit.chart.y, "Xeyir ₼");
    names.clear();
    for (const auto& row : profit.rows) names.push_back(text_of(row[0]));
    EXPECT_EQ(names, (Texts{"Çörək", "Süd", "Paket"}));

    EXPECT_EQ(rep_top_products(*store, "keçən ay").rows.size(), 1u);
}

TEST_F(ProductReportsTest, TheHighestMarkupOfGoodsInUseWithCostAndPrice) {
    // Alma and Banan qualify, as does Fındıq despite its negative stock. Ceviz has no cost to
    // divide by, Duz has no price, and Ərik is archived, though its 400% would have put it first.
    goods("m1", "Alma", {{"price", 2}, {"cost", 1}, {"stock", 5}});
    goods("m2", "Banan", {{"price", 2.5}, {"cost", 2}});
    goods("m3", "Ceviz", {{"price", 1}, {"cost", 0}});
    goods("m4", "Duz", {{"price", 0}, {"cost", 1}});
    goods("m5", "Ərik", {{"price", 5}, {"cost", 1}, {"archived", 1}});
    goods("m6", "Fındıq", {{"price", 1.5}, {"cost", 2}, {"stock", -1}});
    // Markup is measured against cost, not price: Süd (2.2 − 1.5) / 1.5 = 46.7%. The "bu ay" in
    // the question has no effect on the title, since the list is built from current prices.
    const smart::SmartResult res = rep_margin(*store, "bu ay natsenkası yüksək mallar");
    EXPECT_EQ(res.title, "Natsenkası (faizi) ən yüksək mallar");
    EXPECT_EQ(res.cols, (Texts{"Mal", "Maya ₼", "Satış qiyməti ₼",
                               "Bir ədəddən xeyir ₼", "Natsenka", "Qalıq"}));
    EXPECT_EQ(rows_of(res),
              "[\"Alma\",1.0,2.0,1.0,\"100.0%\",5.0]\n"
              "[\"Çörək\",0.4,0.7,0.3,\"75.0%\",-2.0]\n"
              "[\"Süd\",1.5,2.2,0.7,\"46.7%\",10.0]\n"
              "[\"Banan\",2.0,2.5,0.5,\"25.0%\",0]\n"
              "[\"Fındıq\",2.0,1.5,-0.5,\"-25.0%\",-1.0]\n"
              "[\"Zərərli\",3.0,1.0,-2.0,\"-66.7%\",0]\n");
    EXPECT_EQ(res.chart.type, "none");
    EXPECT_EQ(rep_margin(*store, "ən yüksək 2 mal").rows.size(), 2u);
}

}  // namespace
}  // namespace varokan::testing
