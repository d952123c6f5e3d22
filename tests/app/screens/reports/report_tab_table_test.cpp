// The report tabs' worked-out tables without a window: percent, markup, share and stock
// cells, the goods rows' marks, the totals rows over every row, the returned-only goods, the
// notes, the days tab's gift-card columns and chart labels, the goods filter, the column
// alignment, the period rules with their two messages, and the summary cards' texts.
#include "app/screens/reports/report_tab_table.h"

#include <gtest/gtest.h>

#include "app/screens/reports/report_cards.h"
#include "app/screens/reports/report_period.h"

namespace varokan::app {
namespace {

// Feeds hand-made records to the functions that work out report tables, cards and periods, and
// compares the finished texts. goods(), days() and summary() build the smallest usable inputs, and
// a test changes just the fields it is about. Tables are compared by cell position, so a new or
// moved column shifts the indexes used here. The filter and column tests take a finished table one
// step further, into list rows and column definitions. Today's date is passed in, which keeps the
// period tests independent of the clock.
Record goods(const std::string& pid, double revenue, double profit, Record stock = 5,
             double qty = 1, const std::string& category = "Baqqal") {
    // Cost follows from the other two figures: revenue 100 and profit 20 give 80, and equal
    // revenue and profit give a product without cost.
    return Record{{"pid", pid},       {"name", "Mal " + pid}, {"category", category},
                  {"qty", qty},       {"stock", stock},       {"unit", "ədəd"},
                  {"revenue", revenue}, {"cost", revenue - profit}, {"profit", profit}};
}

TEST(ReportCells, PercentMarkupAndStockFollowTheirRules) {
    struct Case {
        double a, b;
        // A zero divisor gives a dash, while zero over something is a true 0.0%.
        const char* text;
    } cases[] = {{1, 4, "25.0%"}, {1, 3, "33.3%"}, {-1, 8, "-12.5%"}, {5, 0, "—"}, {0, 7, "0.0%"}};
    for (const Case& c : cases) EXPECT_EQ(pct(c.a, c.b), c.text) << c.a << "/" << c.b;
    EXPECT_EQ(mkp(100, 20), "25.0%");   // profit over the cost of 80, not over turnover
    EXPECT_EQ(mkp(10, 10), "—");        // no cost
    // The cost is 8 + 2 = 10, so a loss of 2 is -20% of it.
    EXPECT_EQ(mkp(8, -2), "-20.0%");
    EXPECT_EQ(mkp(0, 0), "—");
    EXPECT_EQ(qal(goods("a", 1, 0, -2.5)), "-2.5");
    EXPECT_EQ(qal(goods("a", 1, 0, 0)), "0");
    EXPECT_EQ(qal(goods("a", 1, 0, Record())), "—");
    // A row with no stock field at all reads like one whose stock is null.
    EXPECT_EQ(qal(Record{{"name", "Paket"}}), "—");
}

TEST(ReportCells, NegativeStockWinsOverNoCostAndTheToleranceIsFourTenthsOfACent) {
    struct Case {
        Record row;
        // Expected mark, empty for none. Null stock rules out "neg" but leaves the cost check in
        // force, as the last two rows show.
        const char* mark;
    } cases[] = {
        {goods("a", 5, 4.997), "nocost"},      // cost 0.003
        {goods("a", 5, 4.99), ""},             // cost 0.01
        {goods("a", 10, 10, -1), "neg"},       // no cost and negative stock: "neg" only
        {goods("a", 0, 0), ""},                // only returned: no turnover, no mark
        {goods("a", 10, 10, Record()), "nocost"},
        {goods("a", 10, 2, Record()), ""},     // a line without a product is never "neg"
    };
    for (const Case& c : cases) EXPECT_EQ(goods_mark(c.row), c.mark) << c.row.dump();
}

TEST(GoodsTab, TotalsCoverEveryRowWhileOnlyTheFirstThousandShow) {
    Records rows;
    // Each product brings 2.00 turnover and 1.00 profit, so 1200 of them give 2,400.00 and
    // 1,200.00, where the first thousand alone would give 2,000.00. Product 1100 is below zero but
    // past the cap.
    for (int i = 0; i < 1200; ++i) rows.push_back(goods("p" + std::to_string(i), 2, 1, i == 1100 ? -1 : 3));
    rows[3]["stock"] = -4;
    const ReportTabTable t = goods_table(rows, Record::object(), Record::object(), {});
    ASSERT_EQ(t.rows.size(), 1000u);
    EXPECT_EQ(t.pids.size(), 1000u);
    EXPECT_TRUE(t.row_cap_note);
    EXPECT_EQ(goods_cap_note(), "İlk 1000 məhsul göstərilir — tam siyahı Excel faylındadır.");
    ASSERT_TRUE(t.total);
    // The stock cell stays empty in the totals row. Markup comes from the summed figures: 1,200
    // profit over 1,200 cost is 100.0%.
    EXPECT_EQ(*t.total, (Texts{"", "CƏMİ", "", "0", "1200", "0", "2,400.00 ₼", "1,200.00 ₼",
                               "1,200.00 ₼", "", "100.0%", "100%"}));
    // Row 1100 is beyond the cap: neither marked nor counted.
    EXPECT_EQ(t.marks, (std::map<std::size_t, std::string>{{3, "neg"}}));
    EXPECT_EQ(t.rows[0][0], "1");
    // The share is taken of the whole turnover of 2400, hidden rows included.
    EXPECT_EQ(t.rows[0][11], pct(2, 2400));
    // Exactly 1000 rows still fit, so the note starts at 1001. Null in place of the received and
    // returned maps counts as no entries.
    EXPECT_FALSE(goods_table(Records(1000, goods("x", 1, 0)), nullptr, nullptr, {}).row_cap_note);
}

TEST(GoodsTab, ReceivedAndReturnedColumnsAndGoodsOnlyReturned) {
    const Records rows{goods("p1", 100, 20)};
    // p9 was received but neither sold nor returned, so it gets no row.
    const Record recv{{"p1", 12}, {"p9", 4}};
    // A returned quantity of 0 shows as a dash. p2 and ghost were not sold in the period and get
    // rows of their own after p1.
    const Record retq{{"p1", 0}, {"p2", 2}, {"ghost", 1}};
    // Stands in for the product catalogue. For ghost it answers null, and the row then falls back
    // to the id as its name and a dash for stock.
    const auto product_of = [](const std::string& pid) -> Record {
        if (pid == "p2") return Record{{"id", "p2"}, {"name", "Süd"}, {"category", ""}, {"stock", -3}, {"unit", "l"}};
        return Record();
    };
    const ReportTabTable t = goods_table(rows, recv, retq, product_of);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (Texts{"1", "Mal p1", "Baqqal", "12", "1", "—", "100.00 ₼", "80.00 ₼",
                                "20.00 ₼", "5", "25.0%", "100.0%"}));
    // Returned without a sale: after the sold goods, zero figures, its catalogue name.
    EXPECT_EQ(t.rows[1], (Texts{"2", "Süd", "—", "—", "0", "2", "0.00 ₼", "0.00 ₼", "0.00 ₼",
                                "-3", "—", "0.0%"}));
    EXPECT_EQ(t.rows[2][1], "ghost");
    EXPECT_EQ(t.rows[2][9], "—");
    EXPECT_EQ(t.marks.at(1), "neg");
    EXPECT_EQ(t.pids, (Texts{"p1", "p2", "ghost"}));
    // Totals of the received and returned columns over the shown products' keys only.
    EXPECT_EQ((*t.total)[3], "12");
    // 0 for p1, 2 for p2 and 1 for ghost. The 4 received of p9 are likewise missing from the 12
    // above, since p9 has no row.
    EXPECT_EQ((*t.total)[5], "3");
}

TEST(GoodsTab, NoTurnoverMeansDashSharesButAFullTotal) {
    // With nothing to divide by, shares and markup are dashes, but the share cell of the totals
    // row is a fixed 100%.
    const ReportTabTable t = goods_table({goods("a", 0, 0), goods("b", 0, 0)}, nullptr, nullptr, {});
    EXPECT_EQ(t.rows[0][11], "—");
    EXPECT_EQ(t.rows[0][10], "—");
    EXPECT_EQ((*t.total)[11], "100%");
    EXPECT_EQ((*t.total)[10], "—");
    // An empty period still has its totals row, unlike the sellers and cashiers tables, which have
    // none.
    const ReportTabTable empty = goods_table({}, nullptr, nullptr, {});
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(empty.total);
}

TEST(OtherTabs, CategoriesSuppliersSellersAndCashiers) {
    // İçki costs 30 - 6 = 24, so its markup is 6 / 24 = 25% and its share 30 / 40 = 75%. The total
    // markup is 16 / 24 = 66.7%, worked out from the sums and not averaged over the rows.
    const ReportTabTable c = categories_table(
        {Record{{"category", "İçki"}, {"qty", 2.5}, {"revenue", 30}, {"profit", 6}},
         Record{{"category", "Digər"}, {"qty", 1}, {"revenue", 10}, {"profit", 10}}});
    EXPECT_EQ(c.rows[0], (Texts{"İçki", "2.5", "30.00 ₼", "24.00 ₼", "6.00 ₼", "25.0%", "75.0%"}));
    EXPECT_EQ(*c.total, (Texts{"CƏMİ", "3.5", "40.00 ₼", "24.00 ₼", "16.00 ₼", "66.7%", "100%"}));

    // The note about missing suppliers appears when this row stands alone. One named supplier
    // beside it, or an empty table, leaves the note out.
    const Record unknown{{"supplier", "Firma göstərilməyib"}, {"items", 3}, {"qty", 4}, {"revenue", 8}, {"profit", 2}};
    const ReportTabTable only_unknown = suppliers_table({unknown});
    EXPECT_EQ(only_unknown.note, SUPPLIER_NOTE);
    EXPECT_EQ(only_unknown.suppliers, (Texts{"Firma göstərilməyib"}));
    const ReportTabTable s = suppliers_table(
        {Record{{"supplier", "Azərsun"}, {"items", 2}, {"qty", 1}, {"revenue", 12}, {"profit", 3}}, unknown});
    EXPECT_EQ(s.note, "");
    // Costs of 9 and 6 make 15, and the profit of 5 over that is 33.3%.
    EXPECT_EQ(*s.total, (Texts{"CƏMİ", "5", "5", "20.00 ₼", "15.00 ₼", "5.00 ₼", "33.3%", "100%"}));
    EXPECT_EQ(suppliers_table({}).note, "");

    // The row for sales without a seller, told apart by its "none" flag.
    const Record none{{"seller", "Satıcı seçilməyib"}, {"none", true}, {"sales_count", 2},
                      {"revenue", 5}, {"discount", 0}, {"profit", 1}, {"bonus", 0},
                      {"refund_count", 0}, {"refund_total", 0}};
    const Record named{{"seller", "Nigar"}, {"none", false}, {"sales_count", 3}, {"revenue", 9},
                       {"discount", 1}, {"profit", 2}, {"bonus", 0.45}, {"refund_count", 2},
                       {"refund_total", 12.5}};
    // The seller note needs the second argument to be true and no named seller among the rows. An
    // empty list meets that too, unlike the suppliers' note.
    EXPECT_EQ(sellers_table({none}, true).note, SELLER_NOTE);
    EXPECT_EQ(sellers_table({}, true).note, SELLER_NOTE);
    EXPECT_EQ(sellers_table({none}, false).note, "");
    EXPECT_EQ(sellers_table({none, named}, true).note, "");
    const ReportTabTable sel = sellers_table({named, none}, false);
    EXPECT_FALSE(sel.total);
    EXPECT_EQ(sel.rows[0], (Texts{"Nigar", "3", "9.00 ₼", "1.00 ₼", "2.00 ₼", "0.45 ₼", "12.50 ₼ (2)"}));
    // Without a seller, bonus and refunds are dashes even though the record holds zeros.
    EXPECT_EQ(sel.rows[1][5], "—");
    EXPECT_EQ(sel.rows[1][6], "—");

    // A cashier with no refunds gets a written zero and count, not the dash of the seller-less
    // row.
    const ReportTabTable k = cashiers_table({Record{{"cashier", "—"}, {"sales_count", 1}, {"revenue", 3},
                                                    {"discount", 0}, {"refund_count", 0}, {"refund_total", 0}}});
    EXPECT_EQ(k.rows[0], (Texts{"—", "1", "3.00 ₼", "0.00 ₼", "0.00 ₼ (0)"}));
    EXPECT_FALSE(k.total);
}

// Gives n days in ascending order, 28 to a month so that each date exists: day index 28 is
// 2026-02-01. Revenue is 10 + i and profit 5 + i, so the cost stays 5. The default gift_on_day of
// -1 matches no day.
Records days(int n, double gift_on_day = -1) {
    Records out;
    for (int i = 0; i < n; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + i / 28, 1 + i % 28);
        Record d{{"date", date}, {"sales_count", 1}, {"revenue", 10.0 + i}, {"discount", 0.5},
                 {"cost", 5}, {"profit", 5.0 + i}};
        // The other days lack the key altogether, so the table has to read a missing gift figure
        // as zero.
        if (i == gift_on_day) d["gift_sold"] = 20;
        out.push_back(d);
    }
    return out;
}

