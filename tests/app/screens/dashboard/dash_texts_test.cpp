// The dashboard's golden texts: the header's date and time lines and greeting, the KPI
// cards' lines, the change of revenue, the receipt count and the attention card's expiry
// line.
#include <gtest/gtest.h>

#include "app/screens/dashboard/attention_card.h"
#include "app/screens/dashboard/dash_header.h"
#include "app/screens/dashboard/kpi_row.h"

namespace varokan::app {
namespace {

// The date line is built from the local weekday, day and month plus the shift record, whose state
// picks the wording: an empty array, a filled array and null each give a different ending.
TEST(DashHeaderTexts, DateLineNamesTheDayAndUpToFourOpenShifts) {
    const TimePoint sunday = local_time(2023, 1, 1, 9, 5, 7);
    // Five shifts are one more than the line shows, so Nigar is dropped without any mark; the
    // others are cut to their first names.
    const Record five = Record::array({Record{{"full_name", "Aysel Quliyeva"}}, Record{{"full_name", "Leyla"}},
                                       Record{{"full_name", "Rəşad Məmmədov"}}, Record{{"full_name", "Elnur"}},
                                       Record{{"full_name", "Nigar"}}});
    struct Case {
        Record shifts;
        const char* line;
    } cases[] = {
        {Record::array(), "Bazar, 1 yanvar  ·  açıq növbə yoxdur"},
        {five, "Bazar, 1 yanvar  ·  açıq növbə: Aysel, Leyla, Rəşad, Elnur"},
        // Shifts that could not be read are not "no shift".
        {nullptr, "Bazar, 1 yanvar  ·  növbələr oxunmadı"},
    };
    for (const Case& c : cases) EXPECT_EQ(header_date_line(sunday, c.shifts), c.line);
    EXPECT_EQ(header_date_line(local_time(2026, 12, 30, 12), Record::array()),
              "Çərşənbə, 30 dekabr  ·  açıq növbə yoxdur");
    // The flag changes only the wording before the time; hour, minute and second are padded to two
    // digits, so 9:05:07 gives 09:05:07.
    EXPECT_EQ(header_time_line(sunday, true), "avtomatik yenilənir · 09:05:07");
    EXPECT_EQ(header_time_line(sunday, false), "yeniləndi · 09:05:07");
}

TEST(DashHeaderTexts, TheGreetingTakesTheFirstWordOfTheNameElseOfTheUserName) {
    // Two blanks between the words must not leak into the greeting, and the user name is ignored
    // while a full name exists.
    EXPECT_EQ(greeting_name(Record{{"username", "admin1"}, {"full_name", "Aysel  Quliyeva"}}), "Aysel");
    // An empty full name falls back just as a missing one does, and the user name is cut at its
    // first blank too.
    EXPECT_EQ(greeting_name(Record{{"username", "kassa 2"}, {"full_name", ""}}), "kassa");
    EXPECT_EQ(greeting_name(Record{{"username", "kassa"}}), "kassa");
}

// Margin is profit over revenue, markup is profit over cost, with cost being revenue minus profit:
// 25 of 100 gives 25% and 25/75, or 33%. A margin of exactly 12.5 goes to the even 12, and a small
// loss keeps its sign as -0%.
TEST(KpiTexts, MarginAndMarkupRoundToWholeNumbersHalfToEven) {
    struct Case {
        double revenue, profit;
        const char* line;
    } cases[] = {
        {100, 25, "marja 25%  ·  natsenka 33%"},
        {100, 12.5, "marja 12%  ·  natsenka 14%"},
        {100, -0.3, "marja -0%  ·  natsenka -0%"},
        {0, 0, "marja 0%  ·  natsenka 0%"},
        // Profit equal to the revenue: no cost, no markup.
        {50, 50, "marja 100%  ·  natsenka 0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(margin_line(c.revenue, c.profit), c.line) << c.revenue << " " << c.profit;
}

TEST(KpiTexts, MoneyOutLineJoinsItsPartsAboveTheTolerance) {
    EXPECT_EQ(money_out_line(80, 560), "xərc 80.00 ₼  ·  mal qəbulu 560.00 ₼");
    // An amount below the tolerance drops out together with its label and the separator.
    EXPECT_EQ(money_out_line(0.004, 560), "mal qəbulu 560.00 ₼");
    EXPECT_EQ(money_out_line(1234.5, 0), "xərc 1,234.50 ₼");
    EXPECT_EQ(money_out_line(0, 0.004), "");
}

TEST(KpiTexts, ReturnsLineCountReceiptsAndChange) {
    EXPECT_EQ(returns_line(Record{{"count", 2}, {"total", 12.5}}), "qaytarma 12.50 ₼ (2)");
    EXPECT_EQ(returns_line(Record{{"count", 0}, {"total", 0}}), "qaytarma yoxdur");
    EXPECT_EQ(returns_line(Record::object()), "qaytarma yoxdur");
    // A missing refund flag counts like false, so two of these three sales are receipts.
    const Record sales = Record::array({Record{{"total", 5}}, Record{{"total", -2}, {"refund", true}},
                                        Record{{"total", 3}, {"refund", false}}});
    EXPECT_EQ(_ncheck(sales), 2);
    EXPECT_EQ(_ncheck(Record::array()), 0);
    EXPECT_DOUBLE_EQ(*revenue_change(120, 100), 20);
    // A zero base has no percentage, so the result is empty rather than 0.
    EXPECT_FALSE(revenue_change(120, 0).has_value());
}

TEST(AttentionTexts, ExpiryLineHasTwoForms) {
    // The first argument is the total including expired goods: 4 less 1 expired leaves 3
    // approaching.
    EXPECT_EQ(expiry_message(4, 1), "Son tarix: 1 keçib, 3 yaxınlaşır");
    EXPECT_EQ(expiry_message(4, 0), "Son tarixi yaxınlaşır: 4 mal");
}

}  // namespace
}  // namespace varokan::app
