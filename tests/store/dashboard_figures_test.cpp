// The dashboard's figures over a shop with a refund today of yesterday's sale, a sale sold and
// refunded today and yesterday's sales on both sides of the current time of day; the seven
// days of an empty shop on a Sunday; the profit from the rounded revenue; a figure that
// cannot be read. Then the best-selling goods and the categories' shares over their windows.
#include <gtest/gtest.h>

#include <map>

#include "store/dashboard_figures.h"
#include "store/errors.h"
#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

// The quarter of a second in the fixed clock matters: it lets a test place a sale exactly at the
// current time of day and another just before it within the same second.
class DashFiguresTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        // Friday 20 March 2026, 14:30:05.250
        set_fake_now(local_time(2026, 3, 20, 14, 30, 5) + std::chrono::milliseconds(250));
        tea = add_product_with(*store, product("Çay", 5.0, "İçki"), {{"cost", 3.0}});
        sugar = add_product_with(*store, product("Şəkər", 1.0, "Baqqal"), {{"cost", 0.5}});
    }
    std::string tea, sugar;
};

// A sale refunded on a later day stays in its own day's revenue and is taken off the day of the
// refund. Yesterday keeps y1: 50 + 7 + 4 = 61, and up to this time of day 50 + 7 = 57. Today is
// 100 - 50 = 50, with y1 back as a row dated at its refund, its total and both payment parts
// negative.
TEST_F(DashFiguresTest, TodayNetOfLaterRefundsAndYesterdayUpToNow) {
    sold("y1", "2026-03-19T09:00:00", 50, {{tea, "Çay", 5, 10, Record(50.0), Record(3.0)}},
         {{"cash_part", 20}, {"card_part", 30}, {"terminal", "Kassa 2"}, {"payment_method", "mixed"}});
    refund("y1", "2026-03-20T10:15:00");
    sold("y2", "2026-03-19T14:30:05", 7, {}, {{"payment_method", "cash"}});         // before now's time of day
    sold("y3", "2026-03-19T14:30:05.250000", 4, {}, {{"payment_method", "cash"}});  // at it: not "so far"
    sold("d17", "2026-03-17T12:00:00", 12, {{sugar, "Şəkər", 1, 12, Record(12.0), Record(0.5)}},
         {{"payment_method", "cash"}});
    sold("t1", "2026-03-20T09:00:00", 100, {{tea, "Çay", 5, 20, Record(100.0), Record(3.0)}},
         {{"terminal", ""}, {"payment_method", "cash"}});
    sold("t2", "2026-03-20T11:00:00", 9, {{tea, "Çay", 4.5, 2, Record(9.0), Record(3.0)}},
         {{"payment_method", "cash"}});
    refund("t2", "2026-03-20T12:00:00");  // sold and refunded today: nowhere

    // In "days" weekdays count from 0 for Monday, so the window from Saturday 14 to Friday 20
    // March reads 5, 6, 0 and on to 4. "cats" treats refunds differently from revenue: a refunded
    // sale is left out altogether, not subtracted, so tea's category is t1's 100 alone, neither
    // 150 with y1 nor 50 net of it.
    const Record want{
        {"today_sales", Record::array({Record{{"id", "t1"}, {"created_at", "2026-03-20T09:00:00"}, {"total", 100},
                                              {"payment_method", "cash"}, {"terminal", ""}, {"cash_part", 100},
                                              {"card_part", 0}},
                                       Record{{"id", "y1"}, {"created_at", "2026-03-20T10:15:00"}, {"total", -50},
                                              {"payment_method", "mixed"}, {"terminal", "Kassa 2"},
                                              {"cash_part", -20}, {"card_part", -30}, {"refund", true}}})},
        {"today_revenue", 50.0},
        {"yest_revenue", 61.0},
        {"yest_same", 57.0},
        {"today_profit", 20.0},  // 50 less the cost of today's lines (60) net of the refunded ones (30)
        {"days", Record::array({Record::array({5, 0.0}), Record::array({6, 0.0}), Record::array({0, 0.0}),
                                Record::array({1, 12.0}), Record::array({2, 0.0}), Record::array({3, 61.0}),
                                Record::array({4, 50.0})})},
        {"cats", Record::array({Record::array({"İçki", 100.0}), Record::array({"Baqqal", 12.0})})}};
    EXPECT_EQ(store->dashboard_data(), want);

    sold("t3", "2026-03-20T14:00:00", 5, {}, {{"payment_method", "card"}});
    EXPECT_EQ(store->dashboard_data()["today_revenue"], 55.0) << "a new sale moves the cached figures";
}

