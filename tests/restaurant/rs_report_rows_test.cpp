// The restaurant reports' rules that need no window: the periods of the bar and the short
// date-and-time, the cash report's rows, totals, detail and workbook sheet, the sales
// report's cards, bars and tabs, and the stock report's cells, filters and cards with a
// product's history and its running balance.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_cash_rows.h"
#include "restaurant/screens/reports/rs_report_texts.h"
#include "restaurant/screens/reports/rs_sales_rows.h"
#include "restaurant/screens/reports/rs_stock_rows.h"

using namespace varokan;
using namespace varokan::restaurant;

namespace {

// Arguments run year, month, day, so the dates in the tables below read from the largest unit
// down.
Day day(int y, unsigned m, unsigned d) { return Day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}; }

// ---- periods and texts ----

TEST(RsReportPeriods, ReadyMadePeriodsOnAwkwardDays) {
    struct Case {
        const char* name;
        Day today, start, end;
    };
    // The end is exclusive, the day after the last one counted, and the current week stops after
    // today instead of running to Sunday. The dates force the hard steps: yesterday lands on a
    // leap day, and last month crosses into the previous year.
    const Case cases[] = {
        {"Bu gün", day(2024, 3, 5), day(2024, 3, 5), day(2024, 3, 6)},
        {"Dünən", day(2024, 3, 1), day(2024, 2, 29), day(2024, 3, 1)},
        // A Monday's week is the day itself; a Sunday's began six days before.
        {"Bu həftə", day(2024, 3, 4), day(2024, 3, 4), day(2024, 3, 5)},
        {"Bu həftə", day(2024, 3, 10), day(2024, 3, 4), day(2024, 3, 11)},
        {"Bu ay", day(2024, 3, 31), day(2024, 3, 1), day(2024, 4, 1)},
        {"Keçən ay", day(2025, 1, 1), day(2024, 12, 1), day(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        const auto p = rs_preset_period(c.name, c.today);
        // The result is empty for an unknown name, so it is checked before p is dereferenced.
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->start, c.start) << c.name;
        EXPECT_EQ(p->end, c.end) << c.name;
        EXPECT_EQ(p->name, c.name);
    }
    // The retail list's other periods are no segment of the restaurant bar.
    for (const char* other : {"Keçən həftə", "Son 7 gün", "Bu il", "Xüsusi", ""})
        EXPECT_FALSE(rs_preset_period(other, day(2024, 3, 5))) << other;
}

TEST(RsReportPeriods, TypedRanges) {
    struct Case {
        const char* from;
        const char* to;
        const char* want;  // the period's name, or the note
    };
    // Blanks around a date and single digits are accepted, and the name is written back with two
    // digits. A short year, an empty field, an impossible day and ISO order share one note; a
    // reversed range has its own.
    const Case cases[] = {
        {"05.03.2024", "05.03.2024", "05.03.2024 \u2013 05.03.2024"},
        {" 5.3.2024 ", "05.03.2024\t", "05.03.2024 \u2013 05.03.2024"},
        {"28.12.2025", "03.01.2026", "28.12.2025 \u2013 03.01.2026"},  // across the year
        {"05.03.24", "06.03.2024", "Tarix: gg.aa.iiii"},
        {"", "06.03.2024", "Tarix: gg.aa.iiii"},
        {"30.02.2024", "06.03.2024", "Tarix: gg.aa.iiii"},
        {"2024-03-05", "06.03.2024", "Tarix: gg.aa.iiii"},
        {"06.03.2024", "05.03.2024", "Son tarix əvvəlkindən kiçikdir"},
    };
    for (const Case& c : cases) {
        // The reader returns either a period or the text of a note. Both are brought down to one
        // string so that a single column of the table can describe success and failure.
        const auto read = rs_typed_period(c.from, c.to);
        const std::string got = std::holds_alternative<RsPeriod>(read) ? std::get<RsPeriod>(read).name
                                                                        : std::get<std::string>(read);
        EXPECT_EQ(got, c.want) << c.from << " / " << c.to;
    }
    // The typed last day is included, so the stored end is midnight of the following day: 05.03 to
    // 05.03 covers 24 hours. std::get throws if a note came back instead.
    const RsPeriod one = std::get<RsPeriod>(rs_typed_period("05.03.2024", "05.03.2024"));
    EXPECT_EQ(one.start_iso(), "2024-03-05T00:00:00");
    EXPECT_EQ(one.end_iso(), "2024-03-06T00:00:00");
}

TEST(RsReportTexts, ShortDateTimeAndSignedFigures) {
    // The time is shown as written, with its offset, fractions and seconds dropped and not
    // converted. A bare date reads as midnight, empty and null give a dash, and text that is no
    // date comes back shortened.
    const std::pair<Record, std::string> dates[] = {
        {"2024-03-05T14:07:33.512", "05.03  14:07"},
        {"2024-03-05 09:05:00+04:00", "05.03  09:05"},
        {"2024-03-05", "05.03  00:00"},
        {"", "\u2014"},
        {nullptr, "\u2014"},
        {"növbə açılmayıb hələ ki", "növbə açılmayıb "},  // cut to 16 characters, not bytes
    };
    for (const auto& [in, want] : dates) EXPECT_EQ(rs_dt(in), want) << in;
    // Zero takes a plus sign, negative zero too. Figures keep six significant digits, so 1234.567
    // becomes 1234.57 and a million turns into exponent form.
    const std::pair<double, std::string> signs[] = {
        {2, "+2"}, {-0.25, "-0.25"}, {0, "+0"}, {-0.0, "+0"}, {0.125, "+0.125"},
        {1234.567, "+1234.57"}, {1e6, "+1e+06"}};
    for (const auto& [v, want] : signs) EXPECT_EQ(rs_signed(v), want) << v;
    EXPECT_EQ(rs_signed_money(0), "+0.00");
    EXPECT_EQ(rs_signed_money(-12.5), "-12.50");
    // The amount rounds to zero at two decimals, so the sign must be that of the rounded figure;
    // otherwise the text would read "-0.00".
    EXPECT_EQ(rs_signed_money(-0.001), "+0.00");
}

// ---- cash report ----

Record shift_entry(const std::string& id, const std::string& status, const Record& summary) {
    // The shift runs over New Year's Eve, so the texts with and without a year can be told apart.
    // Any status other than "closed" leaves the closing time null.
    return {{"shift",
             {{"id", id}, {"opened_at", "2025-12-31T18:00:00"},
              {"closed_at", status == "closed" ? Record("2026-01-01T01:30:00") : Record(nullptr)},
              {"full_name", "Leyla"}, {"status", status}}},
            {"summary", summary}};
}

TEST(RsCashRows, TagsOfTheDifferenceAndTheOpenShift) {
    // A difference counts from 0.005 in either direction: a shortage is red, a surplus amber, and
    // 0.004 is treated as none.
    const std::pair<Record, std::string> cases[] = {
        {-0.004, ""}, {0, ""}, {0.004, ""}, {-0.005, "red"}, {0.005, "amber"}, {nullptr, ""}};
    for (const auto& [diff, tag] : cases) {
        Record sm{{"z_no", 3}, {"closed_by", "Kamran"}};
        // For the null case the key is left out altogether, so a closed shift with no recorded
        // difference is tested and must show an empty last cell.
        if (!diff.is_null()) sm["difference"] = diff;
        const app::TableRow row = rs_cash_row(shift_entry("s1", "closed", sm));
        EXPECT_EQ(row.tags, tag.empty() ? Texts{} : Texts{tag}) << diff;
        EXPECT_EQ(row.values[8], diff.is_null() ? "" : rs_signed_money(diff.get<double>())) << diff;
    }
    // An open shift shows "X" even though its summary has a Z number. Sums missing from the
    // summary read as 0.00, while the difference stays blank because nothing has been counted yet.
    const app::TableRow open = rs_cash_row(shift_entry("s2", "open", {{"z_no", 4}, {"orders", 2}}));
    EXPECT_EQ(open.iid, "s2");
    EXPECT_EQ(open.tags, Texts{"open"});
    EXPECT_EQ(open.values, Record::array({"X", "31.12  18:00", "açıqdır", "Leyla", "2", "0.00 ₼",
                                          "0.00 ₼", "0.00 ₼", ""}));
}

TEST(RsCashRows, TotalsCountOnlyTheClosedShifts) {
    // The closed shifts give 40 + 20 = 60 in sales and 30 + 20 = 50 in cash. The second sends its
    // total as text and its difference as an empty string: the text must count as a number and the
    // empty string as zero.
    const Records entries = {
        shift_entry("o", "open", {{"total", 100}, {"cash", 100}, {"void_total", 5}}),
        shift_entry("a", "closed", {{"total", 40}, {"cash", 30}, {"card", 10}, {"service", 4},
                                    {"void_total", 0}, {"difference", -1.5}}),
        shift_entry("b", "closed", {{"total", "20"}, {"cash", 20}, {"difference", ""}}),
    };
    const std::vector<RsStat> t = rs_cash_totals(entries);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].value, "60.00 ₼");
    EXPECT_EQ(t[0].caption, "2 Z üzrə satış");
    EXPECT_EQ(t[1].value, "50.00 ₼");
    EXPECT_EQ(t[4].value, "0.00 ₼");  // the open shift's voids are not the period's
    EXPECT_EQ(t[4].color, "");
    EXPECT_EQ(t[5].value, "-1.50 ₼");
    EXPECT_EQ(t[5].color, BRICK);
    // With no shifts at all the cards are still produced, so the caller needs no special case for
    // an empty period.
    const std::vector<RsStat> none = rs_cash_totals({});
    EXPECT_EQ(none[0].caption, "0 Z üzrə satış");
    EXPECT_EQ(none[5].value, "+0.00 ₼");
}

