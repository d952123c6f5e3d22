// Goods below their minimum, goods that have not sold, medicine batches near their expiry.
#include "store/smart_reports/stock_reports.h"

#include <gtest/gtest.h>

#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

using smart::rep_dead;
using smart::rep_expiry;
using smart::rep_low_stock;

// Checks the low-stock, unsold-goods and expiry reports, with today at 20 March 2026. The fixture
// adds no rows of its own, so each test builds the goods it needs, asks a question and compares
// the answer with golden rows. Most of the goods are there to be left out: they sit just on the
// wrong side of one condition, such as archived, at the minimum or out of stock. The expiry report
// also depends on a table which its main test creates for itself.
class StockReportsTest : public SmartShopTest {};

TEST_F(StockReportsTest, LargestShortfallFirstElseTheGoodsWithNoStock) {
    goods("l1", "Un", {{"stock", 2}, {"min_stock", 5}, {"price", 1.25}});
    goods("l2", "Yağ", {{"stock", 0}, {"min_stock", 1}, {"unit", "kq"}});
    // Stock equal to the minimum is not a shortfall, and the next product's minimum of 0 means
    // that none is set.
    goods("l3", "Şəkər", {{"stock", 5}, {"min_stock", 5}});
    goods("l4", "Duz", {{"stock", 1}, {"min_stock", 0}});
    goods("l5", "Çay", {{"stock", 0}, {"min_stock", 3}, {"archived", 1}});
    goods("l6", "Mal", {{"stock", -4}, {"min_stock", 2}});
    const smart::SmartResult low = rep_low_stock(*store, "az qalan mallar");
    EXPECT_EQ(low.title, "Az qalan mallar");
    EXPECT_EQ(low.cols, (Texts{"Mal", "Qalıq", "Minimum", "Vahid", "Qiymət ₼"}));
    // Sorted by minimum less stock: Mal 2 − (−4) = 6, Un 3, Yağ 1. Negative stock therefore widens
    // the shortfall.
    EXPECT_EQ(rows_of(low),
              "[\"Mal\",-4.0,2.0,\"ədəd\",1.0]\n"
              "[\"Un\",2.0,5.0,\"ədəd\",1.25]\n"
              "[\"Yağ\",0,1.0,\"kq\",1.0]\n");
    EXPECT_EQ(low.note, "");
    EXPECT_EQ(low.chart.type, "none");

    // With no minimum left, the report falls back to goods whose stock is 0 or less and says so in
    // its note; Duz, with 1 in stock, stays out.
    sql("UPDATE products SET min_stock = 0");
    const smart::SmartResult empty = rep_low_stock(*store, "");
    EXPECT_EQ(rows_of(empty), "[\"Mal\",-4.0,0,\"ədəd\",1.0]\n[\"Yağ\",0,0,\"kq\",1.0]\n");
    EXPECT_EQ(empty.note,
              "Minimum qalıq yazılan mallarda çatışmazlıq yoxdur — qalığı 0 olan mallar "
              "göstərilir.");
}

TEST_F(StockReportsTest, UnsoldGoodsSinceThePeriodsFirstDayHighestValueFirst) {
    goods("d1", "Ağac", {{"stock", 5}, {"cost", 2}});
    goods("d2", "Boya", {{"stock", 3}, {"cost", 4}});
    goods("d3", "Cəftə", {{"stock", 10}, {"cost", 0}});
    goods("d4", "Dırnaq", {{"stock", 0}});
    goods("d5", "Arxiv", {{"stock", 5}, {"archived", 1}});
    goods("d6", "Eyvan", {{"stock", 2}, {"cost", 1.5}});
    sold("x1", "2026-03-15T10:00:00", 1, {{"d1", "Ağac", 1, 1}});
    sold("x2", "2026-02-01T10:00:00", 1, {{"d2", "Boya", 1, 1}});
    // Eyvan's single sale is refunded below, so it must still count as unsold.
    sold("x3", "2026-03-16T10:00:00", 1, {{"d6", "Eyvan", 1, 1}});
    refund("x3", "2026-03-16T11:00:00");

    // With no period named the window is 30 days, from 19 February. Boya's sale on 1 February
    // falls before it, so Boya is listed with 3 × 4 = 12.00; Ağac sold on 15 March and is not.
    const smart::SmartResult month = rep_dead(*store, "satılmayan mallar");
    EXPECT_EQ(month.title, "Satılmayan mallar (son 30 gün)");
    EXPECT_EQ(month.cols, (Texts{"Mal", "Qalıq", "Maya ₼", "Qalıq dəyəri ₼"}));
    EXPECT_EQ(rows_of(month),
              "[\"Boya\",3.0,4.0,12.0]\n[\"Eyvan\",2.0,1.5,3.0]\n[\"Cəftə\",10.0,0,0]\n");
    EXPECT_EQ(month.note, "Bu malların anbarda dayanan dəyəri: 15.00 ₼");

    const struct {
        const char* q;
        const char* title;
    } others[] = {
        {"bu ay satılmayan", "Satılmayan mallar (son 3 ay)"},
        {"keçən ay satılmayan", "Satılmayan mallar (keçən ay)"},
        {"ümumi satılmayan", "Satılmayan mallar (bütün vaxt)"},
    };
    for (const auto& c : others) {
        const smart::SmartResult res = rep_dead(*store, c.q);
        EXPECT_EQ(res.title, c.title);
        EXPECT_EQ(rows_of(res), "[\"Eyvan\",2.0,1.5,3.0]\n[\"Cəftə\",10.0,0,0]\n") << c.q;
    }
}