// The seven days end today, so on a Sunday they run from 0 to 6 in order. Days without sales stay
// in the list as 0.0, while categories without sales are absent.
TEST_F(DashFiguresTest, AnEmptyShopOnASunday) {
    set_fake_now(local_time(2026, 3, 22, 8, 0, 0));
    Record days = Record::array();
    for (int wd = 0; wd < 7; ++wd) days.push_back(Record::array({wd, 0.0}));
    EXPECT_EQ(store->dashboard_data(), (Record{{"today_sales", Record::array()},
                                               {"today_revenue", 0.0},
                                               {"yest_revenue", 0.0},
                                               {"yest_same", 0.0},
                                               {"today_profit", 0.0},
                                               {"days", days},
                                               {"cats", Record::array()}}));
}

// The revenue 60.004 + 39.997 = 100.001 reads as 100.0, and 100.0 - 60.1234 = 39.8766 as 39.88.
// The cost comes from the sale's lines, not from the goods: tea is set up with a cost of 3.0 and
// sugar with 0.5, but their lines say 60.1234 and 0.0.
TEST_F(DashFiguresTest, ProfitFromTheRoundedRevenue) {
    sold("a", "2026-03-20T09:00:00", 60.004, {{tea, "Çay", 30.002, 1, Record(60.004), Record(60.1234)}});
    sold("b", "2026-03-20T09:10:00", 39.997, {{sugar, "Şəkər", 39.997, 1, Record(39.997), Record(0.0)}});
    const Record d = store->dashboard_data();
    EXPECT_EQ(d["today_revenue"], 100.0);
    EXPECT_EQ(d["today_profit"], 39.88) << "100.00 less a net cost of 60.1234";
}

// An unread figure has no value: not a 0 that reads as a day without sales.
TEST_F(DashFiguresTest, ASumThatCannotBeReadIsUnread) {
    sold("y2", "2026-03-19T10:00:00", 7);
    const ReportBounds yesterday{"2026-03-19T00:00:00", "2026-03-19T14:30:05.250000"};
    // Read once while the table is there, so that the null below can only come from the table
    // being gone.
    EXPECT_EQ(net_sales_or_unread(store->conn(), yesterday, "test"), 7.0);
    sql("ALTER TABLE sales RENAME TO sales_gone");
    EXPECT_TRUE(net_sales_or_unread(store->conn(), yesterday, "test").is_null());
    EXPECT_THROW(store->dashboard_data(), DbError) << "the other figures are not guarded";
}

// One product for each category, named after it, so a test can speak of goods and categories by
// the same short key. Their cost is 0, as only revenue and quantity are ranked here.
class DashGoodsTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        set_fake_now(local_time(2026, 3, 20, 18, 0, 0));
        for (const char* cat : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "Mənfi"})
            pid[cat] = add_product_with(*store, product(std::string("Mal ") + cat, 1.0, cat), {{"cost", 0}});
    }
    // A sale of one line whose unit price is worked out from the amount, so the quantity must not
    // be 0. With both negative the price stays positive: -60 / -1 = 60. The category must be one
    // that SetUp made, since looking up another in the map would quietly add an empty product id.
    void line_sale(const std::string& id, const std::string& at, const std::string& cat, double amount, double qty) {
        sold(id, at, amount, {{pid[cat], "Mal " + cat, amount / qty, qty, Record(amount), Record()}});
    }
    static std::string names(const Record& rows) {
        std::string out;
        for (const Record& r : rows) out += text_of(r["name"]) + " ";
        return out;
    }
    std::map<std::string, std::string> pid;
};

