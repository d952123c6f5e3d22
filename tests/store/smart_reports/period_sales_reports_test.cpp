// The period summary, the sales by day, month, hour and weekday, and the sales by cashier,
// payment kind and category.
#include "store/smart_reports/period_sales_reports.h"

#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {
namespace {

using smart::rep_daily;
using smart::rep_group;
using smart::rep_summary;

// The data is shared by the tests, so a new sale here shifts the expected figures in several
// tables below. March holds four sales that count, 10 + 20 + 5 + 1 = 36.
class PeriodSalesReportsTest : public SmartShopTest {
  protected:
    void SetUp() override {
        SmartShopTest::SetUp();
        goods("p1", "Süd", {{"category", "Süd məhsulları"}, {"cost", 4}});
        goods("p2", "Çörək", {{"category", ""}, {"cost", 2}});
        const Record aysel{{"cashier", "Aysel"}, {"payment_method", "Nəğd"}};
        // The last value is the cost kept in the sale line, 3, which differs from the product's
        // present cost of 4. Profit uses the line's cost: 10 - 2 * 3 = 4.
        sold("s1", "2026-03-02T09:15:00", 10, {{"p1", "Süd", 5, 2, Record(10.0), Record(3.0)}},
             aysel);
        // This line has no cost of its own, so the product's cost of 2 is used: 20 - 4 * 2 = 12.
        sold("s2", "2026-03-02T13:40:00", 20, {{"p2", "Çörək", 5, 4, Record(20.0)}},
             {{"cashier", "Aysel"}, {"payment_method", "Kart"}});
        // A line without a product has no cost, so its whole 5 is profit. The cashier is left out
        // to give the grouping an unnamed row.
        sold("s3", "2026-03-09T09:05:00", 5, {{"", "Paket", 0.5, 10}},
             {{"payment_method", "Nəğd"}});
        sold("s7", "2026-03-15T12:00:00", 1);  // a Sunday
        // Sold last month, refunded this month.
        sold("s4", "2026-02-25T10:00:00", 7, {{"p1", "Süd", 7, 1, Record(7.0), Record(3.0)}});
        refund("s4", "2026-03-05T10:00:00");
        // This sale and the next are two hours apart but fall in different days, months and years,
        // which tests the period limits and the order of days.
        sold("s5", "2025-12-31T23:00:00", 3);
        sold("s6", "2026-01-01T01:00:00", 4);
        insert_row(*store, "expenses",
                   {{"id", "e1"},
                    {"created_at", "2026-03-03T10:00:00"},
                    {"category", "İcarə"},
                    {"amount", 12}});
        insert_row(*store, "expenses",
                   {{"id", "e2"},
                    {"created_at", "2026-02-01T10:00:00"},
                    {"category", "İcarə"},
                    {"amount", 100}});
    }
};

TEST_F(PeriodSalesReportsTest, TheSummaryCountsRefundsOnTheirDayAndNetsTheExpenses) {
    // The profit for March is 4 + 12 + 5 = 21; the sale of 1 has no lines and adds nothing. Less
    // expenses of 12 that leaves 9. The refund of 7 is shown apart and is not taken off again,
    // since the refunded sale is already missing from the sales.
    const struct {
        const char* q;
        const char *title, *rows;
    } cases[] = {
        {"Bu ay nə qədər satmışıq", "Ümumi vəziyyət (bu ay)",
         "[\"Satış\",36.0]\n[\"Çek sayı\",4]\n[\"Xeyir (satış − maya)\",21.0]\n"
         "[\"Qaytarma\",7.0]\n[\"Qaytarılan çek\",1]\n[\"Sair xərclər\",12.0]\n"
         "[\"Xalis xeyir (xeyir − xərclər)\",9.0]\n"},
        // The sale refunded in March has left February; expenses above the profit.
        {"keçən ay", "Ümumi vəziyyət (keçən ay)",
         "[\"Satış\",0]\n[\"Çek sayı\",0]\n[\"Xeyir (satış − maya)\",0]\n"
         "[\"Qaytarma\",0]\n[\"Qaytarılan çek\",0]\n[\"Sair xərclər\",100.0]\n"
         "[\"Xalis xeyir (xeyir − xərclər)\",-100.0]\n"},
        {"ümumi", "Ümumi vəziyyət (bütün vaxt)",
         "[\"Satış\",43.0]\n[\"Çek sayı\",6]\n[\"Xeyir (satış − maya)\",21.0]\n"
         "[\"Qaytarma\",7.0]\n[\"Qaytarılan çek\",1]\n[\"Sair xərclər\",112.0]\n"
         "[\"Xalis xeyir (xeyir − xərclər)\",-91.0]\n"},
    };
    for (const auto& c : cases) {
        const smart::SmartResult res = rep_summary(*store, c.q);
        EXPECT_EQ(res.title, c.title);
        EXPECT_EQ(res.cols, (Texts{"Göstərici", "Dəyər"}));
        EXPECT_EQ(rows_of(res), c.rows) << c.q;
        EXPECT_EQ(res.chart.type, "none");
        EXPECT_EQ(res.note, "");
    }
}

TEST_F(PeriodSalesReportsTest, SalesByTimeUnitInKeyOrderWithTheirTotalsInTheNote) {
    // Without a period in the question, days cover the last 30, months this year and hours this
    // month. Units without sales get no row, so February is absent: its one sale was refunded.
    // Hours add up across days, 09:00 being 10 + 5. Weekdays start at Monday, where three sales of
    // 2 and 9 March give 35.
    const struct {
        const char *q, *unit, *title, *header, *chart, *rows, *note;
    } cases[] = {
        {"günlük satış", "day", "Günlük satış (son 30 gün)", "Gün", "line",
         "[\"02.03\",2,30.0]\n[\"09.03\",1,5.0]\n[\"15.03\",1,1.0]\n",
         "Cəmi: 36.00 ₼ · 4 çek"},
        // Across the new year the days keep their date order, though the labels hide the year.
        {"ümumi günlük", "day", "Günlük satış (bütün vaxt)", "Gün", "line",
         "[\"31.12\",1,3.0]\n[\"01.01\",1,4.0]\n[\"02.03\",2,30.0]\n[\"09.03\",1,5.0]\n"
         "[\"15.03\",1,1.0]\n",
         "Cəmi: 43.00 ₼ · 6 çek"},
        {"aylar", "month", "Aylara görə satış (bu il)", "Ay", "line",
         "[\"2026-01\",1,4.0]\n[\"2026-03\",4,36.0]\n", "Cəmi: 40.00 ₼ · 5 çek"},
        {"son 30 gün aylar", "month", "Aylara görə satış (bu il)", "Ay", "line",
         "[\"2026-01\",1,4.0]\n[\"2026-03\",4,36.0]\n", "Cəmi: 40.00 ₼ · 5 çek"},
        {"saatlar", "hour", "Saatlara görə satış (bu ay)", "Saat", "bar",
         "[\"09:00\",2,15.0]\n[\"12:00\",1,1.0]\n[\"13:00\",1,20.0]\n",
         "Cəmi: 36.00 ₼ · 4 çek"},
        {"ümumi həftənin günləri", "weekday", "Həftənin günlərinə görə satış (bütün vaxt)",
         "Həftənin günü", "bar",
         "[\"Bazar ertəsi\",3,35.0]\n[\"Çərşənbə\",1,3.0]\n[\"Cümə axşamı\",1,4.0]\n"
         "[\"Bazar\",1,1.0]\n",
         "Cəmi: 43.00 ₼ · 6 çek"},
        {"keçən il", "day", "Günlük satış (keçən il)", "Gün", "line", "[\"31.12\",1,3.0]\n",
         "Cəmi: 3.00 ₼ · 1 çek"},
        {"dünən", "hour", "Saatlara görə satış (dünən)", "Saat", "bar", "",
         "Cəmi: 0.00 ₼ · 0 çek"},
    };
    for (const auto& c : cases) {
        // The unit comes from the caller, not from the question's wording, so one report serves
        // the four groupings.
        const smart::SmartResult res = rep_daily(*store, c.q, c.unit);
        EXPECT_EQ(res.title, c.title);
        EXPECT_EQ(res.cols, (Texts{c.header, "Çek sayı", "Satış ₼"})) << c.q;
        EXPECT_EQ(res.chart.type, c.chart) << c.q;
        EXPECT_EQ(res.chart.x, c.header) << c.q;
        EXPECT_EQ(res.chart.y, "Satış ₼") << c.q;
        EXPECT_EQ(rows_of(res), c.rows) << c.q;
        // The note's totals match the sum of the rows, and a period without sales still gets a
        // note, with zeros.
        EXPECT_EQ(res.note, c.note) << c.q;
    }
}

TEST_F(PeriodSalesReportsTest, SalesByCashierPaymentAndCategoryLargestFirst) {
    // Order is by amount, so one card sale of 20 precedes two cash sales worth 15. A missing
    // cashier becomes a dash, but a missing payment kind stays null. Categories add up lines and
    // show quantity instead of receipts: the dash row is 4 loaves and 10 bags, 20 + 5. They come
    // to 35 and not 36, because the sale of 1 has no lines.
    const struct {
        const char *by, *title, *first, *second, *rows;
    } cases[] = {
        {"cashier", "Kassirlərə görə satış (bu ay)", "Kassir", "Çek sayı",
         "[\"Aysel\",2,30.0]\n[\"—\",2,6.0]\n"},
        {"payment", "Ödəniş növlərinə görə satış (bu ay)", "Ödəniş növü", "Çek sayı",
         "[\"Kart\",1,20.0]\n[\"Nəğd\",2,15.0]\n[null,1,1.0]\n"},
        // An empty category and a line without a product are both "—".
        {"category", "Kateqoriyalara görə satış (bu ay)", "Kateqoriya", "Say",
         "[\"—\",14.0,25.0]\n[\"Süd məhsulları\",2.0,10.0]\n"},
    };
    for (const auto& c : cases) {
        const smart::SmartResult res = rep_group(*store, "", c.by);
        EXPECT_EQ(res.title, c.title);
        EXPECT_EQ(res.cols, (Texts{c.first, c.second, "Satış ₼"}));
        EXPECT_EQ(rows_of(res), c.rows) << c.by;
        EXPECT_EQ(res.chart.type, "bar");
        EXPECT_EQ(res.chart.x, c.first);
        EXPECT_EQ(res.chart.y, "Satış ₼");
    }
    EXPECT_TRUE(rep_group(*store, "dünən", "cashier").rows.empty());
}

TEST_F(PeriodSalesReportsTest, ADatabaseErrorReachesTheCallerInsteadOfZeros) {
    // Expenses go into the net profit, so losing the table must fail the whole summary: a zero in
    // their place would look like a real result of 21.
    sql("DROP TABLE expenses");
    EXPECT_THROW(rep_summary(*store, ""), DbError);
    // The three rows are the days with sales in the default period: 2, 9 and 15 March.
    EXPECT_EQ(rep_daily(*store, "", "day").rows.size(), 3u) << "the others do not read it";
}

}  // namespace
}  // namespace varokan::testing
