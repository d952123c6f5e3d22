/*
 * Checks the figures of a shop's day summary with the clock fixed at 15:00 on 10 March 2025. Sales
 * are inserted as plain rows, because the tests need their own dates, refunds and costs. Products
 * are added through the store and then get their stock by SQL. Each test fills the store first and
 * reads one summary at the end.
 */
#include "net/filial/day_summary.h"

#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/product_fields.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

class DaySummaryTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Set before the store opens, so the opening too happens on the test's date.
        set_fake_now(local_time(2025, 3, 10, 15, 0, 0));
        open();
    }
    // One sale paid wholly in cash, with a single item of quantity 1. A sale without a refund
    // leaves `refunded_at` out of the row.
    void sale(const std::string& id, const std::string& at, double total, const std::string& status = "completed",
              const std::string& refunded_at = "", double cost = 0) {
        Record row{{"id", id}, {"created_at", at}, {"total", total}, {"status", status},
                   {"cash_part", total}, {"card_part", 0}, {"credit_part", 0}};
        if (!refunded_at.empty()) row["refunded_at"] = refunded_at;
        insert_row(*store, "sales", row);
        insert_row(*store, "sale_items", Record{{"sale_id", id}, {"product_id", "p-" + id}, {"name", "Mal " + id},
                                                {"price", total}, {"quantity", 1}, {"net", total}, {"cost", cost}});
    }
    std::string product(const std::string& name, const Record& stock, const Record& min, double cost = 1) {
        Record p = PRODUCT_DEFAULTS;
        p["name"] = name;
        p["cost"] = cost;
        const std::string id = store->add_product(p);
        run_sql(*store, "UPDATE products SET stock = ?, min_stock = ? WHERE id = ?", {stock, min, id});
        // The SQL above goes past the store's own product list, which has to be read again to show
        // the new stock.
        store->reload_products();
        return id;
    }
};

TEST_F(DaySummaryTest, EmptyShopGivesZerosAndSevenDatedDays) {
    const Record s = filial::summary(*store);
    for (const char* k : {"today", "today_profit", "today_refunds", "yest", "month", "month_profit", "stock_value"})
        EXPECT_EQ(s[k], 0.0) << k;
    EXPECT_EQ(s["today_checks"], 0);
    EXPECT_EQ(s["top"], Record::array());
    EXPECT_EQ(s["peak"], "");
    EXPECT_EQ(s["last_sale"], "");
    // Seven days with today included, oldest first: 4 March to 10 March.
    ASSERT_EQ(s["week"].size(), 7u);
    EXPECT_EQ(s["week"][0], Record::array({"2025-03-04", 0.0, 0.0}));
    EXPECT_EQ(s["week"][6][0], "2025-03-10");
    EXPECT_EQ(s["mode"], "market");
    EXPECT_TRUE(s.contains("version"));
    EXPECT_FALSE(s.contains("_at"));
}

TEST_F(DaySummaryTest, RefundsCountOnTheirOwnDay) {
    sale("a", "2025-03-09T10:00:00", 20, "refunded", "2025-03-10T09:00:00");  // yesterday, refunded today
    sale("b", "2025-03-10T11:00:00", 5, "refunded", "2025-03-10T11:30:00");   // made and refunded today
    // Later than the fixed clock, yet on the same date, so it still belongs to today.
    sale("c", "2025-03-10T23:10:00", 30, "completed", "", 10);
    const Record s = filial::summary(*store);
    // Sale "a" no longer counts here once refunded, although its day in the week below still shows
    // 20.
    EXPECT_EQ(s["yest"], 0.0);
    EXPECT_EQ(s["today"], 30.0);
    // Only sale "c" is left for today: 30 less its cost of 10.
    EXPECT_EQ(s["today_profit"], 20.0);
    // Both refunds made today count, 20 from "a" and 5 from "b", whatever day the sale was made.
    EXPECT_EQ(s["today_refunds"], 25.0);
    EXPECT_EQ(s["today_pay"][0], 10.0);  // 30 less yesterday's 20 refunded today
    EXPECT_EQ(s["week"][5][1], 20.0);    // yesterday keeps its sale
    // 30 from "c" less the 20 refunded for "a"; sale "b" cancels itself out.
    EXPECT_EQ(s["week"][6][1], 10.0);
    EXPECT_EQ(s["peak"], "23:00–00:00");
    EXPECT_EQ(s["top"], Record::array({Record::array({"Mal c", 30.0})}));
    EXPECT_EQ(s["last_sale"], "2025-03-10T23:10:00");
}

TEST_F(DaySummaryTest, StockWarningsAndValue) {
    product("Boş", 0, 0, 2);
    product("Az", 3, 5, 2);
    product("Mənfi", -2, 0, 4);
    product("Normal", 2, 0, 1.5);
    for (int i = 0; i < 75; ++i) product("Yox " + std::to_string(i), 0, 0);
    const Record s = filial::summary(*store);
    // "Boş", "Mənfi" and the 75 extra products have no stock above zero. "Az" is low with 3
    // against a minimum of 5, and "Normal" is neither.
    EXPECT_EQ(s["out"], 77);
    EXPECT_EQ(s["low"], 1);
    EXPECT_EQ(s["products"], 79);
    EXPECT_EQ(s["stock_value"], 9.0);  // 3 × 2 + 2 × 1.5; the negative stock adds nothing
    // The list stops at 60 of the 78 products that are out or low. It mixes both kinds, and
    // "Normal" is passed over.
    ASSERT_EQ(s["out_items"].size(), 60u);
    EXPECT_EQ(s["out_items"][0][1], "Boş");
    EXPECT_EQ(s["out_items"][1], Record::array({"", "Az", 3.0, 5.0}));
    EXPECT_EQ(s["out_items"][2][1], "Mənfi");
    EXPECT_EQ(s["out_items"][3][1], "Yox 0");
}

}  // namespace
}  // namespace varokan::testing