TEST(RsCashRows, DetailLinesListsAndReprintJob) {
    const Record sm{{"z_no", 7}, {"rs_discount", 2.5}, {"difference", 0}, {"orders", 3},
                    {"waiters", Record::array({{{"name", "Nigar"}, {"orders", 12}, {"total", 80}}})},
                    {"voids", Record::array({{{"name", "Kabab"}, {"qty", 1.5}, {"sum", 18}},
                                             {{"name", "Çay"}, {"qty", 2}, {"sum", 4}}})}};
    // The second argument says that the shift is closed. The 16 entries include separators, so the
    // positions checked below shift whenever a line or a separator is added.
    const std::vector<RsCashLine> lines = rs_cash_lines(sm, true);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1].label, "Endirim");
    // The discount is stored as a positive 2.5 and gets its minus only for display.
    EXPECT_EQ(lines[1].value, "-2.50 ₼");
    EXPECT_TRUE(lines[3].strong);  // Cəmi
    EXPECT_TRUE(lines[4].separator);
    EXPECT_EQ(lines[11].label, "Fərq");
    EXPECT_EQ(lines[11].color, SAGE);  // zero is not short
    EXPECT_EQ(lines[13].value, "3");
    // The number in brackets is the waiter's count of orders, and the amount is the total.
    EXPECT_EQ(rs_waiter_lines(sm), (std::vector<RsAmountLine>{{"Nigar (12)", 80}}));
    EXPECT_EQ(rs_void_lines(sm),
              (std::vector<RsAmountLine>{{"Kabab \u00d7 1.5", 18}, {"Çay \u00d7 2", 4}}));
    // The job's name comes from the Z number, with "x" in its place when the summary has none.
    EXPECT_EQ(rs_cash_job(sm), "z_7");
    EXPECT_EQ(rs_cash_job(Record::object()), "z_x");
    const Record entry = shift_entry("z", "closed", sm);
    EXPECT_EQ(rs_cash_title(entry), "Z №7");
    EXPECT_EQ(rs_cash_times(entry), "31.12  18:00 \u2013 01.01  01:30  \u00b7  Leyla");
    // The same summary under an open shift: the status decides the title, and the Z number is
    // ignored.
    EXPECT_EQ(rs_cash_title(shift_entry("o", "open", sm)), "Açıq növbə (X)");
}