TEST(DaysTab, OldestFirstWithTotalsAndGiftColumnsOnlyWhenUsed) {
    // Revenue 10 + 11 + 12 = 33 and profit 5 + 6 + 7 = 18, which leaves a cost of 15 and a markup
    // of 120%.
    const ReportTabTable t = days_table(days(3));
    EXPECT_EQ(t.headers.size(), 6u);
    EXPECT_EQ(t.rows[0], (Texts{"01.01.2026", "1", "10.00 ₼", "0.50 ₼", "5.00 ₼", "100.0%"}));
    EXPECT_EQ(t.rows[2][0], "03.01.2026");
    EXPECT_EQ(*t.total, (Texts{"CƏMİ", "3", "33.00 ₼", "1.50 ₼", "18.00 ₼", mkp(33, 18)}));
    // One gift card sale on one day brings in both gift columns for the whole table, with 0.00 on
    // the other days.
    const ReportTabTable g = days_table(days(3, 1));
    EXPECT_EQ(g.headers.back(), "Kartla ödənilib");
    EXPECT_EQ(g.headers[6], "Hədiyyə kartı satışı");
    EXPECT_EQ(g.rows[0][6], "0.00 ₼");
    EXPECT_EQ(g.rows[1][6], "20.00 ₼");
    EXPECT_EQ((*g.total)[6], "20.00 ₼");
    EXPECT_EQ((*g.total)[7], "0.00 ₼");
    Records no_cost = days(1);
    // Profit now equals revenue while the cost field still says 5. The dash shows that markup is
    // worked out from revenue and profit, not from that field.
    no_cost[0]["profit"] = 10.0;
    EXPECT_EQ(days_table(no_cost).rows[0][5], "—");
}

