// The summary, days and hours of a period over a small shop whose receipts are sold,
// refunded on their own day and on later days, returned without a receipt and paid in
// every way.
#include <gtest/gtest.h>

#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

class PeriodSummaryTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        milk = add_product_with(*store, product("Süd", 2.0), Record{{"cost", 1.5}});
        // The 2nd: two receipts of 10, one refunded the next day; one refunded the same day.
        sold("d1", "2026-03-02T09:15:00", 10, {{milk, "Süd", 5, 2, Record(10.0), Record(1.0)}},
             {{"subtotal", 11}, {"discount", 1}, {"bonus_used", 0.5}, {"bonus_earned", 0.2}});
        sold("d2", "2026-03-02T13:40:00", 10, {{milk, "Süd", 5, 2, Record(10.0), Record(1.0)}},
             {{"cash_part", 0}, {"card_part", 10}, {"payment_method", "Kartdan karta"}});
        refund("d2", "2026-03-03T11:00:00");
        sold("d3", "2026-03-02T13:50:00", 6, {{milk, "Süd", 3, 2}});
        refund("d3", "2026-03-02T17:00:00");
        // The 4th: a return without a receipt, and a sale partly paid with a gift card.
        sold("d4", "2026-03-04T15:10:00", -12, {{milk, "Süd", 2, -6, Record(-12.0), Record(1.0)}});
        sold("d5", "2026-03-04T10:05:00", 20, {{milk, "Süd", 2, 10, Record(20.0), Record()}},
             {{"cash_part", 5}, {"gift_part", 15}});
        gift_move("g1", "2026-03-04T12:00:00", "sell", 50);
        gift_move("g2", "2026-03-04T12:30:00", "unsell", 50);
        gift_move("g3", "2026-03-04T13:00:00", "sell", 30);
        gift_move("g4", "2026-03-04T14:00:00", "redeem", 15);
    }
    std::string milk;
};

TEST_F(PeriodSummaryTest, TheSummaryNetsLaterRefundsAndAveragesTheReceiptsItCounts) {
    const Record day2 = store->report_summary("2026-03-02T00:00:00", "2026-03-03T00:00:00");
    // d1 and d2 count in the money; only d1 is still a sale; d3 counts nowhere but as a refund.
    const struct {
        const char* key;
        double want;
    } day2_cases[] = {
        {"sales_count", 1},  {"items_sold", 4},     {"subtotal", 21},    {"discount", 1},
        {"revenue", 20},     {"cost", 4},           {"profit", 16},      {"margin", 0.8},
        {"markup", 4},       {"avg_check", 10},     {"cash", 10},        {"card", 10},
        {"c2c", 10},         {"credit", 0},         {"refund_count", 1}, {"refund_total", 6},
        {"bonus_used", 0.5}, {"bonus_earned", 0.2}, {"gift_sold", 0},    {"gift_paid", 0},
    };
    for (const auto& c : day2_cases) EXPECT_DOUBLE_EQ(number_of(day2[c.key]), c.want) << c.key;
    EXPECT_EQ(day2.begin().key(), "sales_count");
    EXPECT_EQ(std::prev(day2.end()).key(), "gift_paid");

    // The next day takes d2 back: the money goes negative, nothing was sold.
    const Record day3 = store->report_summary("2026-03-03T00:00:00", "2026-03-04T00:00:00");
    EXPECT_DOUBLE_EQ(number_of(day3["revenue"]), -10);
    EXPECT_DOUBLE_EQ(number_of(day3["cost"]), -2);
    EXPECT_DOUBLE_EQ(number_of(day3["c2c"]), -10);
    EXPECT_EQ(day3["sales_count"], 0);
    EXPECT_EQ(day3["refund_count"], 1);
    EXPECT_DOUBLE_EQ(number_of(day3["avg_check"]), 0.0);
    EXPECT_DOUBLE_EQ(number_of(day3["markup"]), 0.0) << "no markup over a negative cost";

    // The 4th: the return lowers revenue and quantity and counts as a sale; the product's
    // cost stands in for a line without one; a card sold and undone leaves nothing sold.
    const Record day4 = store->report_summary("2026-03-04", "2026-03-05");
    EXPECT_DOUBLE_EQ(number_of(day4["revenue"]), 8);
    EXPECT_DOUBLE_EQ(number_of(day4["items_sold"]), 10 - 6);
    EXPECT_DOUBLE_EQ(number_of(day4["cost"]), 10 * 1.5 - 6 * 1.0);
    EXPECT_EQ(day4["sales_count"], 2);
    EXPECT_DOUBLE_EQ(number_of(day4["avg_check"]), 4);
    EXPECT_DOUBLE_EQ(number_of(day4["gift_sold"]), 30);
    EXPECT_EQ(day4["gift_sold_count"], 2);
    EXPECT_DOUBLE_EQ(number_of(day4["gift_paid"]), 15);

    // Over both days d2 nets out; the average stays that of the receipts still sold.
    const Record both = store->report_summary("2026-03-02", "2026-03-04");
    EXPECT_DOUBLE_EQ(number_of(both["revenue"]), 10);
    EXPECT_DOUBLE_EQ(number_of(both["avg_check"]), 10);
}