TEST_F(StockReportsTest, WithoutABatchTableThereIsNoExpiryAnswer) {
    // No value at all, as distinct from an answer with no rows, when the store has no batches
    // table.
    EXPECT_FALSE(rep_expiry(*store, "son tarixi bitən dərmanlar").has_value());
}

TEST_F(StockReportsTest, BatchesExpiredFirstThenByDateWithinTheWindow) {
    // Must exist before the inserts and the report call below; the test above relies on a store
    // without it.
    sql("CREATE TABLE ap_batches (product_id TEXT, series TEXT, expiry TEXT, qty REAL)");
    goods("m1", "Aspirin");
    goods("m2", "Parasetamol");
    goods("m3", "Vitamin");
    goods("m4", "Köhnə dərman", {{"archived", 1}});
    // A batch needs a quantity, a real date and a known product: V0, V9, P9 with its 30 February,
    // and Z1 each fail one of these. An archived product's batch is kept, since the stock can
    // still expire.
    const struct {
        const char *pid, *series, *expiry;
        double qty;
    } batches[] = {
        {"m1", "A1", "2026-03-13", 4},
        {"m2", "P1", "2026-03-20", 2},
        {"m1", "A2", "2026-03-30", 1.5},
        {"m3", "V1", "2026-06-10", 3},
        {"m3", "V2", "2026-07-01", 3},
        {"m3", "V0", "2026-03-25", 0},
        {"m3", "V9", "", 5},
        {"m4", "K1", "2026-04-01", 1},
        {"zz", "Z1", "2026-03-21", 1},
        {"m2", "P9", "2026-02-30", 1},
    };
    for (const auto& b : batches)
        insert_row(
            *store, "ap_batches",
            {{"product_id", b.pid}, {"series", b.series}, {"expiry", b.expiry}, {"qty", b.qty}});
    // Three months are read as 90 days, which ends on 18 June: V1 is 82 days away and fits, V2 at
    // 103 days does not. A batch expiring today shows "0 gün" and is not yet marked as expired.
    const auto res = rep_expiry(*store, "3 ay ərzində bitən dərmanlar");
    // Stops the test here if there is no answer, because the lines below dereference it.
    ASSERT_TRUE(res.has_value());
    EXPECT_EQ(res->title, "Son tarixi 90 gün ərzində bitən dərmanlar");
    EXPECT_EQ(res->cols, (Texts{"Dərman", "Seriya", "Son tarix", "Qalıq (qutu)", "Qalıb"}));
    EXPECT_EQ(rows_of(*res),
              "[\"Aspirin\",\"A1\",\"13.03.2026\",4.0,\"vaxtı keçib\"]\n"
              "[\"Parasetamol\",\"P1\",\"20.03.2026\",2.0,\"0 gün\"]\n"
              "[\"Aspirin\",\"A2\",\"30.03.2026\",1.5,\"10 gün\"]\n"
              "[\"Köhnə dərman\",\"K1\",\"01.04.2026\",1.0,\"12 gün\"]\n"
              "[\"Vitamin\",\"V1\",\"10.06.2026\",3.0,\"82 gün\"]\n");
    const struct {
        const char* q;
        const char* title;
        size_t rows;
    } windows[] = {
        {"10 gün", "Son tarixi 10 gün ərzində bitən dərmanlar", 3},
        {"0 GÜN", "Son tarixi 0 gün ərzində bitən dərmanlar", 2},
        {"bitən dərmanlar", "Son tarixi 90 gün ərzində bitən dərmanlar", 5},
        {"120 gun", "Son tarixi 120 gün ərzində bitən dərmanlar", 6},
    };
    for (const auto& w : windows) {
        const auto got = rep_expiry(*store, w.q);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->title, w.title);
        EXPECT_EQ(got->rows.size(), w.rows) << w.q;
    }
}

}  // namespace
}  // namespace varokan::testing
