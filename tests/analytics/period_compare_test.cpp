// A period beside the earlier one of equal length: which periods the question gives, the
// figures, the goods that rose and fell, the sentence.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::rep_compare;

// Builds small shops with dated sales and checks what rep_compare returns: title, five rows of
// figures, note and sentence. The question settles the current period; the earlier one is the
// matching stretch before it, so the pinned day decides how far both reach. A row holds the
// figure's name, the current value, the earlier value, the difference and the change in percent,
// and the sentence repeats the main ones.
class PeriodCompareTest : public AnalyticsShopTest {};

TEST_F(PeriodCompareTest, PeriodsTheQuestionGivesOnThePinnedWednesday) {
    struct Case {
        const char* q;
        const char* title;
    };
    // A question that names only the earlier period gets the current one of the same kind: "keçən
    // həftə" leads to this week. With "bütün vaxt", which has nothing before it, this month is
    // used.
    for (const Case& c : std::vector<Case>{
             {"Bu ayı keçən ayla müqayisə et", "Müqayisə: bu ay ↔ keçən ayın eyni günləri"},
             {"keçən həftə ilə müqayisə", "Müqayisə: bu həftə ↔ keçən həftənin eyni günləri"},
             {"keçən il ilə müqayisə", "Müqayisə: bu il ↔ keçən ilin eyni dövrü"},
             {"dünənlə müqayisə, keçən gün", "Müqayisə: dünən ↔ əvvəlki 1 gün"},
             {"son 7 gün müqayisə", "Müqayisə: son 7 gün ↔ əvvəlki 7 gün"},
             {"bütün vaxt müqayisə", "Müqayisə: bu ay ↔ keçən ayın eyni günləri"},
             // A period of its own wins over the words about the earlier one.
             {"bu ay keçən həftə ilə müqayisə", "Müqayisə: bu ay ↔ keçən ayın eyni günləri"}})
        EXPECT_EQ(rep_compare(*store, c.q).title, c.title) << c.q;
}

TEST_F(PeriodCompareTest, TheEarlierMonthNeverRunsIntoTheCurrentOne) {
    sold("feb", "2025-02-28T10:00:00", 10);
    sold("mar1", "2025-03-01T10:00:00", 1000);
    pin(2025, 3, 31);
    // 1–31 March has no full match in February. The earlier range must stop at the 28th; 31 days
    // from 1 February would reach 3 March and count the 1000 of mar1 twice. The change is (1000 −
    // 10) / 10 = 9900%.
    const auto r = rep_compare(*store, "Bu ayı keçən ayla müqayisə et");
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(Record(r.rows[0]).dump(), R"(["Satış ₼",1000.0,10.0,990.0,"+9900.0%"])");
    pin(2025, 3, 15);
    sold("feb16", "2025-02-16T10:00:00", 5);
    // 1–15 February: the 28th and the 16th stay out.
    EXPECT_EQ(rep_compare(*store, "bu ay").rows[0][2], 0);
}

TEST_F(PeriodCompareTest, FiguresGoodsAndTheSentence) {
    goods("p1", "Süd");
    goods("p2", "Çörək");
    goods("p3", "Yağ");
    // Items give the price before the quantity: 1 ₼ × 1000 at a cost of 0.5. March earns 1500 −
    // 750 = 750, February 1200 − 600 = 600, both a markup of 100%.
    sold("a", "2025-03-03T10:00:00", 1500,
         {{"p1", "Süd", 1, 1000, Record(1000.0), Record(0.5)},
          {"p2", "Çörək", 1, 500, Record(500.0), Record(0.5)}});
    sold("b", "2025-02-03T10:00:00", 1200,
         {{"p1", "Süd", 1, 700, Record(700.0), Record(0.5)},
          {"p3", "Yağ", 1, 500, Record(500.0), Record(0.5)}});
    const auto r = rep_compare(*store, "bu ay");
    EXPECT_EQ(r.cols, (Texts{"Göstərici", "Bu ay", "Keçən ayın eyni günləri", "Fərq", "Dəyişmə"}));
    EXPECT_EQ(rows_of(r),
              "[\"Satış ₼\",1500.0,1200.0,300.0,\"+25.0%\"]\n"
              "[\"Xeyir ₼\",750.0,600.0,150.0,\"+25.0%\"]\n"
              "[\"Natsenka %\",100.0,100.0,0,\"+0.0%\"]\n"
              "[\"Çek sayı\",1,1,0,\"+0.0%\"]\n"
              "[\"Qaytarma ₼\",0,0,0,\"—\"]\n");
    // Çörək 500 − 0, Süd 1000 − 700, Yağ 0 − 500: goods sold in only one of the periods count with
    // 0 in the other.
    EXPECT_EQ(r.note, "Artan: Çörək (+500.00), Süd (+300.00)  ·  Azalan: Yağ (-500.00)");
    EXPECT_EQ(r.say,
              "Bu ay satış 1500.00 ₼ — keçən ayın eyni günləri ilə müqayisədə artıb 25% "
              "(1200.00 ₼). Xeyir 750.00 ₼ (+25%). Ən çox artım: «Çörək» (+500.00 ₼). Ən çox "
              "geriləyən: «Yağ» (-500.00 ₼).");
    EXPECT_EQ(r.chart.type, "none");
}

TEST_F(PeriodCompareTest, AnEmptyShopSaysThereWereNoEarlierSales) {
    const auto r = rep_compare(*store, "müqayisə");
    EXPECT_EQ(r.note, "");
    // A base of zero has no percentage, so a dash stands in the last column.
    for (const auto& row : r.rows) EXPECT_EQ(row[4], "—");
    EXPECT_EQ(r.say, "Bu ay satış 0.00 ₼ (keçən ayın eyni günləri satış olmayıb).");
}

TEST_F(PeriodCompareTest, AmountsInTheTableAndTheSentenceRoundHalfUpAlike) {
    sold("a", "2025-03-03T10:00:00", 10.125);
    sold("b", "2025-02-03T10:00:00", 2.675);
    const auto r = rep_compare(*store, "bu ay");
    EXPECT_EQ(r.rows[0][1], 10.13);
    EXPECT_EQ(r.rows[0][2], 2.68);
    EXPECT_NE(r.say.find("satış 10.13 ₼"), std::string::npos) << r.say;
    EXPECT_NE(r.say.find("(2.68 ₼)"), std::string::npos) << r.say;
}

}  // namespace
}  // namespace varokan::testing