TEST(DaysTab, ChartForTwoToSixtyTwoDaysLabelledEveryStepthDay) {
    struct Case {
        int n;
        // The steps fit n / 12 in whole numbers, but at least 1: 23 days give 1, 24 give 2, 40
        // give 3 and 62 give 5.
        int step;  // 0: no chart
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {23, 1}, {24, 2}, {31, 2}, {40, 3}, {62, 5}, {63, 0}};
    for (const Case& c : cases) {
        const ReportTabTable t = days_table(days(c.n));
        if (!c.step) {
            EXPECT_FALSE(t.chart) << c.n;
            continue;
        }
        ASSERT_TRUE(t.chart) << c.n;
        ASSERT_EQ(t.chart->values.size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(t.chart->values[0], 10.0);
        // Labels keep one entry per day, blank between the steps, so they stay aligned with the
        // values.
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(t.chart->labels[i].empty(), i % c.step != 0) << c.n << " day " << i;
    }
    EXPECT_EQ(days_table(days(40)).chart->labels[3], "04.01");
}

TEST(GoodsFilter, SearchAndStockChoiceKeepTheTotalsRow) {
    // The three products cover the marks: a is below zero, b has none, and c has no cost.
    ReportTabTable t = goods_table({goods("a", 10, 2, -1, 1, "Şirniyyat"), goods("b", 5, 1, 2, 1, "İçki"),
                                    goods("c", 5, 5, 2, 1, "İçki")},
                                   nullptr, nullptr, {});
    // Names are written into the finished cells because goods() can only make names such as "Mal
    // a".
    t.rows[0][1] = "Şokolad Alpen";
    t.rows[1][1] = "Fanta";
    t.rows[2][1] = "Su";
    // The totals row comes first under the id "total", and the products follow with their row
    // index as id.
    const auto items = report_items(t);
    ASSERT_EQ(items.front().iid, "total");
    EXPECT_EQ(items.front().tags, (Texts{"total"}));
    EXPECT_EQ(items[1].tags, (Texts{"neg"}));
    EXPECT_EQ(items[3].tags, (Texts{"nocost"}));
    const GoodsFilter filter(items);
    const auto ids = [&](const std::string& q, const std::string& mode) {
        Texts out;
        for (const TableRow& r : filter.kept(q, mode)) out.push_back(r.iid);
        return out;
    };
    // Text and stock choice must both match, the totals row stays even when nothing else does, and
    // the search ignores case and outer blanks.
    struct Case {
        const char* q;
        const char* mode;
        Texts kept;
    } cases[] = {
        {"", GOODS_ALL, {"total", "0", "1", "2"}},
        {"  FANTA ", GOODS_ALL, {"total", "1"}},
        {"içki", GOODS_ALL, {"total", "1", "2"}},          // the category
        {"шоколад", GOODS_ALL, {"total", "0"}},            // Cyrillic through the search key
        {"sokolad", GOODS_ALL, {"total", "0"}},
        {"zzz", GOODS_ALL, {"total"}},
        {"", GOODS_NEGATIVE, {"total", "0"}},
        {"", GOODS_NOT_NEGATIVE, {"total", "1", "2"}},     // "nocost" counts as not negative
        {"fanta", GOODS_NEGATIVE, {"total"}},
        {"10.00", GOODS_ALL, {"total"}},                   // other columns are not searched
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.q, c.mode), c.kept) << c.q << " / " << c.mode;
}

