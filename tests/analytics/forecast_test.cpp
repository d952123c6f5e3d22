// Daily net sales, the weekday-and-trend model and the forecast report's horizons.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::_day_sales;
using analytics::_forecast_model;
using analytics::rep_forecast;

class ForecastTest : public AnalyticsShopTest {
  protected:
    Day today() const { return local_today(); }
    // A sale of `amount` on each of the days `from`..`to` days ago.
    void daily(long from, long to, double amount) {
        // Counts down from the older day, so `from` must not be smaller than `to`. The id carries
        // the day, which keeps ranges apart as long as they do not overlap and lets a test delete
        // one day's sale.
        for (long b = from; b >= to; --b) sold("d" + std::to_string(b), days_ago(b), amount);
    }
};

// Sale a keeps its 30 on 1 March and takes 30 off 3 March, leaving 5 - 30 = -25 there. Sale b is
// refunded on its own day, so 2 March has no entry at all and the series holds two days, not
// three.
TEST_F(ForecastTest, LaterRefundsAreBookedOnTheirDayAndSameDayRefundsNowhere) {
    sold("a", "2025-03-01T10:00:00", 30);
    refund("a", "2025-03-03T09:00:00");
    sold("b", "2025-03-02T10:00:00", 12);
    refund("b", "2025-03-02T18:00:00");
    sold("c", "2025-03-03T10:00:00", 5);
    const Day d1 = *iso_day("2025-03-01"), d3 = *iso_day("2025-03-03");
    const auto series = _day_sales(*store, d1, d3);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series.at(d1), 30);
    EXPECT_EQ(series.at(d3), 5 - 30);
    // The last day of the range is included, and the refund of 3 March does not reach back into a
    // range that ends before it.
    EXPECT_EQ(_day_sales(*store, d1, d1).size(), 1u);
    EXPECT_TRUE(_day_sales(*store, *iso_day("2025-02-01"), *iso_day("2025-02-20")).empty());
}

TEST_F(ForecastTest, ADatabaseErrorReachesTheCallerInsteadOfASumWithoutRefunds) {
    sold("a", "2025-03-01T10:00:00", 30);
    // With the table renamed the query itself fails, which must not pass for days without sales.
    sql("ALTER TABLE sales RENAME TO sales_moved");
    EXPECT_ANY_THROW(_day_sales(*store, *iso_day("2025-03-01"), *iso_day("2025-03-02")));
}

TEST_F(ForecastTest, TenDaysOfSalesBuildAModelAndNineDoNot) {
    daily(9, 1, 100);
    // The model's function is empty below ten days, while the day count is filled in either way
    // for the caller to report.
    EXPECT_FALSE(_forecast_model(*store).f);
    EXPECT_EQ(_forecast_model(*store).days, 9);
    sold("today", days_ago(0), 1000);  // today never counts
    EXPECT_EQ(_forecast_model(*store).days, 9);
    sold("ten", days_ago(10), 100);
    const auto m = _forecast_model(*store);
    ASSERT_TRUE(m.f);
    EXPECT_EQ(m.days, 10);
    // The ten past days all sold 100, so the forecast is exactly 100; today's 1000 would show up
    // here if it were counted.
    EXPECT_DOUBLE_EQ(m.f(add_days(today(), 1)), 100);
}

TEST_F(ForecastTest, TheTrendIsClampedAndNeedsTheDayFiftySixDaysAgo) {
    // The older 28 days sum to 1000 and the latest 28 to 2000. Each weekday occurs four times in
    // either half, so its mean is 1500 / 28 = 53.57. The doubling is not applied in full: the
    // expected factor is the root of 1.25, about 1.118, which gives 59.90.
    daily(56, 29, 1000.0 / 28);
    daily(28, 1, 2000.0 / 28);
    const auto up = _forecast_model(*store);
    EXPECT_NEAR(up.f(add_days(today(), 1)), 1.5e3 / 28 * std::sqrt(1.25), 1e-9);
    // This sale fell on a Wednesday, so the Thursdays compared below keep all their data.
    sql("DELETE FROM sales WHERE id = ?", {"d56"});
    const auto flat = _forecast_model(*store);
    // Without the 56th day the span starts a day later and no trend applies.
    const Day thu = add_days(today(), 1);
    EXPECT_GT(flat.f(thu), 0);
    // Without a trend the same weekday a week later gets the same forecast.
    EXPECT_NEAR(flat.f(thu) * 1, flat.f(add_days(thu, 7)), 1e-12);
}

