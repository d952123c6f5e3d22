// The problem finder's kinds, levels and details, and the daily summary's lines.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::insights;
using analytics::problems;
using analytics::rep_insights;
using analytics::rep_problems;

// Checks what problems finds in a shop, how rep_problems shows it, and what insights and
// rep_insights tell about a shop. The tests write goods, sales, receipts and payments and then
// compare whole texts, so wording, rounding and order are fixed together. Sales are dated back
// from the pinned day with days_ago, because the checks look at recent windows such as 7, 30 or 60
// days. A problem carries a level, 3 being the gravest here, which the report turns into a
// coloured mark.
class ProblemsTest : public AnalyticsShopTest {};

std::string listing(const std::vector<analytics::ProblemRecord>& found) {
    std::string out;
    for (const auto& p : found)
        out += std::to_string(p.level) + " " + p.kind + " | " + p.object + " | " + p.detail + "\n";
    return out;
}

TEST_F(ProblemsTest, AnEmptyShopHasNoProblems) {
    const auto r = rep_problems(*store, "Problemləri tap");
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.title, "Problem tapıcı");
    EXPECT_EQ(r.cols, (Texts{"", "Problem", "Mal / kim", "Ətraflı"}));
    EXPECT_EQ(r.say, "Problem tapılmadı — qiymətlər, qalıqlar və qaytarmalar qaydasındadır.");
    EXPECT_EQ(r.note, "");
}

TEST_F(ProblemsTest, EveryCheckGravestFirst) {
    // The present price is above cost, so only the sale lines are at fault: 1 against 2 and 1.5
    // against 2 lose 1.00 + 0.50 = 1.50 ₼ in two sales.
    goods("loss", "Zərər", {{"cost", 2.0}, {"price", 3.0}});
    sold("l1", days_ago(3), 1, {{"loss", "Zərər", 1, 1, Record(1.0), Record(2.0)}});
    sold("l2", days_ago(2), 1.5, {{"loss", "Zərər", 1.5, 1, Record(1.5), Record(2.0)}});
    // Below cost by exactly 0.005: no loss.
    sold("l3", days_ago(2), 1.995, {{"loss", "Zərər", 1.995, 1, Record(1.995), Record(2.0)}});
    goods("under", "Ucuz", {{"price", 4.0}, {"cost", 5.0}});
    goods("neg1", "Mənfi bir", {{"stock", -3.0}});
    goods("neg2", "Mənfi iki", {{"stock", -2.5}});
    // Listed before −3 and −2.5 as the lowest stock, and printed in full; a default %g would write
    // it with an exponent.
    goods("neg3", "Çox mənfi", {{"stock", -1234567.0}});
    goods("thin", "Nazik", {{"cost", 10.0}, {"price", 12.0}});
    // The markup comes from what was sold, not from the price of 12: 2 × 10.4 = 20.8 against a
    // cost of 20 gives 0.8 / 20 = 4%.
    sold("t1", days_ago(1), 20.8, {{"thin", "Nazik", 10.4, 2, Record(20.8), Record(10.0)}});
    goods("drop", "Düşən");
    sold("w1", days_ago(10), 15, {{"drop", "Düşən", 15, 1, Record(15.0), Record(0.0)}});
    sold("w2", days_ago(1), 7.49, {{"drop", "Düşən", 7.49, 1, Record(7.49), Record(0.0)}});
    // No sale at all; its stock is valued at cost, 4 × 2.5 = 10, not at the price.
    goods("old", "Köhnə", {{"stock", 4.0}, {"cost", 2.5}, {"price", 3.0}});
    // The share of refunds is by checks, not money: 3 refunds against these 57 sales, or against
    // all 60, is about 5%, while 30 ₼ of 87 would be over a third.
    for (int i = 0; i < 57; ++i) sold("k" + std::to_string(i), days_ago(1), 1, {}, {{"cashier", "Vüsal"}});
    for (int i = 0; i < 3; ++i) {
        sold("rf" + std::to_string(i), days_ago(2), 10, {}, {{"cashier", "Vüsal"}});
        refund("rf" + std::to_string(i), days_ago(1));
        sql("UPDATE sales SET refunded_by = 'Vüsal' WHERE id = ?", {"rf" + std::to_string(i)});
    }
    EXPECT_EQ(listing(problems(*store)),
              "3 Mayadan ucuz satılıb | Zərər | 2 dəfə, itki 1.50 ₼ (son 30 gün)\n"
              "3 Satış qiyməti alışdan aşağıdır | Ucuz | satış 4.00 ₼ < alış 5.00 ₼\n"
              "2 Mənfi qalıq | Çox mənfi | qalıq -1234567 — mal qəbulu yazılmayıb və ya sayım lazımdır\n"
              "2 Mənfi qalıq | Mənfi bir | qalıq -3 — mal qəbulu yazılmayıb və ya sayım lazımdır\n"
              "2 Mənfi qalıq | Mənfi iki | qalıq -2.5 — mal qəbulu yazılmayıb və ya sayım lazımdır\n"
              "2 Qaytarma çoxdur | Vüsal | 3 çek, 30.00 ₼ (satışların 5%-i)\n"
              "1 Natsenka çox aşağıdır | Nazik | 4.0% (satış 20.80 ₼)\n"
              "1 Satışı kəskin düşüb | Düşən | 15.00 → 7.49 ₼ (həftəlik)\n"
              "1 60 gündür satılmır | Köhnə | qalıq 4, dəyəri 10.00 ₼\n");
    const auto r = rep_problems(*store);
    EXPECT_EQ(r.rows[0][0], "🔴");
    EXPECT_EQ(r.rows[2][0], "🟠");
    EXPECT_EQ(r.rows[8][0], "🟡");
    // The sentence names four of the seven kinds, the most frequent first; kinds with equal counts
    // keep the order of the list.
    EXPECT_EQ(r.say,
              "9 diqqət tələb edən məqam tapıldı: mənfi qalıq — 3, mayadan ucuz satılıb — 1, "
              "satış qiyməti alışdan aşağıdır — 1, qaytarma çoxdur — 1. Qırmızılar birbaşa zərər "
              "deməkdir — əvvəlcə onlara baxın.");
}