TEST(ReportColumns, KeysWidthsAnchorsAndStretchByTitle) {
    // Columns follow from the headers, so a table without rows is enough.
    const ColumnDefs goods_cols = report_columns(goods_table({}, nullptr, nullptr, {}));
    EXPECT_EQ(goods_cols[0].id, "n");
    EXPECT_EQ(goods_cols[1].id, "c1");
    EXPECT_EQ(goods_cols[0].width, 70);
    EXPECT_EQ(goods_cols[1].width, 350);
    EXPECT_TRUE(goods_cols[1].stretch);
    EXPECT_EQ(goods_cols[6].anchor, "e");       // Dövriyyə
    EXPECT_EQ(goods_cols[9].anchor, "center");  // Qalıq
    const ColumnDefs day_cols = report_columns(days_table(days(2)));
    EXPECT_EQ(day_cols[0].anchor, "w");
    EXPECT_FALSE(day_cols[0].stretch);
}

Day d(int y, unsigned m, unsigned dd) { return std::chrono::year{y} / m / dd; }

TEST(ReportPeriod, NamedPeriodsOnTheirDays) {
    const Day tue = d(2026, 9, 15);
    struct Case {
        const char* name;
        Day today, first, last;
    } cases[] = {
        {"Bu gün", tue, tue, tue},
        {"Dünən", tue, d(2026, 9, 14), d(2026, 9, 14)},
        {"Bu həftə", tue, d(2026, 9, 14), tue},
        {"Keçən həftə", tue, d(2026, 9, 7), d(2026, 9, 13)},
        {"Bu ay", tue, d(2026, 9, 1), tue},
        {"Keçən ay", d(2026, 1, 10), d(2025, 12, 1), d(2025, 12, 31)},
        {"Son 7 gün", tue, d(2026, 9, 9), tue},
        {"Son 30 gün", tue, d(2026, 8, 17), tue},
        {"Bu il", d(2026, 1, 1), d(2026, 1, 1), d(2026, 1, 1)},
        {"Bu həftə", d(2026, 9, 14), d(2026, 9, 14), d(2026, 9, 14)},  // a Monday
    };
    for (const Case& c : cases) {
        const auto days = report_preset_days(c.name, c.today);
        ASSERT_TRUE(days) << c.name;
        EXPECT_EQ(days->first, c.first) << c.name;
        EXPECT_EQ(days->second, c.last) << c.name;
    }
    // The custom choice has no days of its own. They come from the two typed fields.
    EXPECT_FALSE(report_preset_days("Xüsusi", tue));
    // The end is the midnight after the last day, so the range stops at the 16th while the label
    // names the 15th.
    const auto range = std::get<ReportRange>(read_report_range("Bu ay", "", "", tue));
    EXPECT_EQ(range, (ReportRange{"2026-09-01T00:00:00", "2026-09-16T00:00:00",
                                  "Bu ay (01.09.2026 — 15.09.2026)"}));
}

