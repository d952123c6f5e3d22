// Report periods and sums net of later refunds: which sales a period holds, on which day a
// refund counts, and the bounds a caller may give.
#include "store/report_periods.h"

#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

const std::vector<std::string> MONEY_COLS = {"SUM(s.total)", "SUM(s.cash_part)"};

class NetSumsTest : public ReportShopTest {
  protected:
    void SetUp() override {
        ReportShopTest::SetUp();
        sold("a1", "2026-03-02T09:00:00", 10);  // stays sold
        sold("a2", "2026-03-02T10:00:00", 4);   // refunded the same day: counts nowhere
        refund("a2", "2026-03-02T18:00:00");
        sold("a3", "2026-03-02T11:00:00", 7,
             {{"", "Su", 3.5, 2, Record(7.0), Record(1.0)}});  // refunded next day
        refund("a3", "2026-03-03T09:30:00");
        sold("a4", "2026-02-27T12:00:00", 5);  // sold before, refunded on the 4th
        refund("a4", "2026-03-04T12:00:00");
        sold("a5", "2026-03-04T15:00:00", -3,
             {{"", "Su", 3.5, -1, Record(-3.0), Record(1.0)}});  // no receipt
        sold("a6", "2026-03-05T10:00:00", 8);                    // refunded with no refund time
        sql("UPDATE sales SET status = 'refunded', refunded_at = '' WHERE id = 'a6'");
    }
    std::vector<double> sums(const char* from, const char* to, bool items = false,
                             const std::vector<std::string>& cols = MONEY_COLS) {
        return net_sums(store->conn(), cols, report_bounds(from, to), items);
    }
};

TEST_F(NetSumsTest, ALaterRefundCountsOnItsSaleDayAndAgainstItsRefundDay) {
    const struct {
        const char *from, *to;
        double total;
    } cases[] = {
        {"2026-03-02", "2026-03-03", 17},  // a1 and a3
        {"2026-03-03", "2026-03-04", -7},  // a3 taken back
        {"2026-03-02", "2026-03-04", 10},  // a3 nets to zero
        {"2026-03-04", "2026-03-05", -8},  // a4 taken back, a5 lowers the day
        {"2026-03-05", "2026-03-06", 0},   // a refund without a time counts nowhere
        {"2026-03-02T09:00:00", "2026-03-02T11:00:00",
         10},  // the start bound counts, the end does not
        {"2026-03-03T09:30:00", "2026-03-03T09:30:01", -7},  // the same for a refund time
        {"2026-03-10", "2026-03-01", 0},                     // an end before the start
    };
    for (const auto& c : cases) {
        const std::vector<double> got = sums(c.from, c.to);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_DOUBLE_EQ(got[0], c.total) << c.from << " .. " << c.to;
    }
    // Over the lines, every line of a later refund leaves on the refund day as it came.
    const std::vector<std::string> lines = {"SUM(i.quantity)",
                                            "SUM(" + std::string(report_sql::COST) + ")"};
    EXPECT_EQ(sums("2026-03-02", "2026-03-03", true, lines), (std::vector<double>{2, 2}));
    EXPECT_EQ(sums("2026-03-03", "2026-03-04", true, lines), (std::vector<double>{-2, -2}));
    EXPECT_EQ(sums("2026-03-04", "2026-03-05", true, lines), (std::vector<double>{-1, -1}));
}

TEST_F(NetSumsTest, ByDayTheRefundDayIsMadeEvenWithoutSales) {
    const DaySums days =
        net_by_day(store->conn(), MONEY_COLS, report_bounds("2026-03-01", "2026-03-06"));
    const DaySums want = {
        {"2026-03-02", {17, 17}},
        {"2026-03-03", {-7, -7}},  // a day of refunds alone
        {"2026-03-04", {-8, -8}},  // a4 taken back and a5's return
    };
    EXPECT_EQ(days, want);
    EXPECT_TRUE(
        net_by_day(store->conn(), MONEY_COLS, report_bounds("2026-04-01", "2026-05-01")).empty());
}

TEST_F(NetSumsTest, NetSumsKeepFourDecimals) {
    sold("b1", "2026-04-01T10:00:00", 1.000049);
    sold("b2", "2026-04-01T10:00:00", 2.00005);
    EXPECT_EQ(sums("2026-04-01", "2026-04-02", false, {"SUM(s.total)", "SUM(s.bonus_used)"}),
              (std::vector<double>{3.0001, 0}));
}

TEST(ReportBounds, DatesAndDateTimesPassAndAnythingElseIsRefused) {
    const ReportBounds b = report_bounds("2026-03-01", "2026-03-02T00:00:00.500000");
    EXPECT_EQ(b.start, "2026-03-01");
    EXPECT_EQ(b.end, "2026-03-02T00:00:00.500000");
    for (const Record& bad : {Record(), Record(""), Record(20260301), Record("2026-02-30"),
                              Record("2026-03-01' OR 1=1 --"), Record("01.03.2026")})
        EXPECT_THROW(report_bounds(bad, "2026-03-02"), ValidationError) << bad.dump();
}

}  // namespace
}  // namespace varokan::testing