TEST_F(ProblemsTest, TheSummaryOpensWithTheGravestProblemsAndSumsOnlyDebts) {
    const auto empty = insights(*store);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text,
              "Hələ kifayət qədər satış məlumatı yoxdur — bir neçə gündən sonra xülasə dolacaq");
    supplier("f1", "Sahil");
    supplier("f2", "Ana");
    received("r1", "2025-03-01T10:00:00", "f1", "Sahil", {{"", "X", 1, 100}});
    paid_supplier("f2", 40);  // an advance: it does not lessen the debt to others
    goods("under", "Ucuz", {{"price", 4.0}, {"cost", 5.0}});
    goods("neg", "Mənfi", {{"stock", -1.0}});
    sold("a", days_ago(2), 209);  // +4.5 %: about the same
    sold("b", days_ago(9), 200);
    const auto r = rep_insights(*store, "bu gün üçün xülasə");
    EXPECT_EQ(r.title, "Ağıllı xülasə — 12.03.2025");
    EXPECT_EQ(r.note, "Hər açılışda yenilənir.");
    EXPECT_EQ(rows_of(r),
              "[\"⚠\",\"Mənfi qalıq: «Mənfi» — qalıq -1 — mal qəbulu yazılmayıb və ya sayım "
              "lazımdır\"]\n"
              "[\"⛔\",\"Satış qiyməti alışdan aşağıdır: «Ucuz» — satış 4.00 ₼ < alış 5.00 ₼\"]\n"
              "[\"•\",\"Son 7 günün satışı 209.00 ₼ — əvvəlki həftə ilə təxminən eynidir\"]\n"
              "[\"•\",\"Firmalara cəmi borc: 100.00 ₼\"]\n");
}

TEST_F(ProblemsTest, GoodsRunningOutAndPriceRisesInTheSummary) {
    for (int i = 0; i < 5; ++i) {
        const std::string id = "g" + std::to_string(i);
        // At one sold a day the stock equals the days left: 0.3, 1.2, 2.1, 3.0 and 3.9. The 0.3 is
        // told as 1 day, not 0; the first three goods get a line each and the other two share one.
        goods(id, "Mal " + std::to_string(i), {{"stock", 0.3 + 0.9 * i}});
        sale_of(id, 1, 14, 14);  // 1 a day over 14 days
    }
    // 39 days before the pinned day, outside the last 30, so it gives the older cost of 1 that the
    // 2 of 1 March is compared with. With no supplier the line shows a dash for the name.
    received("r1", "2025-02-01T10:00:00", nullptr, nullptr, {{"g0", "Mal 0", 1, 1}});
    received("r2", "2025-03-01T10:00:00", nullptr, nullptr, {{"g0", "Mal 0", 1, 2}});
    const auto lines = insights(*store, 12);
    Texts texts;
    for (const auto& l : lines) texts.push_back(l.icon + " " + l.text);
    EXPECT_EQ(texts, (Texts{"⚠ «Mal 0» təxminən 1 günə qurtaracaq — sifariş vaxtıdır",
                            "⚠ «Mal 1» təxminən 1 günə qurtaracaq — sifariş vaxtıdır",
                            "⚠ «Mal 2» təxminən 2 günə qurtaracaq — sifariş vaxtıdır",
                            "⚠ Daha 2 mal 4 gün ərzində qurtara bilər — «Ağıllı sifariş» yazın",
                            "₼ Son 30 gündə 1 malın alış qiyməti bahalaşıb (ən çox: — — 1 mal). "
                            "Satış qiymətlərini yoxlayın"}));
    EXPECT_EQ(insights(*store, 2).size(), 2u);
}

TEST_F(ProblemsTest, TheWeekLineAgainstTheWeekBefore) {
    struct Case {
        double cur, prv;
        const char* line;  // empty: no line
    };
    // The bounds belong to the change: exactly 5% up or down gets an arrow, 4.99% counts as the
    // same. Without sales in the week before there is nothing to compare and no line.
    for (const Case& c : std::vector<Case>{
             {105, 100, "▲ Son 7 günün satışı 105.00 ₼ — əvvəlki 7 günə görə artıb 5%"},
             {95, 100, "▼ Son 7 günün satışı 95.00 ₼ — əvvəlki 7 günə görə azalıb 5%"},
             {104.99, 100, "• Son 7 günün satışı 104.99 ₼ — əvvəlki həftə ilə təxminən eynidir"},
             {0, 200, "▼ Son 7 günün satışı 0.00 ₼ — əvvəlki 7 günə görə azalıb 100%"},
             {500, 0, ""}}) {
        sql("DELETE FROM sales");
        // Midnight six days ago is the first moment of the last seven days, today included;
        // thirteen days ago is that of the week before.
        if (c.cur > 0) sold("cur", days_ago(6, "00:00:00"), c.cur);
        if (c.prv > 0) sold("prv", days_ago(13, "00:00:00"), c.prv);
        const auto lines = insights(*store);
        const std::string got = lines[0].text.rfind("Son 7", 0) == 0
                                    ? lines[0].icon + " " + lines[0].text
                                    : std::string();
        EXPECT_EQ(got, c.line) << c.cur << " / " << c.prv;
    }
}

}  // namespace
}  // namespace varokan::testing