TEST(ReportPeriod, TypedDaysAndTheirTwoMessages) {
    const Day today = d(2026, 9, 15);
    const auto read = [&](const char* a, const char* b) { return read_report_range("Xüsusi", a, b, today); };
    EXPECT_EQ(std::get<ReportRange>(read("01.09.2026", "01.09.2026")),
              (ReportRange{"2026-09-01T00:00:00", "2026-09-02T00:00:00", "01.09.2026 — 01.09.2026"}));
    // Outer blanks and single-digit days and months are accepted.
    EXPECT_EQ(std::get<ReportRange>(read(" 1.9.2026 ", "05.09.2026")).start, "2026-09-01T00:00:00");
    // An end after today is kept as typed, not cut back to today.
    EXPECT_EQ(std::get<ReportRange>(read("01.09.2026", "01.01.2030")).end, "2030-01-02T00:00:00");
    // 31.02.2026 has the right form but is no real day, and gets the same message as a wrong form.
    for (const char* bad : {"2026-09-01", "01/09/2026", "01.09.26", "31.02.2026", "", "x"})
        EXPECT_EQ(std::get<std::string>(read(bad, "05.09.2026")), REPORT_DATE_FORMAT_ERROR) << bad;
    EXPECT_EQ(std::get<std::string>(read("01.09.2026", "")), REPORT_DATE_FORMAT_ERROR);
    // Only a reversed pair gets the order message. The same day twice, as above, is a one-day
    // period.
    EXPECT_EQ(std::get<std::string>(read("05.09.2026", "04.09.2026")), REPORT_DATE_ORDER_ERROR);
}

