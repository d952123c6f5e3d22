// What the expenses screen writes, without a window: the count line, shares, bar widths
// and colours, the named periods as stored bounds, the table's cells, the form's amount.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/expenses/expense_rows.h"

namespace varokan::app {
namespace {

// Lets the tables below write a date as year, month, day: ymd(2025, 3, 1) is 1 March 2025.
Day ymd(int y, unsigned m, unsigned d) {
    return Day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(ExpenseRows, CountLineSaysWhenTheTableHoldsOnlyTheNewest) {
    // The second half of the line appears only when fewer rows are listed than match: 500 of 500
    // stays plain, 500 of 30000 does not. The count has no thousands separator, unlike the
    // amounts.
    const std::vector<std::tuple<std::size_t, int64_t, std::string>> cases = {
        {0, 0, "Bu dövrdə xərc qeyd edilməyib"},
        {1, 1, "1 qeyd"},
        {500, 500, "500 qeyd"},
        {500, 30000, "30000 qeyd — cədvəldə ən yeni 500 göstərilir"},
    };
    for (const auto& [listed, matching, line] : cases)
        EXPECT_EQ(expense_count_line(listed, matching), line) << listed << "/" << matching;
}

TEST(ExpenseRows, SharesAreRoundedAloneAndASmallBarStillShows) {
    // The text rounds to whole percent, 350 of 650 being 53.8 and shown as 54, while the bar keeps
    // the exact fraction. For 1 of 150 the fraction is 0.0067, so the bar is raised to 0.02 though
    // the text says 1%.
    const std::vector<std::tuple<double, double, std::string, double>> cases = {
        {350, 650, "350.00 ₼  (54%)", 350.0 / 650},
        {1234.5, 1234.5, "1,234.50 ₼  (100%)", 1.0},
        {1, 150, "1.00 ₼  (1%)", 0.02},   // under 2 %: the fill keeps 2 % of the track
        {0.5, 200, "0.50 ₼  (0%)", 0.02},
        {0, 0, "0.00 ₼  (0%)", 0.02},     // no total: no share, no division
    };
    for (const auto& [sum, total, text, fraction] : cases) {
        EXPECT_EQ(expense_share_text(sum, total), text) << sum;
        EXPECT_DOUBLE_EQ(expense_bar_fraction(sum, total), fraction) << sum;
    }
}

TEST(ExpenseRows, TheSeventhBarTakesTheFirstColourAgain) {
    const std::vector<std::string> cycle = {COLOR_EMERALD, COLOR_BLUE, COLOR_AMBER, COLOR_RED, "#8b5cf6", COLOR_TEAL};
    // Twelve indexes go through the six colours twice, so index 6 must give emerald again.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(expense_bar_color(i), cycle[i % 6]) << i;
}

TEST(ExpenseRows, NamedPeriodsAsStoredBounds) {
    using B = std::pair<std::string, std::string>;
    // An empty string leaves that side open. The day counts include today: seven days up to 3
    // March 2025 begin on 25 February, and thirty up to 1 March begin on 31 January. Last month
    // ends at this month's first midnight and may cross a year. An unknown name gives no bounds,
    // the same as "Hamısı".
    const std::vector<std::tuple<std::string, Day, B>> cases = {
        {"Keçən ay", ymd(2025, 1, 20), {"2024-12-01T00:00:00", "2025-01-01T00:00:00"}},
        {"Keçən ay", ymd(2025, 3, 1), {"2025-02-01T00:00:00", "2025-03-01T00:00:00"}},
        {"Son 30 gün", ymd(2025, 3, 1), {"2025-01-31T00:00:00", ""}},
        {"Bu ay", ymd(2025, 3, 1), {"2025-03-01T00:00:00", ""}},
        {"Son 7 gün", ymd(2025, 3, 3), {"2025-02-25T00:00:00", ""}},
        {"Bu gün", ymd(2025, 3, 3), {"2025-03-03T00:00:00", ""}},
        {"Hamısı", ymd(2025, 3, 3), {"", ""}},
        {"bu gün", ymd(2025, 3, 3), {"", ""}},  // names are compared exactly
    };
    for (const auto& [name, today, bounds] : cases) EXPECT_EQ(expense_period_bounds(name, today), bounds) << name;
}

TEST(ExpenseRows, TableCellsAndTheFormsAmount) {
    // The record has the awkward values on purpose: seconds and milliseconds that the cell drops,
    // an empty party shown as a dash, and a null note shown as an empty cell.
    const Record e{{"id", "e1"}, {"created_at", "2026-03-05T09:07:31.123"}, {"category", "İcarə"},
                   {"amount", 1234.5}, {"method", "Köçürmə"}, {"note", nullptr}, {"party", ""}};
    const TableRow row = expense_table_row(e);
    EXPECT_EQ(row.iid, "e1");
    EXPECT_EQ(row.values, Record::array({"05.03.2026 09:07", "İcarə", "—", "Köçürmə", "1,234.50 ₼", ""}));
    EXPECT_TRUE(row.tags.empty());
    // The form's text is meant for editing, so it has no currency sign, no thousands separator and
    // no padding zeros: 25.0 gives "25", and 12345.67 has no comma.
    for (const auto& [amount, text] : std::vector<std::pair<Record, std::string>>{
             {25.0, "25"}, {12.5, "12.5"}, {12345.67, "12345.67"}, {0.05, "0.05"}})
        EXPECT_EQ(expense_amount_text(amount), text);
}

}  // namespace
}  // namespace varokan::app