TEST_F(ForecastTest, TooLittleHistoryIsAnAnswerWithTheDayCount) {
    daily(7, 1, 50);
    const auto r = rep_forecast(*store, "sabah nə qədər satılacaq");
    // Too little history is not a failure: the report stays ok, with a single column, no rows and
    // the reason in its note.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.title, "Satış proqnozu");
    EXPECT_EQ(r.cols, (Texts{"Məlumat"}));
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.note, "Proqnoz üçün ən azı 10 günlük satış lazımdır (indi 7 gün var).");
    EXPECT_EQ(r.say, "");
    // A stock-out question is handed on, whatever the history.
    EXPECT_EQ(rep_forecast(*store, "Hansı mallar nə vaxt bitəcək sabah").intent, "stockout");
}

TEST_F(ForecastTest, HorizonsOnTheWednesday) {
    daily(56, 1, 100);
    // The sale and its refund both fall in the latest 28 days, so the two halves stay equal at
    // 2800 and no trend disturbs the figures. The refund lowers only the Tuesdays' mean, and no
    // Tuesday is left in this week.
    sold("refund-me", "2025-03-01T10:00:00", 40);
    refund("refund-me", "2025-03-11T10:00:00");
    struct Case {
        const char* q;
        const char* title;
        size_t rows;
        const char* first;
        const char* chart;
    };
    // Horizons that start now begin tomorrow, the 13th: 19 days to 31 March, 4 to Sunday the 16th,
    // 7 by default. Next week runs from Monday the 17th and next month covers the 30 days of
    // April. Up to 7 rows are drawn as bars, the longer ones as a line.
    for (const Case& c : std::vector<Case>{
             {"sabah", "Satış proqnozu — sabah", 1, "13.03", "bar"},
             {"gələn həftə", "Satış proqnozu — gələn həftə", 7, "17.03", "bar"},
             {"gələn ay", "Satış proqnozu — gələn ay", 30, "01.04", "line"},
             // The month in its case forms, which keys apart ("ayın" → "ain").
             {"gələn ayın satışı", "Satış proqnozu — gələn ay", 30, "01.04", "line"},
             {"gələn ay və ayın sonu", "Satış proqnozu — gələn ay", 30, "01.04", "line"},
             {"Ay sonuna qədər satış proqnozu", "Satış proqnozu — bu ay (ay sonuna qədər)", 19,
              "13.03", "line"},
             {"bu ayın proqnozu", "Satış proqnozu — bu ay (ay sonuna qədər)", 19, "13.03", "line"},
             {"bu həftə", "Satış proqnozu — bu həftə (bazar gününə qədər)", 4, "13.03", "bar"},
             {"proqnoz", "Satış proqnozu — gələn 7 gün", 7, "13.03", "bar"}}) {
        const auto r = rep_forecast(*store, c.q);
        EXPECT_EQ(r.title, c.title) << c.q;
        ASSERT_EQ(r.rows.size(), c.rows) << c.q;
        EXPECT_EQ(r.rows[0][0], c.first) << c.q;
        EXPECT_EQ(r.chart.type, c.chart) << c.q;
    }
    const auto week = rep_forecast(*store, "bu həftə");
    EXPECT_EQ(rows_of(week),
              "[\"13.03\",\"Cümə axşamı\",100.0]\n[\"14.03\",\"Cümə\",100.0]\n"
              "[\"15.03\",\"Şənbə\",105.0]\n[\"16.03\",\"Bazar\",100.0]\n");
    // 100 + 100 + 105 + 100 = 405; with the 160 already sold this makes the 565 in the spoken
    // text.
    EXPECT_EQ(week.note, "Cəmi: 405.00 ₼");
    // The sale of Saturday 1 March lifts the Saturdays' mean by 40 / 8; already sold: Monday
    // 100 and Tuesday 100 less the 40 refunded then; no sale today yet.
    EXPECT_EQ(week.say,
              "Bu həftə (bazar gününə qədər) üçün təxmini satış: 405.00 ₼ (artıq satılıb 160.00 ₼ "
              "→ ay/həftə cəmi təxminən 565.00 ₼). Ən güclü gün — Şənbə (15.03), təxminən "
              "105.00 ₼. Hesablama son 8 həftənin satışına, həftə günlərinə və trendə görədir — "
              "bayram və aksiyalar nəzərə alınmır.");
    // With a single day there is nothing to compare, so no strongest day is named.
    EXPECT_EQ(rep_forecast(*store, "sabah").say.find("Ən güclü"), std::string::npos);
}

}  // namespace
}  // namespace varokan::testing
