// Daily sales rates, the goods that run out within a horizon, and the smart reorder.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::_daily_rate;
using analytics::rep_order;
using analytics::rep_stockout;

// Each test fills the store through the fixture's helpers, asks one analytics function, and
// compares the answer with figures worked out from the sales it has just entered.
class StockOrderTest : public AnalyticsShopTest {};

// The window passed is 21 days, so 42 sold give 42 / 21 = 2.0 a day. The refunded sale leaves its
// product with no entry at all, not with a rate of zero.
TEST_F(StockOrderTest, TheRateDividesByTheWindowAndRefundsCountNothing) {
    goods("p1", "Süd");
    goods("p2", "Yağ");
    sale_of("p1", 0, 42, 42);
    sale_of("p2", 3, 10, 10);
    refund("s2", days_ago(2));
    const auto rate = _daily_rate(*store, 21);
    EXPECT_DOUBLE_EQ(rate.at("p1"), 2.0);
    EXPECT_FALSE(rate.count("p2"));
}

// With 21 sold in three weeks every product has a rate of 1 a day, so the days left equal the
// stock. The horizon includes its last day (14 of 14 stays in), and a product already at zero is
// left out although it sells.
TEST_F(StockOrderTest, StockOutHorizonAndRows) {
    goods("a", "Ten", {{"stock", 10.0}});
    goods("b", "Fourteen", {{"stock", 14.0}});
    goods("c", "Empty", {{"stock", 0.0}});
    goods("d", "Quick", {{"stock", 2.96}});
    for (const char* p : {"a", "b", "c", "d"}) sale_of(p, 1, 21, 21);  // 1 a day
    const auto r = rep_stockout(*store, "nə vaxt qurtaracaq");
    EXPECT_EQ(r.title, "Nə vaxt qurtaracaq — 14 gün ərzində");
    EXPECT_EQ(r.intent, "stockout");
    // The fewest days left come first. Days are rounded for display, but the date moves by whole
    // days: 2.96 shows as 3.0 and still adds only 2, giving 14.03, while 10.0 adds 10 and gives
    // 22.03.
    EXPECT_EQ(rows_of(r),
              "[\"Quick\",2.96,1.0,3.0,\"14.03\"]\n"
              "[\"Ten\",10.0,1.0,10.0,\"22.03\"]\n"
              "[\"Fourteen\",14.0,1.0,14.0,\"26.03\"]\n");
    EXPECT_EQ(r.say, "3 mal 14 gün ərzində qurtara bilər. Ən tez: «Quick» — təxminən 3 günə.");
    EXPECT_EQ(r.note, "Sifariş üçün yazın: «Ağıllı sifariş».");
    EXPECT_EQ(rep_stockout(*store, "7 gündə nə qurtarar").rows.size(), 1u);
    EXPECT_EQ(rep_stockout(*store, "son 30 gündə").title, "Nə vaxt qurtaracaq — 30 gün ərzində");
    EXPECT_EQ(rep_stockout(*store, "2 həftəyə").title, "Nə vaxt qurtaracaq — 14 gün ərzində");
    // Even the quickest product lasts 2.96 days, past a horizon of 1, so the answer has no rows
    // and drops the reorder hint from its note.
    const auto none = rep_stockout(*store, "1 gün");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.say, "Yaxın 1 gündə qurtaracaq mal görünmür (son 3 həftənin satışına görə).");
    EXPECT_EQ(none.note, "");
}

// Weeks are turned into days (2 x 7 = 14), and a number of days is held between 3 and 120. A count
// of months is not read as cover, so "3 ay" gets the same 14 as a question without a number.
TEST_F(StockOrderTest, OrderCoverDays) {
    goods("p", "Süd");
    sale_of("p", 1, 30, 30);  // 1 a day
    struct Case {
        const char* q;
        const char* cover;
    };
    for (const Case& c : std::vector<Case>{{"2 həftəlik sifariş", "14"},
                                           {"45 günlük", "45"},
                                           {"200 gün", "120"},
                                           {"1 gün", "3"},
                                           {"3 ay", "14"},
                                           {"sifariş", "14"}})
        EXPECT_EQ(rep_order(*store, c.q).title,
                  std::string("Ağıllı sifariş — bütün firmalar (") + c.cover + " günlük ehtiyat)")
            << c.q;
}

