// The narrative of an answered question, from its rows and column titles.
#include <gtest/gtest.h>

#include "analytics/narrate.h"

namespace varokan::analytics {
namespace {

// Checks the sentence narrate derives from a finished result: the tests build a table by hand,
// name an intent and compare the text in say. The intent picks the wording and the figures, while
// titles and cells supply the values. said passes its own copy to narrate and returns only the
// text. Where the rows give nothing to say, the expected text is empty.
SmartResult table(Texts cols, std::vector<SmartRow> rows) {
    SmartResult r;
    r.cols = std::move(cols);
    r.rows = std::move(rows);
    return r;
}

std::string said(SmartResult r, const std::string& intent) { return narrate(r, intent).say; }

SmartResult summary(double sales, double profit, double refunds, double other, double net) {
    return table({"Göstərici", "Dəyər"}, {{"Satış", sales},
                                          {"Çek sayı", 12},
                                          {"Xeyir (satış − maya)", profit},
                                          {"Qaytarma", refunds},
                                          {"Qaytarılan çek", 0},
                                          {"Sair xərclər", other},
                                          {"Xalis xeyir (xeyir − xərclər)", net}});
}

const Texts PRODUCT_COLS = {"Mal", "Firma", "Say", "Satış ₼", "Xeyir ₼", "Marja"};

TEST(NarrateTest, SummaryFigures) {
    EXPECT_EQ(said(summary(1520.5, 310, 0, 0, 310), "summary"), "Satış 1520.50 ₼, xeyir 310.00 ₼.");
    // Other expenses above zero add the net profit: 310 − 40 = 270. Without expenses it would only
    // repeat the profit.
    EXPECT_EQ(said(summary(1520.5, 310, 0, 40, 270), "summary"),
              "Satış 1520.50 ₼, xeyir 310.00 ₼. Xərclərdən sonra xalis xeyir 270.00 ₼.");
    EXPECT_EQ(said(summary(100, 20, 15.5, 0, 20), "summary"),
              "Satış 100.00 ₼, xeyir 20.00 ₼. Qaytarma 15.50 ₼.");
    // Amounts are the money formatter's, half up, as the table cell reads
    EXPECT_EQ(said(summary(2.675, 0.125, 0, 0, 0), "summary"), "Satış 2.68 ₼, xeyir 0.13 ₼.");
}

TEST(NarrateTest, RankingLeaderAndShares) {
    const std::vector<SmartRow> rows = {{"X", "F", 3, 120.0, 30.0, "25%"},
                                        {"Y", "F", 9, 80.0, 50.0, "10%"},
                                        {"Z", "F", 1, 40.0, 5.0, "5%"},
                                        {"W", "F", 1, 160.0, 5.0, "5%"}};
    // The leader is the first row, not the largest: W sold for 160. Sales sum to 120 + 80 + 40 +
    // 160 = 400, so X has 30% and the first three rows 240 / 400 = 60%.
    EXPECT_EQ(said(table(PRODUCT_COLS, rows), "top_products"),
              "Birinci yerdə «X» — satış ₼ 120.00 (30%). İlk 3 sətir cəmin 60%-ni təşkil edir.");
    // Same rows, but the profit column: 30 / 90 = 33%, and (30 + 50 + 5) / 90 = 94%.
    EXPECT_EQ(said(table(PRODUCT_COLS, rows), "profit"),
              "Birinci yerdə «X» — xeyir ₼ 30.00 (33%). İlk 3 sətir cəmin 94%-ni təşkil edir.");
    EXPECT_EQ(said(table(PRODUCT_COLS, {rows[0], rows[1]}), "top_products"),
              "Birinci yerdə «X» — satış ₼ 120.00 (60%).");
    // A zero total gives a share of 0% instead of a division by zero, and there is no second
    // sentence.
    EXPECT_EQ(said(table(PRODUCT_COLS, {{"X", "F", 0, 0.0, 0.0, ""}, {"Y", "F", 0, 0.0, 0.0, ""},
                                        {"Z", "F", 0, 0.0, 0.0, ""}}),
                   "top_products"),
              "Birinci yerdə «X» — satış ₼ 0.00 (0%).");
    const Texts customer_cols = {"Alıcı", "Çek sayı", "Alış-veriş ₼", "Son alış", "Borc ₼", "Bonus"};
    EXPECT_EQ(said(table(customer_cols, {{"Aynur", 4, 75.5, "2025-03-01", 0.0, 3}}),
                   "top_customers"),
              "Birinci yerdə «Aynur» — alış-veriş ₼ 75.50 (100%).");
    // no number after the first column: no narrative
    EXPECT_EQ(said(table({"Mal", "Firma"}, {{"X", "F"}}), "top_products"), "");
}

TEST(NarrateTest, SeriesHighestAndLowest) {
    const Texts cols = {"Gün", "Çek sayı", "Satış ₼"};
    EXPECT_EQ(said(table(cols, {{"2025-03-01", 2, 50.0}, {"2025-03-02", 5, 90.0},
                                {"2025-03-03", 1, 10.0}}),
                   "daily"),
              "Ən yüksək: 2025-03-02 (90.00 ₼), ən aşağı: 2025-03-03 (10.00 ₼).");
    // On a tie the first row is both the highest and the lowest.
    EXPECT_EQ(said(table(cols, {{"A", 1, 5.0}, {"B", 1, 5.0}}), "weekday"),
              "Ən yüksək: A (5.00 ₼), ən aşağı: A (5.00 ₼).");
    EXPECT_EQ(said(table(cols, {{"A", 1, 5.0}}), "daily"), "");
    // The hour is a number too, but it must serve as the label: 10 is larger than 9, yet 9 has the
    // higher sales.
    EXPECT_EQ(said(table(cols, {{9, 1, 5.0}, {10, 1, 2.5}}), "hourly"),
              "Ən yüksək: 9 (5.00 ₼), ən aşağı: 10 (2.50 ₼).");
}

TEST(NarrateTest, CountsOfTheStockLists) {
    // An empty low-stock list still gets its count, but not the hint about ordering; an empty dead
    // list gets no text.
    EXPECT_EQ(said(table({"Mal"}, {}), "low_stock"), "0 malın qalığı minimumdan azdır.");
    EXPECT_EQ(said(table({"Mal"}, {{"A"}, {"B"}}), "low_stock"),
              "2 malın qalığı minimumdan azdır. «Ağıllı sifariş» yazsanız, nə qədər almaq lazım "
              "olduğunu hesablayaram.");
    EXPECT_EQ(said(table({"Mal"}, {}), "dead"), "");
    EXPECT_EQ(said(table({"Mal"}, {{"A"}}), "dead"),
              "1 mal seçilmiş dövrdə satılmayıb — endirim və ya geri qaytarma barədə düşünün.");
    // The order text finds its cells by position, as the table has no titles: the days come from
    // the fifth cell, 2.5.
    const SmartRow x = {"X", 1.0, 2.0, 3.0, 2.5, 10.0};
    EXPECT_EQ(said(table({}, {x, x, x, x}), "order"),
              "4 mal üçün sifariş lazımdır; ən təcili «X» (2.5 günə çatır).");
}

TEST(NarrateTest, WhatGetsNoNarrative) {
    SmartResult failed = failed_result("x");
    EXPECT_EQ(narrate(failed, "summary").say, "");
    SmartResult own = summary(1, 1, 0, 0, 1);
    own.say = "öz sözü";
    EXPECT_EQ(narrate(own, "summary").say, "öz sözü");
    // a row too short for the column the text needs: no narrative, nothing raised
    EXPECT_EQ(said(table({}, {{"X", 1.0, 2.0, 3.0}}), "order"), "");
    EXPECT_EQ(said(table({"Göstərici", "Dəyər"}, {{"Satış", "çox"}}), "summary"), "");
    // The rows would suit the summary, so an empty text shows that the intent alone rules these
    // out.
    for (const char* intent : {"forecast", "compare", "problems", "price_up", "insights",
                               "firm_debts", "cust_debts", "margin", "expiry", ""})
        EXPECT_EQ(said(summary(1, 1, 0, 0, 1), intent), "") << intent;
}

}  // namespace
}  // namespace varokan::analytics