// Each ranking is cut to n by itself. With n = 2, K3 is among the first by quantity (5) although
// it is third by revenue, so the quantity list is not a reordering of the shortened revenue list.
// K6 appears in neither list because its sale was refunded.
TEST_F(DashGoodsTest, TopGoodsByRevenueAndByQuantity) {
    line_sale("a", "2026-03-20T09:00:00", "K1", 30, 2);
    line_sale("b", "2026-03-20T10:00:00", "K2", 20, 5);
    line_sale("c", "2026-03-20T11:00:00", "K3", 10, 5);
    line_sale("w", "2026-03-15T11:00:00", "K4", 100, 1);  // within 7 days, not today
    line_sale("late", "2026-03-21T00:00:00", "K5", 500, 1);  // a clock set wrong: after tonight
    line_sale("r", "2026-03-19T11:00:00", "K6", 400, 1);
    refund("r", "2026-03-20T10:00:00");
    struct Case {
        Record period, n;
        const char* rev;
        const char* qty;
    } cases[] = {
        {"day", 2, "Mal K1 Mal K2 ", "Mal K2 Mal K3 "},  // equal quantities keep their revenue order
        {"day", 8, "Mal K1 Mal K2 Mal K3 ", "Mal K2 Mal K3 Mal K1 "},
        {"14", 8, "Mal K1 Mal K2 Mal K3 ", "Mal K2 Mal K3 Mal K1 "},  // any other period: today
        {7, 8, "Mal K4 Mal K1 Mal K2 Mal K3 ", "Mal K2 Mal K3 Mal K1 Mal K4 "},
        {"30", 0, "", ""},
    };
    for (const Case& c : cases) {
        const Record top = store->dash_top(c.period, c.n);
        EXPECT_EQ(names(top["rev"]), c.rev) << c.period << " " << c.n;
        EXPECT_EQ(names(top["qty"]), c.qty) << c.period << " " << c.n;
    }
    EXPECT_EQ(store->dash_top("day", 1)["rev"][0]["revenue"], 30.0) << "the product report's rows, unchanged";
}

// Categories are summed first and those not above zero dropped before the total: "Mənfi" is 50 -
// 60 = -10 and would otherwise pull the total down to 275. The total is 280 for the seven sales of
// 10 March plus 5 for the late one.
TEST_F(DashGoodsTest, CategorySharesOfTheWindow) {
    const double amounts[] = {70, 60, 50, 40, 30, 20, 10};
    for (int k = 0; k < 7; ++k)
        line_sale("s" + std::to_string(k), "2026-03-10T10:00:00", "K" + std::to_string(k + 1), amounts[k], 1);
    line_sale("plus", "2026-03-20T09:00:00", "Mənfi", 50, 1);
    line_sale("minus", "2026-03-20T09:30:00", "Mənfi", -60, -1);  // returns outweigh sales: no share
    line_sale("late", "2026-03-22T10:00:00", "K7", 5, 1);          // no upper bound here
    line_sale("r", "2026-03-19T11:00:00", "K1", 400, 1);
    refund("r", "2026-03-20T10:00:00");

    const Record shares = store->dash_categories("30", 6);
    // K7 has 10 + 5 = 15, less than K6's 20, so with a limit of 6 it is the one cut from the rows.
    EXPECT_EQ(shares["rows"], Record::array({Record::array({"K1", 70.0}), Record::array({"K2", 60.0}),
                                            Record::array({"K3", 50.0}), Record::array({"K4", 40.0}),
                                            Record::array({"K5", 30.0}), Record::array({"K6", 20.0})}));
    EXPECT_EQ(shares["total"], 285.0) << "all seven categories, the one not listed included";
    EXPECT_EQ(store->dash_categories("30", 0), (Record{{"rows", Record::array()}, {"total", 285.0}}));
    // Since this morning only "Mənfi" and the late K7 sale have unrefunded lines, and the first is
    // dropped. Seven days give the same, because 10 March lies before them; 14 days reach it
    // again.
    EXPECT_EQ(store->dash_categories("day", 6), (Record{{"rows", Record::array({Record::array({"K7", 5.0})})},
                                                        {"total", 5.0}}));
    EXPECT_EQ(store->dash_categories("7", 6), store->dash_categories("day", 6));
    // A smaller limit shortens the rows only; the total stays that of the whole window.
    EXPECT_EQ(store->dash_categories("14", 3)["total"], 285.0);
    // Unlike dash_top, which takes an unknown period as today, this call refuses a period that is
    // not "day" or a usable number of days.
    for (const char* bad : {"week", "", "-3", "9999999999"})
        EXPECT_THROW(store->dash_categories(bad, 6), ValidationError) << bad;
}

}  // namespace
}  // namespace varokan::testing