// The amount to order is rate x 14 less the stock. "Yarım" sells 15 / 30 = 0.5 a day, needs 7, has
// 3 and so orders 4. The need of 4.9 becomes 5 for goods counted in pieces but stays 4.9 by
// weight. A negative stock adds to the need (14 + 2 = 16), and goods with enough stock get no row.
TEST_F(StockOrderTest, OrderQuantitiesBySupplier) {
    supplier("f1", "Sahil MMC");
    supplier("f2", "Ana");
    goods("half", "Yarım", {{"stock", 3.0}, {"cost", 2.0}});
    goods("piece", "Ədədli", {{"unit", "ədəd"}, {"cost", 1.0}});
    goods("kilo", "Kiloluq", {{"unit", "kq"}, {"cost", 1.0}});
    goods("neg", "Mənfi", {{"stock", -2.0}, {"cost", 0.5}});
    goods("full", "Dolu", {{"stock", 100.0}});
    sale_of("half", 1, 15, 15);   // 0.5 a day
    sale_of("piece", 1, 10.5, 10.5);  // 0.35 a day
    sale_of("kilo", 1, 10.5, 10.5);
    sale_of("neg", 1, 30, 30);    // 1 a day
    sale_of("full", 1, 30, 30);
    received("r1", "2025-01-10T10:00:00", "f2", "Ana", {{"half", "Yarım", 1, 2}});
    // The later receipt decides the supplier, and the name shown is the one in the supplier's
    // record, "Sahil MMC", not the one written on the receipt.
    received("r2", "2025-02-10T10:00:00", "f1", "Sahil", {{"half", "Yarım", 1, 2}});
    received("r3", "2025-01-10T10:00:00", "f2", "Ana", {{"piece", "Ədədli", 1, 1}});
    const auto all = rep_order(*store, "ağıllı sifariş");
    EXPECT_EQ(all.cols, (Texts{"Mal", "Firma", "Gündə satılır", "Qalıq", "Neçə günə çatır",
                               "Sifariş et", "Təxmini ₼"}));
    EXPECT_EQ(rows_of(all),
              "[\"Ədədli\",\"Ana\",0.35,0,0,5.0,5.0]\n"
              "[\"Kiloluq\",\"\",0.35,0,0,4.9,4.9]\n"
              "[\"Mənfi\",\"\",1.0,-2.0,0,16.0,8.0]\n"
              "[\"Yarım\",\"Sahil MMC\",0.5,3.0,6.0,4.0,8.0]\n");
    EXPECT_TRUE(all.order);
    EXPECT_TRUE(all.supplier_id.is_null());
    // The total adds the last column: 5.0 + 4.9 + 8.0 + 8.0 = 25.90.
    EXPECT_EQ(all.note,
              "Cəmi təxmini: 25.90 ₼ · son 30 günün satışına görə hesablanıb. Başqa müddət üçün "
              "yazın: «… 30 günlük sifariş».");
    // Only the goods last received from the named supplier.
    const auto ana = rep_order(*store, "Ana üçün sifariş", smart::NamedParty{"f2", "Ana"});
    EXPECT_EQ(ana.title, "Ağıllı sifariş — Ana (14 günlük ehtiyat)");
    // "Yarım" also came from this supplier once, but its last receipt is from the other one, so
    // only "Ədədli" remains.
    EXPECT_EQ(ana.rows.size(), 1u);
    EXPECT_EQ(ana.supplier_id, "f2");
    EXPECT_EQ(ana.supplier, "Ana");
    EXPECT_EQ(ana.to_record()["supplier_id"], "f2");
}

}  // namespace
}  // namespace varokan::testing