TEST(RsCashRows, CountedCashAndDifferenceOnlyOnceTheShiftIsClosed) {
    // Separators are dropped so that the sizes compared below count labelled lines alone.
    auto labels = [](const std::vector<RsCashLine>& lines) {
        std::vector<std::string> out;
        for (const RsCashLine& l : lines)
            if (!l.separator) out.push_back(l.label);
        return out;
    };
    // The summary already holds a counted sum and a difference, so their absence from the open
    // shift's list must come from the flag and not from missing data.
    const Record sm{{"counted_cash", 50}, {"difference", -0.01}, {"expected_cash", 50.01}};
    const std::vector<std::string> open = labels(rs_cash_lines(sm, false));
    EXPECT_EQ(std::count(open.begin(), open.end(), "Sayılıb"), 0);
    EXPECT_EQ(std::count(open.begin(), open.end(), "Fərq"), 0);
    EXPECT_EQ(open.back(), "Ləğv");
    const std::vector<std::string> closed = labels(rs_cash_lines(sm, true));
    EXPECT_EQ(closed.size(), open.size() + 2);
    // Here only a shortage stands out. A surplus of 2.0 has the same colour as an exact count,
    // unlike in the table, where a surplus is amber, and a shortage of 0.004 is again too small to
    // matter.
    const struct { double diff; const char* color; } cases[] = {
        {-0.01, BRICK}, {-0.004, SAGE}, {0.0, SAGE}, {2.0, SAGE}};
    for (const auto& c : cases) {
        for (const RsCashLine& l : rs_cash_lines(Record{{"difference", c.diff}}, true))
            if (l.label == "Fərq") EXPECT_EQ(l.color, c.color) << c.diff;
    }
}

