// A period's figures against the same sums written by hand, refunds by their refund day, and
// the percentage change.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::_metrics;
using analytics::_pct;

// Checks the sums _metrics makes over a range of days and the percentage _pct makes of two
// figures. The sales sit at the edges of a day and one is refunded two days later, so the expected
// sums show which rows a range takes in. Both dates belong to the range, and nullopt on both sides
// leaves it open.
class PeriodMetricsTest : public AnalyticsShopTest {};

Day day(int y, int m, int d) { return Day{std::chrono::year{y}, std::chrono::month(m), std::chrono::day(d)}; }

TEST_F(PeriodMetricsTest, AnEmptyShopHasFiveZeros) {
    const auto m = _metrics(*store, std::nullopt, std::nullopt);
    EXPECT_EQ(m.sales, 0);
    EXPECT_EQ(m.checks, 0);
    EXPECT_EQ(m.profit, 0);
    EXPECT_EQ(m.markup, 0);
    EXPECT_EQ(m.refunds, 0);
}

TEST_F(PeriodMetricsTest, FiguresMatchHandWrittenSumsAndRefundsCountOnTheirDay) {
    goods("p1", "Süd", {{"cost", 0.8}});
    goods("p2", "Çörək", {{"cost", 0.0}});
    sold("a", "2025-03-05T09:00:00", 20, {{"p1", "Süd", 2, 10, Record(20.0), Record(1.0)}});
    // No recorded cost: the product's present cost; neither cost: 0.
    sold("b", "2025-03-05T23:59:59", 7, {{"p1", "Süd", 2, 2, nullptr}, {"p2", "Çörək", 1, 3}});
    // One second after b, but already the next day: it must stay out of the 5 March figures.
    sold("c", "2025-03-06T00:00:00", 100);
    // Refunded on the 7th, so its 50 ₼ leaves the sales of the 5th and counts as a refund of the
    // 7th.
    sold("d", "2025-03-05T11:00:00", 50, {{"p1", "Süd", 5, 10, Record(50.0)}});
    refund("d", "2025-03-07T10:00:00");
    const auto m = _metrics(*store, day(2025, 3, 5), day(2025, 3, 5));
    EXPECT_DOUBLE_EQ(m.sales, one("SELECT SUM(total) FROM sales WHERE status='completed' AND "
                                  "substr(created_at,1,10)='2025-03-05'"));
    EXPECT_DOUBLE_EQ(m.sales, 27);
    EXPECT_EQ(m.checks, 2);
    // revenue 20 + 4 + 3, cost 10 + 1.6 + 0.
    EXPECT_NEAR(m.profit, 27 - 11.6, 1e-9);
    // Markup is profit over cost, not over sales: 15.4 / 11.6 is about 132.8%.
    EXPECT_NEAR(m.markup, (27 - 11.6) / 11.6 * 100, 1e-9);
    EXPECT_EQ(m.refunds, 0);
    const auto refund_day = _metrics(*store, day(2025, 3, 7), day(2025, 3, 7));
    EXPECT_EQ(refund_day.sales, 0);
    EXPECT_EQ(refund_day.refunds, 50);
    const auto all = _metrics(*store, std::nullopt, std::nullopt);
    EXPECT_EQ(all.checks, 3);
    EXPECT_EQ(all.sales, 127);
}

TEST(PctOfTwoFigures, ChangeAgainstTheBase) {
    struct Case {
        double a;
        std::optional<double> b, want;
    };
    // The base keeps its sign: (−50 + 100) / −100 gives −50%, although the figure rose. A zero or
    // absent base gives no value.
    for (const Case& c : std::vector<Case>{{15, 10, 50.0},
                                           {0, 10, -100.0},
                                           {5, 0, std::nullopt},
                                           {5, std::nullopt, std::nullopt},
                                           {0, 0, std::nullopt},
                                           {-50, -100, -50.0}})
        EXPECT_EQ(_pct(c.a, c.b), c.want) << c.a;
}

}  // namespace
}  // namespace varokan::testing