// Holds the fields the cards are built from, all at zero. Entries in `more` replace them or add
// optional ones such as bonus_used.
Record summary(Record more = Record::object()) {
    Record sm{{"revenue", 0.0}, {"sales_count", 0}, {"profit", 0.0}, {"discount", 0.0},
              {"refund_count", 0}, {"refund_total", 0.0}, {"cash", 0.0}, {"card", 0.0}};
    for (const auto& [k, v] : more.items()) sm[k] = v;
    return sm;
}

// Puts two texts per card, value then sub-line, so five cards give ten. Titles and accents are
// left out of the comparison.
Texts card_texts(const std::vector<SummaryCard>& cards) {
    Texts out;
    for (const SummaryCard& c : cards) {
        out.push_back(c.value);
        out.push_back(c.sub);
    }
    return out;
}

TEST(SummaryCards, AnEmptyPeriodAndTheSubLines) {
    EXPECT_EQ(card_texts(summary_cards(summary(), {})),
              (Texts{"0.00 ₼", "satış (endirimsiz) 0.00 ₼", "0.00 ₼", "natsenka 0.0%", "0 çek",
                     "qaytarma: 0", "0", "0 növ", "0.00 ₼", "dövriyyədən çıxılıb"}));
    // A negative discount and an empty subtotal both show as 0.00. Markup arrives as a fraction,
    // so 0.253 prints as 25.3%, and the quantities 2 + 0.5 + 1 make 3.5 over three kinds.
    const auto cards = summary_cards(
        summary({{"refund_count", 2}, {"refund_total", 30.0}, {"discount", -4.0}, {"bonus_used", 12.5},
                 {"markup", 0.253}, {"subtotal", ""}}),
        {Record{{"qty", 2}}, Record{{"qty", 0.5}}, Record{{"qty", 1}}});
    EXPECT_EQ(card_texts(cards),
              (Texts{"0.00 ₼", "satış (endirimsiz) 0.00 ₼", "0.00 ₼", "natsenka 25.3%", "0 çek",
                     "qaytarma: 2 · 30.00 ₼", "3.5", "3 növ", "0.00 ₼", "bonusla ödəniş: 12.50 ₼"}));
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the sum has to be rounded
    // for display.
    EXPECT_EQ(summary_cards(summary(), {Record{{"qty", 0.1}}, Record{{"qty", 0.2}}})[3].value, "0.3");
    EXPECT_EQ(cards[1].accent, CardAccent::teal);
    EXPECT_EQ(cards[2].accent, CardAccent::none);
    // A missing required field throws instead of passing as zero, for the summary and for a goods
    // row alike.
    EXPECT_THROW(summary_cards(Record{{"revenue", 1}}, {}), std::runtime_error);
    EXPECT_THROW(summary_cards(summary(), {Record{{"name", "x"}}}), std::runtime_error);
}