TEST(RsCashRows, WorkbookRowsCarryTheYearAndLeaveTheOpenShiftsCountEmpty) {
    const Records entries = {
        shift_entry("o", "open", {{"z_no", 5}, {"expected_cash", 70}, {"counted_cash", 1}}),
        shift_entry("c", "closed", {{"z_no", 4}, {"orders", 3}, {"rs_discount", 2.5},
                                    {"expected_cash", 90}, {"counted_cash", 89.5},
                                    {"difference", -0.5}}),
    };
    const RsSheet s = rs_cash_sheet(entries);
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.headers.size(), 16u);
    // Column numbers count from 0, so these are the last ten of the sixteen. Adding or moving a
    // column means changing this set as well.
    EXPECT_EQ(s.money, (std::set<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(s.rows[0][0], "X");
    EXPECT_EQ(s.rows[0][1], "31.12.2025 18:00");
    EXPECT_EQ(s.rows[0][2], "açıqdır");
    // The expected cash is known while the shift runs, so it is filled in. The counted sum beside
    // it stays null although the summary holds a 1.
    EXPECT_EQ(s.rows[0][13], 70.0);
    EXPECT_TRUE(s.rows[0][14].is_null());
    EXPECT_TRUE(s.rows[0][15].is_null());
    // The Z number goes into the cell as a number, and only the open shift has text in that
    // column.
    EXPECT_EQ(s.rows[1][0], 4);
    EXPECT_EQ(s.rows[1][2], "01.01.2026 01:30");
    EXPECT_EQ(s.rows[1][7], 2.5);  // as stored, not negated
    EXPECT_EQ(s.rows[1][15], -0.5);
}

// ---- sales report ----

TEST(RsSalesRows, FoodCostColoursRoundingAndBars) {
    // With a target of 30, a food cost up to and including 30 is good, up to and including 40 is a
    // warning, and anything above that is bad.
    const std::pair<double, std::string> colours[] = {
        {40.0, OCHRE}, {40.1, BRICK}, {30.0, SAGE}, {30.1, OCHRE}};
    for (const auto& [fc, want] : colours) EXPECT_EQ(rs_fc_color(fc, 30), want) << fc;
    EXPECT_EQ(rs_fc_color(nullptr, 30), "");
    const std::vector<RsStat> cards = rs_sales_cards({{"fc", 32.5}, {"profit", 0}}, 30);
    // Halves are rounded to the even number: 32.5 gives 32 here, and 33.5 gives 34 below. The
    // target in the caption is not rounded and keeps its decimal.
    EXPECT_EQ(cards[4].value, "32%");
    EXPECT_EQ(cards[4].caption, "food cost (hədəf 30%)");
    EXPECT_EQ(cards[3].color, "");  // a profit of 0 is not green
    EXPECT_EQ(rs_sales_cards({{"fc", 33.5}}, 32.5)[4].value, "34%");
    EXPECT_EQ(rs_sales_cards({{"fc", 33.5}}, 32.5)[4].caption, "food cost (hədəf 32.5%)");
    EXPECT_EQ(rs_sales_cards({{"fc", nullptr}}, 30)[4].value, "\u2014");
    // The largest value fills 18 blocks and the others take their share, halves going to the even
    // number: 1 of 4 is 4.5, so 4, and 3 of 4 is 13.5, so 14. A small positive value still gets
    // one block. A maximum of 0 gives an empty bar instead of a division by zero.
    const std::pair<std::pair<double, double>, int> bars[] = {
        {{4, 4}, 18}, {{1, 4}, 4}, {{3, 4}, 14}, {{1, 100}, 1}, {{0, 4}, 0}, {{3, 0}, 0}};
    for (const auto& [vt, blocks] : bars) {
        // The block character takes several bytes in UTF-8, so the string is built by appending it
        // and not by repeating a single char.
        std::string want;
        for (int i = 0; i < blocks; ++i) want += "\u2588";
        EXPECT_EQ(rs_bar(vt.first, vt.second), want) << vt.first << "/" << vt.second;
    }
}

TEST(RsSalesRows, TabsAndSheets) {
    // The report has no lists for categories, waiters or halls, so the tabs and sheets for them
    // are also tested on absent data.
    const Record report{
        {"net", 200}, {"total", 220}, {"fc", nullptr},
        {"dishes", Record::array({{{"name", "Plov"}, {"category", "Əsas"}, {"qty", 2.0004},
                                    {"net", 150}, {"cost", 0}, {"profit", 150}, {"fc", 41}},
                                   {{"name", "Çay"}, {"category", "İçki"}, {"qty", 5}, {"net", 50},
                                    {"cost", 16}, {"profit", 34}, {"fc", 32}}})},
        {"hours", Record::array({{{"name", "19:00"}, {"orders", 2}, {"guests", 3}, {"total", 4}},
                                 {{"name", "20:00"}, {"orders", 1.0}, {"total", 1}}})}};
    // The tab is picked by its visible name. The share in the last column is the dish's net of the
    // report's net, 150 of 200 or 75.0%, and a cost of 0 shows as a dash. Against the target of
    // 30, a food cost of 41 is red and 32 is amber.
    const RsSalesTab dishes = rs_sales_tab(report, "Yeməklər", 30);
    ASSERT_EQ(dishes.columns.size(), 8u);
    ASSERT_EQ(dishes.rows.size(), 2u);
    EXPECT_EQ(dishes.rows[0].values,
              Record::array({"Plov", "Əsas", "2", "150.00 ₼", "\u2014", "150.00 ₼", "41%", "75.0%"}));
    EXPECT_EQ(dishes.rows[0].tags, Texts{"red"});
    EXPECT_EQ(dishes.rows[1].tags, Texts{"amber"});
    // The headings come from the tab's name and not from the data, so a tab without rows still has
    // its columns.
    EXPECT_EQ(rs_sales_tab(report, "Kateqoriyalar", 30).columns[0].heading, "Kateqoriya");
    const RsSalesTab hours = rs_sales_tab(report, "Saatlar", 30);
    EXPECT_EQ(hours.columns[0].heading, "Saat");
    EXPECT_EQ(rs_sales_tab(report, "Zallar", 30).columns[0].heading, "Zal");
    EXPECT_EQ(rs_sales_tab(report, "Ofisiantlar", 30).columns[0].heading, "Ofisiant");
    EXPECT_EQ(hours.rows[1].values[4], "\u2588\u2588\u2588\u2588");  // 1 of 4 over 18 blocks
    EXPECT_EQ(hours.rows[1].values[1], "1") << "a count sent as 1.0 is a bare number";
    EXPECT_EQ(hours.rows[1].values[2], "0") << "no guests recorded";
    // The workbook gets every tab at once, a summary sheet first, and takes no food cost target.
    const std::vector<RsSheet> sheets = rs_sales_sheets(report);
    ASSERT_EQ(sheets.size(), 6u);
    EXPECT_EQ(sheets[0].rows.size(), 13u);
    EXPECT_TRUE(sheets[0].rows[6][1].is_null());  // no food cost: an empty cell
    EXPECT_EQ(sheets[1].rows[0][2], 2.0);         // quantities to 3 decimals
    EXPECT_EQ(sheets[1].money, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(sheets[4].rows.size(), 2u);
    EXPECT_TRUE(sheets[5].rows.empty());  // halls: a header and no rows
}

// ---- stock report and history ----

Record stock_row(const std::string& id, const std::string& kind, const Record& more = Record::object()) {
    // A product at rest: no movements, nothing in stock and a cost of 2, so a card's amount is
    // twice the quantity moved.
    Record r{{"id", id}, {"name", "Un " + id}, {"category", "Souslar"}, {"unit", "kq"}, {"kind", kind},
             {"cost", 2}, {"open", 0}, {"in", 0}, {"sale", 0}, {"writeoff", 0}, {"return", 0},
             {"inventory", 0}, {"close", 0}, {"value", 0}, {"moved", false}};
    // Fields given in `more` replace the defaults of the same name, so a test states only what
    // matters to it.
    for (const auto& [k, v] : more.items()) r[k] = v;
    return r;
}

TEST(RsStockRows, CellsOfTheTable) {
    // Movements carry a sign and show zero as a dash, while the opening and closing stock are
    // plain figures. The closing -1.0004 is shortened to "-1", and stock below zero turns the row
    // red.
    const app::TableRow row = rs_stock_row(stock_row(
        "p", "raw", {{"open", 12.5}, {"in", 2}, {"sale", -0.25}, {"close", -1.0004}, {"value", 0}}));
    EXPECT_EQ(row.values, Record::array({"Un p", "kq", "12.5", "+2", "-0.25", "\u2014", "\u2014",
                                         "\u2014", "-1", "0.00 ₼"}));
    EXPECT_EQ(row.tags, Texts{"red"});
    // The second argument asks for the signed form used for movements. Without it zero is a
    // figure; with it, even a trace such as 1e-10 counts as no movement.
    EXPECT_EQ(rs_stock_num(0, false), "0");
    EXPECT_EQ(rs_stock_num(1e-10, true), "\u2014");
}

TEST(RsStockRows, FiltersAndCardsFollowTheVisibleRows) {
    const Records rows = {
        stock_row("a", "raw", {{"in", 5}, {"writeoff", -1}, {"moved", true}, {"value", 10}}),
        stock_row("b", "goods", {{"sale", -2}, {"moved", true}, {"category", "İçkilər"}}),
        stock_row("c", "semi"),
        stock_row("d", "dish", {{"moved", true}}),  // a dish never shows
    };
    struct Case {
        const char* kind;
        bool moved;
        const char* search;
        Texts ids;
    };
    // "Hamısı" means all stocked kinds, so the dish is missing even there. The moved flag drops
    // "c", which had no movement. A search is trimmed, ignores case and looks in both name and
    // category.
    const Case cases[] = {
        {"Hamısı", true, "", {"a", "b"}},
        {"Hamısı", false, "", {"a", "b", "c"}},
        {"Xammal", false, "", {"a"}},
        {"Yarımfabrikat", false, "", {"c"}},
        {"Hamısı", false, " sous ", {"a", "c"}},  // a part of the category
        {"Hamısı", false, "UN B", {"b"}},
        {"Hamısı", false, "yoxdur", {}},
    };
    for (const Case& c : cases) {
        Texts got;
        for (const Record& r : rs_stock_visible_rows(rows, c.kind, c.moved, c.search)) got.push_back(field(r, "id"));
        EXPECT_EQ(got, c.ids) << c.kind << " " << c.moved << " '" << c.search << "'";
    }
    // Quantities are valued at the cost of 2 and shown without their sign: 2 sold give 4.00 and 1
    // written off gives 2.00.
    const std::vector<RsStat> all = rs_stock_cards(rs_stock_visible_rows(rows, "Hamısı", true, ""));
    EXPECT_EQ(all[0].value, "10.00 ₼");
    EXPECT_EQ(all[1].value, "4.00 ₼");
    EXPECT_EQ(all[2].value, "2.00 ₼");
    EXPECT_EQ(all[2].color, BRICK);
    EXPECT_EQ(all[4].value, "10.00 ₼");
    const std::vector<RsStat> goods = rs_stock_cards(rs_stock_visible_rows(rows, "Hazır mal", true, ""));
    EXPECT_EQ(goods[2].value, "0.00 ₼");  // never "-0.00 ₼"
    EXPECT_EQ(goods[2].color, "");
    // The sheet takes the rows already filtered, so it matches what the table shows. The kind is
    // written as its label and the write-off keeps its minus.
    const RsSheet sheet = rs_stock_sheet(rs_stock_visible_rows(rows, "Xammal", true, ""));
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0][2], "Xammal");
    EXPECT_EQ(sheet.rows[0][7], -1.0);
    EXPECT_EQ(sheet.money, (std::set<int>{11, 12}));
}