TEST_F(PeriodSummaryTest, AnEmptyPeriodIsZerosAndAnOnlyCostPeriodHasNoMargin) {
    const Record none = store->report_summary("2027-01-01", "2027-02-01");
    for (const auto& [key, value] : none.items()) EXPECT_DOUBLE_EQ(number_of(value), 0.0) << key;
    sold("z1", "2027-01-05T10:00:00", 0, {{milk, "Süd", 0, 10, Record(0.0), Record(1.0)}});
    const Record free_goods = store->report_summary("2027-01-01", "2027-02-01");
    EXPECT_DOUBLE_EQ(number_of(free_goods["profit"]), -10);
    EXPECT_DOUBLE_EQ(number_of(free_goods["margin"]), 0.0);
    EXPECT_DOUBLE_EQ(number_of(free_goods["markup"]), -1.0);
}

TEST_F(PeriodSummaryTest, EveryDayOfThePeriodHasItsRowWithRefundsOnTheirDays) {
    const Records days = store->report_daily("2026-03-01T00:00:00", "2026-03-05T00:00:00");
    ASSERT_EQ(days.size(), 4u);
    const struct {
        const char* date;
        int64_t count;
        double revenue, discount, cost, profit, gift_sold, gift_paid;
    } want[] = {
        {"2026-03-01", 0, 0, 0, 0, 0, 0, 0},
        {"2026-03-02", 1, 20, 1, 4, 16, 0, 0},
        {"2026-03-03", 0, -10, 0, -2, -8, 0, 0},
        {"2026-03-04", 2, 8, 0, 9, -1, 30, 15},
    };
    for (size_t k = 0; k < 4; ++k) {
        const Record& d = days[k];
        EXPECT_EQ(d["date"], want[k].date);
        EXPECT_EQ(d["sales_count"], want[k].count) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["revenue"]), want[k].revenue) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["discount"]), want[k].discount) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["cost"]), want[k].cost) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["profit"]), want[k].profit) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["gift_sold"]), want[k].gift_sold) << want[k].date;
        EXPECT_DOUBLE_EQ(number_of(d["gift_paid"]), want[k].gift_paid) << want[k].date;
    }
    EXPECT_EQ(store->report_daily("2026-03-02T00:00:00", "2026-03-03T00:00:00").size(), 1u);
    EXPECT_TRUE(store->report_daily("2026-03-05", "2026-03-01").empty());
}

TEST_F(PeriodSummaryTest, UpTo401DaysEveryDayIsListedBeyondThatOnlyDaysWithData) {
    // 2026-03-02 + 400 days is 2027-04-06.
    const Records full = store->report_daily("2026-03-02", "2027-04-07");
    ASSERT_EQ(full.size(), 401u);
    EXPECT_EQ(full.front()["date"], "2026-03-02");
    EXPECT_EQ(full.back()["date"], "2027-04-06");
    // One day more: the days with net figures or gift-card moves (the 4th has both).
    gift_move("g5", "2026-03-10T09:00:00", "sell", 25);
    const Records sparse = store->report_daily("2026-03-02", "2027-04-08");
    Texts dates;
    for (const Record& d : sparse) dates.push_back(text_of(d["date"]));
    EXPECT_EQ(dates, (Texts{"2026-03-02", "2026-03-03", "2026-03-04", "2026-03-10"}));
    EXPECT_DOUBLE_EQ(number_of(sparse[3]["gift_sold"]), 25);
    EXPECT_DOUBLE_EQ(number_of(sparse[3]["revenue"]), 0);
    EXPECT_EQ(sparse[3]["sales_count"], 0);
    // A century of a period asked for lists only its days with data too.
    EXPECT_EQ(store->report_daily("1990-01-01", "2090-01-01").size(), 4u);
}

TEST_F(PeriodSummaryTest, HoursRunFromTheFirstToTheLastHourWithSalesStillCompleted) {
    sold("h0", "2026-03-02T13:40:30", 3);
    const Records day2 = store->report_hourly("2026-03-02", "2026-03-03");
    ASSERT_EQ(day2.size(), 5u) << "09:15 and 13:40; the refunded 13:40 and 13:50 receipts are gone";
    const int64_t counts[] = {1, 0, 0, 0, 1};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(day2[k]["hour"], 9 + static_cast<int>(k));
        EXPECT_EQ(day2[k]["sales_count"], counts[k]);
    }
    EXPECT_DOUBLE_EQ(number_of(day2[0]["revenue"]), 10);
    EXPECT_DOUBLE_EQ(number_of(day2[4]["revenue"]), 3);
    EXPECT_DOUBLE_EQ(number_of(day2[2]["revenue"]), 0.0);
    EXPECT_TRUE(store->report_hourly("2026-03-03", "2026-03-04").empty()) << "no 24 rows of zeros";
    // Over the month: 10:05 and the return at 15:10 with its negative total.
    sold("h1", "2026-03-06T10:50:00", 4);
    sold("h2", "2026-03-06T23:59:59", 1);
    sold("h3", "2026-03-07T00:00:00", 2);
    const Records month = store->report_hourly("2026-03-01", "2026-04-01");
    ASSERT_EQ(month.size(), 24u);
    EXPECT_EQ(month[10]["sales_count"], 2);
    EXPECT_DOUBLE_EQ(number_of(month[10]["revenue"]), 24);
    EXPECT_DOUBLE_EQ(number_of(month[15]["revenue"]), -12);
    EXPECT_EQ(month[23]["sales_count"], 1);
    EXPECT_EQ(month[0]["sales_count"], 1);
    EXPECT_EQ(month[13]["sales_count"], 1);
}

}  // namespace
}  // namespace varokan::testing
