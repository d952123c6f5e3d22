// Purchase-cost changes from the receipts and the report of rises and falls.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_shop.h"

namespace varokan::testing {
namespace {

using analytics::_cost_changes;
using analytics::rep_price_up;

class CostChangesTest : public AnalyticsShopTest {
  protected:
    // Numbers the receipts across calls of `costs`, so that several products in one test get
    // distinct ids.
    int r_ = 0;
    // One receipt line of `pid` per cost, on the days `back` days ago, `firm` typed on it.
    void costs(const std::string& pid, const std::vector<std::pair<long, double>>& seq,
               const std::string& firm = "Sahil") {
        // Each pair becomes a receipt of its own with quantity 1; the sequences run from the
        // oldest day to the newest.
        for (const auto& [back, cost] : seq)
            received("r" + std::to_string(++r_), days_ago(back), nullptr,
                     firm.empty() ? Record() : Record(firm), {{pid, "Mal " + pid, 1, cost}});
    }
};

// Each case has its own product in one shared store, so a single call answers them all and also
// shows that products do not affect each other.
TEST_F(CostChangesTest, TheLatestChangeOfAtLeastTwoPercent) {
    struct Case {
        std::vector<std::pair<long, double>> seq;
        std::string want;  // "old→new" or empty for none
    };
    // Each cost is compared with the one just before it, not with the first. In the last but one
    // case the steps are about 1.5 % each and give nothing, though 10 to 10.45 is 4.5 % in all. In
    // the last case the newest step, 12 to 11, wins over the earlier rise.
    const std::vector<Case> cases{
        {{{5, 10}}, ""},                                  // a first receipt is no change
        {{{9, 50}, {5, 51}}, "50→51"},                    // exactly 2 %
        {{{9, 100}, {5, 101.99}}, ""},
        {{{9, 10}, {6, 12}, {3, 15}}, "12→15"},
        {{{60, 10}, {5, 11}}, "10→11"},                   // the old cost before the period
        {{{9, 10}, {7, 10.15}, {5, 10.3}, {3, 10.45}}, ""},  // creeping below 2 %
        {{{9, 10}, {6, 12}, {3, 11}}, "12→11"}};
    for (size_t i = 0; i < cases.size(); ++i) goods("p" + std::to_string(i), "G");
    for (size_t i = 0; i < cases.size(); ++i) costs("p" + std::to_string(i), cases[i].seq);
    std::map<std::string, std::string> found;
    // 29 days back with today included makes 30 days, from 11 February to 12 March. The receipt 60
    // days ago lies outside, yet it supplies the old cost of its case.
    for (const auto& c : _cost_changes(*store, iso_text(add_days(local_today(), -29))))
        found[c.pid] = smart::note_amount(c.old_cost) + "→" + smart::note_amount(c.new_cost);
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string want = cases[i].want;
        if (!want.empty()) {
            // The arrow takes three bytes in UTF-8, hence arrow + 3 below. Both numbers pass
            // through note_amount so that the wanted text is formatted like the found one.
            const size_t arrow = want.find("→");
            want = smart::note_amount(std::stod(want.substr(0, arrow))) + "→" +
                   smart::note_amount(std::stod(want.substr(arrow + 3)));
        }
        // A product without a reported change reads as empty text, the same as a case that wants
        // none.
        const auto it = found.find("p" + std::to_string(i));
        EXPECT_EQ(it == found.end() ? "" : it->second, want) << i;
    }
}

TEST_F(CostChangesTest, RisesWithTheirMarginsAndTheSupplierSummary) {
    goods("a", "A", {{"price", 12.0}});
    goods("b", "B", {{"price", 0.0}});
    goods("c", "C", {{"price", 5.0}});
    goods("d", "D", {{"price", 5.0}});
    costs("a", {{20, 8}, {4, 9}}, "Sahil");
    costs("b", {{20, 2}, {4, 3}}, "Sahil");
    costs("c", {{20, 2}, {4, 2.2}}, "");
    costs("d", {{20, 4}, {4, 4.4}}, "Sahil");
    const auto r = rep_price_up(*store, "alış qiyməti bahalaşan mallar");
    EXPECT_EQ(r.title, "Alış qiyməti bahalaşan mallar (son 30 gün)");
    const std::string day = iso_text(add_days(local_today(), -4));
    // The rows run from the steepest rise down. Margins are taken from the selling price: for a,
    // (12 - 9) / 12 = 25.0 % after (12 - 8) / 12 = 33.3 %, a loss of 8.3 points. Product b has
    // price 0, so its margin and the change of it are shown as zero instead of being divided by
    // the price.
    EXPECT_EQ(rows_of(r),
              "[\"Mal b\",\"Sahil\",2.0,3.0,\"+50.0%\",0,\"0.0%\",\"+0.0\",\"" + day + "\"]\n"
              "[\"Mal a\",\"Sahil\",8.0,9.0,\"+12.5%\",12.0,\"25.0%\",\"-8.3\",\"" + day + "\"]\n"
              "[\"Mal c\",\"\",2.0,2.2,\"+10.0%\",5.0,\"56.0%\",\"-4.0\",\"" + day + "\"]\n"
              "[\"Mal d\",\"Sahil\",4.0,4.4,\"+10.0%\",5.0,\"12.0%\",\"-8.0\",\"" + day + "\"]\n");
    // Products a, b and d came from Sahil; c was received with no supplier and is counted under
    // the dash.
    EXPECT_EQ(r.note, "Sahil: 3 mal · —: 1 mal  ·  Satış qiymətini yeniləməyi unutmayın.");
    // The wording of the question picks the direction; since no cost fell here, the report has
    // only its note.
    const auto falls = rep_price_up(*store, "ucuzlaşan mallar");
    EXPECT_EQ(falls.title, "Alış qiyməti ucuzlaşan mallar (son 30 gün)");
    EXPECT_EQ(falls.note, "Son 30 gün alış qiyməti dəyişən mal yoxdur.");
}

TEST_F(CostChangesTest, APastPeriodListsTheChangesWithinItNotLaterOnes) {
    goods("a", "A", {{"price", 20.0}});
    received("r1", "2025-01-20T10:00:00", nullptr, "Sahil", {{"a", "A", 1, 10}});
    received("r2", "2025-02-10T10:00:00", nullptr, "Sahil", {{"a", "A", 1, 12}});
    received("r3", "2025-03-05T10:00:00", nullptr, "Sahil", {{"a", "A", 1, 15}});
    // Last month is February: the receipt of 10 February is compared with January's cost of 10,
    // and the March rise to 15 must not replace it. Cells 2, 3 and 8 are the old cost, the new
    // cost and the day.
    const auto last_month = rep_price_up(*store, "keçən ay bahalaşan mallar");
    ASSERT_EQ(last_month.rows.size(), 1u);
    EXPECT_EQ(last_month.rows[0][2], 10.0);
    EXPECT_EQ(last_month.rows[0][3], 12.0);
    EXPECT_EQ(last_month.rows[0][8], "2025-02-10");
    const auto month = rep_price_up(*store, "bu ay bahalaşan mallar");
    ASSERT_EQ(month.rows.size(), 1u);
    EXPECT_EQ(month.rows[0][8], "2025-03-05");
}

}  // namespace
}  // namespace varokan::testing