TEST(RsStockHistory, RunningBalanceAndTheRedWriteOffs) {
    const Record row = stock_row("p", "raw", {{"open", 10}, {"close", 11.5}});
    // From the opening 10 the balance runs 15, 12.5, 11.5, 12.5, 11.5 and so meets the row's
    // closing stock.
    const Records moves = {
        {{"at", "2025-03-01T09:00:00"}, {"kind", "Mal qəbulu"}, {"doc", "Bazar · 12"}, {"qty", 5}},
        {{"at", "2025-03-01T12:00:00"}, {"kind", "Satış"}, {"doc", "Plov"}, {"qty", -2.5}},
        {{"at", "2025-03-01T13:00:00"}, {"kind", "Silinmə aktı"}, {"doc", "S-1"}, {"qty", -1}},
        {{"at", "2025-03-01T14:00:00"}, {"kind", "Silinmə aktı (ləğv)"}, {"doc", "S-1"}, {"qty", 1}},
        {{"at", "2025-03-01T15:00:00"}, {"kind", "İnventarizasiya"}, {"doc", ""}, {"qty", -1}},
    };
    const RsHistory h = rs_history(row, moves);
    EXPECT_FALSE(h.cut);
    ASSERT_EQ(h.rows.size(), 5u);
    EXPECT_EQ(h.rows[0].values, Record::array({"01.03  09:00", "Mal qəbulu", "Bazar · 12", "+5", "15"}));
    EXPECT_EQ(h.rows[1].values[4], "12.5");
    Texts tags;
    for (const auto& r : h.rows) tags.push_back(r.tags.empty() ? "" : r.tags[0]);
    // Red marks the write-off act itself. Its cancellation stays plain, and so does the stock
    // count, though that also takes 1 away.
    EXPECT_EQ(tags, (Texts{"", "", "red", "", ""}));
    EXPECT_EQ(h.rows.back().values[4], "11.5");
    // The end passed in is exclusive, so the period up to 2 March is printed as ending on 1 March.
    EXPECT_EQ(rs_history_period_line(row, day(2025, 3, 1), day(2025, 3, 2)),
              "01.03.2025 \u2013 01.03.2025   \u00b7   əvvəl 10  \u2192  son 11.5 kq");
}

TEST(RsStockHistory, ACutListStillEndsOnTheClosingStock) {
    // The store gave only the latest 1000 movements of a period that held more: the balance
    // is counted back from `close`, not forward from `open`.
    Records moves;
    // Exactly 1000 movements make the list count as cut. Together they take 100 away, far from the
    // 480 between opening and closing stock, so the two ways of counting give different balances.
    for (int i = 0; i < 1000; ++i)
        moves.push_back({{"at", "2025-03-01T10:00:00"}, {"kind", "Satış"}, {"doc", ""}, {"qty", -0.1}});
    const RsHistory h = rs_history(stock_row("p", "raw", {{"open", 500}, {"close", 20}}), moves);
    EXPECT_TRUE(h.cut);
    // Going back from 20 over 1000 sales of 0.1 gives 120 before the first of them and 119.9 after
    // it. Counting forward from 500 would show 499.9.
    EXPECT_EQ(h.rows.front().values[4], "119.9");
    EXPECT_EQ(h.rows.back().values[4], "20");
}

}  // namespace
