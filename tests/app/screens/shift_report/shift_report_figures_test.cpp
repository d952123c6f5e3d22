// What the X/Z report window writes of a shift, without the window: the report name, the
// head lines, the counts line, the payment tiles and their share bars, the counted-cash
// tiles and the plain amounts of the rows.
#include "app/screens/shift_report/shift_report_figures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan::app {
namespace {

// Calls the report's free functions on hand-built records and compares the returned strings,
// colours and numbers. No widget, store or clock is set up, so each test stands alone and the
// tests can run in any order. The wording is compared byte for byte, including the middle dots and
// the U+2212 minus signs, so a changed caption must be changed here too. The three palette colours
// differ, so a tile that took the wrong one fails.
const ReportColors COLORS{"#16a34a", "#111827", "#6b7280"};

TEST(ShiftReportFigures, TheNameCarriesTheKindAndTheMinuteOfOpening) {
    const TimePoint at = local_time(2024, 3, 5, 22, 15, 59);
    // Seconds are cut, not rounded: 22:15:59 still gives 2215.
    EXPECT_EQ(report_name(true, at), "Z_hesabat_20240305_2215");
    EXPECT_EQ(report_name(false, local_time(2025, 1, 2, 8, 4)), "X_hesabat_20250102_0804");
    EXPECT_EQ(report_title(true), "Z hesabat");
    EXPECT_EQ(report_title(false), "X hesabat");
}

TEST(ShiftReportFigures, PlainAmountsGroupThousandsByABlankWithoutCurrency) {
    // Rounding comes before grouping: 999.999 becomes 1000.00 and then gets its blank. 2.675 must
    // give 2.68 although its nearest double lies just below the half, so a plain two-decimal
    // format would fail. An amount that rounds to zero loses its minus sign.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0.00"},          {1250, "1 250.00"},         {1234.5, "1 234.50"},
        {-3.2, "-3.20"},      {1234567.891, "1 234 567.89"}, {-1500, "-1 500.00"},
        {999.999, "1 000.00"},    {2.675, "2.68"},            {-0.001, "0.00"},
        {1e6 + 0.005, "1 000 000.01"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(spaced_money(v), text) << v;
}

TEST(ShiftReportFigures, HeadLinesNameTheShopTheCashierAndThePeriod) {
    const Record shift{{"full_name", "Aysel Quliyeva"},
                       {"opened_at", "2024-03-05T08:00:00"},
                       {"closed_at", "2024-03-05T22:10:42.123456"}};
    EXPECT_EQ(shop_cashier_line("Bərəkət", shift), "Bərəkət · Kassir: Aysel Quliyeva");
    // An empty shop name falls back to the program's own name.
    EXPECT_EQ(shop_cashier_line("", shift), "Varokan · Kassir: Aysel Quliyeva");
    EXPECT_EQ(period_line(shift, true), "05.03.2024 08:00  →  05.03.2024 22:10");
    // An interim report ends with "now" even though this record holds a closing time.
    EXPECT_EQ(period_line(shift, false), "05.03.2024 08:00  →  indi");
    // A Z report of a record without its closing time, empty or missing.
    for (const Record& closed : {Record(""), Record()}) {
        Record open = shift;
        open["closed_at"] = closed;
        EXPECT_EQ(period_line(open, true), "05.03.2024 08:00  →  —");
    }
    Record bad = shift;
    bad["opened_at"] = "05.03.2024";
    // The opening time has to be in the stored ISO form; a date already in display form is refused
    // rather than copied into the line.
    EXPECT_THROW(period_line(bad, false), ValidationError);
}

TEST(ShiftReportFigures, TheCountsLineAddsRefundsAndADiscountAboveHalfAQepik) {
    // The refund part depends on the count, not the amount: a total of 5 with a count of 0 is left
    // out, while a count of 1 without a total shows 0.00. A discount of 0.004 or -3 is dropped.
    // Refunds come before the discount.
    const std::vector<std::pair<Record, std::string>> cases = {
        {Record::object(), "0 satış"},
        {Record{{"sales_count", 12}, {"discount", 0.004}}, "12 satış"},
        {Record{{"sales_count", 12}, {"discount", 0.01}}, "12 satış · endirim 0.01 ₼"},
        {Record{{"sales_count", 3}, {"refund_count", 0}, {"refund_total", 5}}, "3 satış"},
        {Record{{"sales_count", 3}, {"refund_count", 2}, {"refund_total", 1234.5}},
         "3 satış · qaytarma 2 (\u22121,234.50 ₼)"},
        {Record{{"sales_count", 3}, {"refund_count", 1}}, "3 satış · qaytarma 1 (\u22120.00 ₼)"},
        {Record{{"sales_count", 40}, {"refund_count", 1}, {"refund_total", 7}, {"discount", 12.5}},
         "40 satış · qaytarma 1 (\u22127.00 ₼) · endirim 12.50 ₼"},
        {Record{{"sales_count", 1}, {"discount", -3}}, "1 satış"},
    };
    for (const auto& [summ, line] : cases) EXPECT_EQ(counts_line(summ), line) << summ.dump();
}

TEST(ShiftReportFigures, PaymentTilesShowACountOnlyWhenThereIsOne) {
    EXPECT_EQ(pay_caption({"💵", "Nağd", 150, 12.0}), "💵 Nağd  (12)");
    EXPECT_EQ(pay_caption({"💳", "Kart", 0, 0.0}), "💳 Kart");
    EXPECT_EQ(pay_caption({"📌", "Behdən (bron)", 20, std::nullopt}), "📌 Behdən (bron)");
    // Of these four ways of paying, cash alone takes the colour passed in.
    EXPECT_EQ(pay_bar_color("Nağd", "#123456"), "#123456");
    EXPECT_EQ(pay_bar_color("Kart", "#123456"), COLOR_BLUE);
    EXPECT_EQ(pay_bar_color("Nisyə", "#123456"), COLOR_AMBER);
    EXPECT_EQ(pay_bar_color("Hədiyyə kartı", "#123456"), "#a78bfa");
}

TEST(ShiftReportFigures, ShareBarsFollowTheAbsoluteAmounts) {
    // No payments at all, or only zero ones: the total is 1 and every bar is empty.
    EXPECT_EQ(share_total({}), 1.0);
    const std::vector<TurnoverLine> none = {{"💵", "Nağd", 0, 0.0}, {"💳", "Kart", 0, 0.0}};
    EXPECT_EQ(share_total(none), 1.0);
    EXPECT_EQ(share_of(0, share_total(none)), 0.0);
    // A negative amount (refunds above sales) counts by its size, in the total and its bar.
    const std::vector<TurnoverLine> pays = {{"💵", "Nağd", -50, 2.0}, {"💳", "Kart", 150, 3.0}};
    // |-50| + |150| = 200, so the shares are 50/200 = 0.25 and 150/200 = 0.75. An amount of 500
    // would give 2.5 and is capped at 1, a full bar.
    const double total = share_total(pays);
    EXPECT_DOUBLE_EQ(total, 200);
    EXPECT_DOUBLE_EQ(share_of(-50, total), 0.25);
    EXPECT_DOUBLE_EQ(share_of(150, total), 0.75);
    EXPECT_DOUBLE_EQ(share_of(500, total), 1.0);
}

TEST(ShiftReportFigures, OnlyAZReportWithCountedCashShowsTheCountedTiles) {
    // A drawer counted as empty still counts as counted: 0 shows the tiles, while a missing or
    // null value does not.
    const Record counted{{"counted_cash", 0}, {"difference", 0}};
    EXPECT_TRUE(shows_counted_cash(counted, true));
    EXPECT_FALSE(shows_counted_cash(counted, false));
    EXPECT_FALSE(shows_counted_cash(Record{{"expected_cash", 5}}, true));
    EXPECT_FALSE(shows_counted_cash(Record{{"counted_cash", nullptr}}, true));
}

TEST(ShiftReportFigures, TheDifferenceTileIsSignedAndColouredBySize) {
    struct Case {
        double d;
        std::string text, color;
    };
    // Text and colour are judged separately: 0.005 already reads +0.01 but keeps the muted colour,
    // and 0.004 has no sign at all.
    const std::vector<Case> cases = {
        {0, "0.00 ₼", COLORS.muted},        {0.004, "0.00 ₼", COLORS.muted},
        {0.005, "+0.01 ₼", COLORS.muted},   {2, "+2.00 ₼", COLORS.accent},
        {-0.5, "-0.50 ₼", COLOR_RED},       {1500, "+1,500.00 ₼", COLORS.accent},
    };
    for (const Case& c : cases) {
        const auto tiles = counted_tiles(Record{{"counted_cash", 100}, {"difference", c.d}}, COLORS);
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[1].caption, "Fərq");
        EXPECT_EQ(tiles[1].value, c.text) << c.d;
        EXPECT_EQ(tiles[1].color, c.color) << c.d;
    }
}

TEST(ShiftReportFigures, TheSafeTileComesOnlyWithASafeDeposit) {
    const auto plain = counted_tiles(Record{{"counted_cash", 500}, {"difference", 0}}, COLORS);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].caption, "Sayılan");
    EXPECT_EQ(plain[0].value, "500.00 ₼");
    EXPECT_EQ(plain[0].color, COLORS.text);
    // A deposit of 0 is treated like a missing one. The difference is missing here too, and its
    // tile still stands.
    EXPECT_EQ(counted_tiles(Record{{"counted_cash", 500}, {"to_safe", 0}}, COLORS).size(), 2u);
    const auto safe = counted_tiles(Record{{"counted_cash", 500}, {"to_safe", 400}}, COLORS);
    ASSERT_EQ(safe.size(), 3u);
    EXPECT_EQ(safe[2].caption, "Seyfə qoyuldu");
    EXPECT_EQ(safe[2].value, "400.00 ₼");
    EXPECT_EQ(safe[2].color, COLORS.text);
}

}  // namespace
}  // namespace varokan::app
