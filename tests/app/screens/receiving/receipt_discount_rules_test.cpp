// The supplier discount's window-free rules: which answers are refused, the factor and
// label of an accepted one, and costs that give the discounted totals back to the qəpik.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/receipt_discount.h"
#include "app/screens/receiving/receipt_totals.h"

namespace varokan::app {
namespace {

// The id is the two texts joined, so equal lines share one: three lines of "3" and "1" all get
// "31". The tests therefore reach lines by pointer or index, not by id.
ReceivingLine cost_line(const std::string& qty, const std::string& cost, const std::string& gift = "") {
    ReceivingLine ln;
    ln.product = Record{{"id", qty + cost}, {"name", "Mal"}};
    ln.qty = qty;
    ln.cost = cost;
    ln.price = "0";
    ln.gift = gift;
    return ln;
}

// An answer gives either a refusal or a plan. A percentage must be above 0 and below 100 in size,
// whatever its sign, and an amount is refused at 0 or at the full base.
TEST(RecvDiscountRules, RefusesOutOfRangeAnswersAndPlansTheRest) {
    const std::string bad_percent = "Faiz düzgün deyil (0 ilə 100 arasında).";
    struct Case {
        std::string mode, text;
        double base;
        std::string refusal, label;
        double factor, target;
    };
    // A negative percentage undoes a discount instead of adding that share: -99 gives 1 / (1 -
    // 0.99) = 100, not 1.99. A negative amount is simply added, so -10 on 100 gives 110 and the
    // factor 1.1. A base of 0 leaves no room for an amount.
    const std::vector<Case> cases = {
        {"%", "", 100, bad_percent, "", 0, 0},
        {"%", "5%", 100, bad_percent, "", 0, 0},
        {"%", "0", 100, bad_percent, "", 0, 0},
        {"%", "100", 100, bad_percent, "", 0, 0},
        {"%", "-100", 100, bad_percent, "", 0, 0},
        {"%", " 2,5 ", 100, "", "2.5%", 0.975, 97.5},
        {"%", "5.5", 10, "", "5.5%", 0.945, 9.45},
        {"%", "99.99", 100, "", "99.99%", 1 - 0.9999, 0.01},
        {"%", "-99", 1, "", "-99%", 100, 100},
        {"m", "", 100, "Məbləğ düzgün deyil (0 ilə 100.00 ₼ arasında).", "", 0, 0},
        {"m", "100", 100, "Məbləğ düzgün deyil (0 ilə 100.00 ₼ arasında).", "", 0, 0},
        {"m", "1", 0, "Məbləğ düzgün deyil (0 ilə 0.00 ₼ arasında).", "", 0, 0},
        {"m", "99.99", 100, "", "99.99 ₼", 0.0001, 0.01},
        {"m", "-10", 100, "", "-10.00 ₼", 1.1, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.text);
        const DiscountCheck check = discount_plan({c.mode, c.text}, c.base);
        EXPECT_EQ(check.refusal, c.refusal);
        // Asserted, so that a missing plan stops the test before it is read below.
        ASSERT_EQ(check.plan.has_value(), c.refusal.empty());
        if (!check.plan) continue;
        EXPECT_EQ(check.plan->label, c.label);
        // The factor is an unrounded quotient and gets a small tolerance, while the target is a
        // sum of money that must match to the qəpik.
        EXPECT_NEAR(check.plan->factor, c.factor, 1e-12);
        EXPECT_DOUBLE_EQ(check.plan->target, c.target);
    }
}

// The factor scales each cost and the target settles what rounding leaves over. Three lines of 3
// at 1 less 1 would each cost 2.6667, so 2.67 a line and 8.01 together, one qəpik above the target
// of 8.
TEST(RecvDiscountRules, NewCostsGiveTheDiscountedTotalBackToTheQepik) {
    struct Case {
        std::string name;
        std::vector<ReceivingLine> lines;
        DiscountAnswer answer;
        double expected_total;
        std::vector<std::string> costs;  // empty: not checked line by line
    };
    // In the case with a free part only 10 of the 12 pieces are paid for: 10 × 2.5 + 5 × 4.1 =
    // 45.50, and 7.5% off leaves 42.0875, so 42.09.
    const std::vector<Case> cases = {
        {"an amount spread by line amounts", {cost_line("1", "30"), cost_line("1", "70")}, {"m", "10"}, 90, {"27", "63"}},
        {"10 per cent", {cost_line("1", "10"), cost_line("1", "123.4567"), cost_line("1", "1234.5678")}, {"%", "10"},
         // 1368.03 less a tenth is 1231.227: the qəpik the three rounded amounts miss goes to
         // the largest line.
         1231.23, {"9", "111.111", "1111.12"}},
        {"a large cost stays plain digits", {cost_line("1", "1500000")}, {"%", "5"}, 1425000, {"1425000"}},
        // Quantities large enough that four decimals of cost would miss by several qəpik.
        {"large quantities", {cost_line("1000", "0.37"), cost_line("2500", "1.13"), cost_line("7", "3.33")}, {"m", "77.77"},
         3140.54, {}},
        {"three lines whose rounding leaves a qəpik", {cost_line("3", "1"), cost_line("3", "1"), cost_line("3", "1")},
         {"m", "1"}, 8, {}},
        {"a free part", {cost_line("12", "2.5", "2"), cost_line("5", "4.1")}, {"%", "7.5"}, 42.09, {}},
    };
    // Each case is taken by value, because apply_discount rewrites the costs through pointers and
    // the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReceivingLine*> chosen;
        // The pointers lead into c.lines, which must not grow or shrink while they are in use.
        for (ReceivingLine& ln : c.lines) chosen.push_back(&ln);
        const double base = lines_total(chosen);
        const DiscountCheck check = discount_plan(c.answer, base);
        ASSERT_TRUE(check.plan);
        apply_discount(chosen, check.plan->factor, check.plan->target);
        EXPECT_DOUBLE_EQ(lines_total(chosen), c.expected_total);
        // The receipt's own totals are worked out separately from lines_total, and both must show
        // the same sum.
        EXPECT_DOUBLE_EQ(receipt_totals(c.lines)->purchase, c.expected_total);
        for (std::size_t i = 0; i < c.costs.size(); ++i) EXPECT_EQ(c.lines[i].cost, c.costs[i]) << i;
        // Printed with six significant digits, 1425000 would turn into 1.425e+06, which is no use
        // in a cost field.
        for (const ReceivingLine& ln : c.lines) EXPECT_EQ(ln.cost.find('e'), std::string::npos) << ln.cost;
    }
}

TEST(RecvDiscountRules, FivePerCentAndThenMinusFiveGiveTheCostsBack) {
    std::vector<ReceivingLine> lines = {cost_line("3", "1.2345"), cost_line("10", "0.45")};
    std::vector<ReceivingLine*> chosen = {&lines[0], &lines[1]};
    const double base = lines_total(chosen);
    for (const char* text : {"5", "-5"}) {
        // The total is taken anew in each round, since the second answer applies to the sum
        // already lowered by the first.
        const DiscountCheck check = discount_plan({"%", text}, lines_total(chosen));
        apply_discount(chosen, check.plan->factor, check.plan->target);
    }
    EXPECT_DOUBLE_EQ(lines_total(chosen), base);
    EXPECT_EQ(lines[1].cost, "0.45");
}

// The chosen lines' total sums the cost totals the table shows: a wrong line (its gift above
// its quantity, or no quantity) counts as 0, not as a negative amount.
TEST(RecvDiscountRules, AWrongLineCountsAsNothingInTheChosenTotal) {
    // Only the first line counts, with 3 × 2 = 6. With a gift of 4 the second would otherwise give
    // (2 - 4) × 5 = -10 and pull the total down to -4.
    std::vector<ReceivingLine> lines = {cost_line("3", "2"), cost_line("2", "5"), cost_line("", "4")};
    lines[1].gift = "4";
    std::vector<ReceivingLine*> chosen = {&lines[0], &lines[1], &lines[2]};
    EXPECT_DOUBLE_EQ(lines_total(chosen), 6.0);
}

// The tag is looked for anywhere in the note, so a longer text that contains it counts as tagged
// and stays unchanged. Otherwise the note is trimmed and joined to the tag with "; ", and an empty
// note gets no separator.
TEST(RecvDiscountRules, TheNoteTakesTheTagOnce) {
    EXPECT_EQ(note_with_tag("", "Firma endirimi 5%"), "Firma endirimi 5%");
    EXPECT_EQ(note_with_tag("  gecikdi ", "Firma endirimi 5%"), "gecikdi; Firma endirimi 5%");
    EXPECT_EQ(note_with_tag("Firma endirimi 5% (3 mala)", "Firma endirimi 5%"), "Firma endirimi 5% (3 mala)");
}

}  // namespace
}  // namespace varokan::app