TEST(SummaryCards, PaymentStripSharesAndOptionalPairs) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Without turnover no share is printed, and pairs whose fields are absent are left out.
    EXPECT_EQ(payment_pairs(summary()),
              (Pairs{{"💵 Nağd", "0.00 ₼"}, {"💳 Kart", "0.00 ₼"}, {"⭐ Yazılan bonus", "0.00 ₼"},
                     {"Maya dəyəri", "0.00 ₼"}}));
    // Shares are of the revenue: 750 / 1000 is 75% and credit 50 / 1000 is 5%. Cash and card
    // already make up the 1000, so the shares shown need not add up to 100%. The c2c amount
    // carries no share.
    EXPECT_EQ(payment_pairs(summary({{"revenue", 1000.0}, {"cash", 750.0}, {"card", 250.0},
                                     {"c2c", 100.0}, {"credit", 50.0}, {"bonus_earned", 3.0},
                                     {"cost", 600.0}})),
              (Pairs{{"💵 Nağd", "750.00 ₼ (75%)"}, {"💳 Kart", "250.00 ₼ (25%)"}, {"KA", "100.00 ₼"},
                     {"👥 Nisyə", "50.00 ₼ (5%)"}, {"⭐ Yazılan bonus", "3.00 ₼"},
                     {"Maya dəyəri", "600.00 ₼"}}));
}

}  // namespace
}  // namespace varokan::app
