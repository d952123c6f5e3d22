// The cost summary's figures without a window: the cards of a dish and of a semi-finished
// product, the food-cost colours at their boundaries, a bad yield, and the hint line.
#include <gtest/gtest.h>

#include "app/look/restaurant_palette.h"
#include "restaurant/screens/costing/rc_figures.h"
#include "restaurant/screens/costing/rc_rows.h"
#include "tests/restaurant/costing/rc_table_lines.h"

namespace varokan::restaurant {
namespace {

using app::restaurant::BRICK;
using app::restaurant::OCHRE;
using app::restaurant::SAGE;

// A line shown in its ingredient's own unit.
RcLine sum_line(const std::string& name, const std::string& unit, double cost, double gross) {
    return test_line(name, unit, unit, cost, gross);
}

// Lines costing 1.80 in all: 0.60 of flour and 1.20 of meat.
RcLines sum_qutab() { return {sum_line("Un", "kq", 1.2, 0.5), sum_line("Ət", "kq", 12, 0.1)}; }

Record sum_dish(const Record& price) { return Record{{"rs_kind", "dish"}, {"unit", "porsiya"}, {"price", price}}; }

TEST(RcSummary, ADishAgainstTheTarget) {
    struct Case {
        Record price;
        std::vector<RcCard> cards;
    };
    const Case cases[] = {
        {6, {{"1.80 ₼", "maya — 1 porsiya", ""}, {"30%", "food cost", SAGE}, {"4.20 ₼", "qazanc", ""},
             {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        {5, {{"1.80 ₼", "maya — 1 porsiya", ""}, {"36%", "food cost", OCHRE}, {"3.20 ₼", "qazanc", ""},
             {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        {4, {{"1.80 ₼", "maya — 1 porsiya", ""}, {"45%", "food cost", BRICK}, {"2.20 ₼", "qazanc", ""},
             {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        {1.5, {{"1.80 ₼", "maya — 1 porsiya", ""}, {"120%", "food cost", BRICK}, {"-0.30 ₼", "qazanc", ""},
               {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        {"6.00", {{"1.80 ₼", "maya — 1 porsiya", ""}, {"30%", "food cost", SAGE}, {"4.20 ₼", "qazanc", ""},
                  {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        // No price: no food cost nor profit, the recommended price still worked out.
        {nullptr, {{"1.80 ₼", "maya — 1 porsiya", ""}, {"—", "food cost", ""}, {"—", "qazanc", ""},
                   {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
        {"", {{"1.80 ₼", "maya — 1 porsiya", ""}, {"—", "food cost", ""}, {"—", "qazanc", ""},
              {"6.00 ₼", "tövsiyə qiymət (30%)", ""}}},
    };
    for (const Case& c : cases) {
        const RcSummary s = rc_summary_of(sum_qutab(), sum_dish(c.price), 1.0, 30);
        EXPECT_EQ(s.cards, c.cards) << c.price;
        EXPECT_FALSE(s.bad_yield);
    }
}

TEST(RcSummary, FoodCostColoursAtTheBoundaries) {
    struct Case {
        double fc, target;
        const char* color;
    };
    const Case cases[] = {
        {0, 30, SAGE},      {29.99, 30, SAGE},   {30, 30, SAGE},    {30.4, 30, OCHRE},
        {40, 30, OCHRE},    {40.01, 30, BRICK},  {37.5, 27.5, OCHRE}, {37.6, 27.5, BRICK},
        {5, 5, SAGE},       {15.0001, 5, BRICK},
        // Binary noise of the division does not lift a food cost that is the target.
        {0.3 / 1.0 * 100, 30, SAGE}, {(0.1 + 0.2) * 100, 30, SAGE},
    };
    for (const Case& c : cases) EXPECT_EQ(rc_fc_color(c.fc, c.target), c.color) << c.fc << " " << c.target;
}

TEST(RcSummary, FoodCostOfExactlyTheTargetThroughTheSum) {
    // 0.1 + 0.2 of a 1 manat product is 30.000000000000004% in binary: still on the target.
    const RcLines lines = {sum_line("A", "ədəd", 0.1, 1), sum_line("B", "ədəd", 0.2, 1)};
    const RcSummary s = rc_summary_of(lines, sum_dish(1), 1.0, 30);
    EXPECT_EQ(s.cards[1], (RcCard{"30%", "food cost", SAGE}));
}

TEST(RcSummary, ASemiFinishedProductShowsTheWholeRecipe) {
    const Record semi{{"rs_kind", "semi"}, {"unit", "kq"}};
    const RcLines lines = {sum_line("Un", "kq", 2.5, 5)};  // 12.50
    EXPECT_EQ(rc_summary_of(lines, semi, 5.0, 30).cards,
              (std::vector<RcCard>{{"2.50 ₼", "maya — 1 kq", ""}, {"12.50 ₼", "reseptin cəmi (5 kq)", ""}}));
    EXPECT_EQ(rc_summary_of(lines, semi, 2.5, 30).cards[1].caption, "reseptin cəmi (2.5 kq)");
    const RcSummary bad = rc_summary_of(lines, semi, std::nullopt, 30);
    EXPECT_TRUE(bad.bad_yield);
    EXPECT_EQ(bad.cards, (std::vector<RcCard>{{"0.00 ₼", "maya — 1 kq", ""}, {"12.50 ₼", "reseptin cəmi (0 kq)", ""}}));
}

TEST(RcSummary, RecipeWithoutLinesAndOtherYields) {
    EXPECT_EQ(rc_summary_of({}, sum_dish(6), 1.0, 30).cards,
              (std::vector<RcCard>{{"0.00 ₼", "maya — 1 porsiya", ""}, {"0%", "food cost", SAGE},
                                   {"6.00 ₼", "qazanc", ""}, {"—", "tövsiyə qiymət (30%)", ""}}));
    // The yield divides: two portions of 1.80 cost 0.90 each.
    const RcSummary two = rc_summary_of(sum_qutab(), sum_dish(6), 2.0, 30);
    EXPECT_EQ(two.cards[0].value, "0.90 ₼");
    EXPECT_EQ(two.cards[1].value, "15%");
    EXPECT_EQ(two.cards[3].value, "3.00 ₼");
    // A bad yield: unit cost 0, the other cards still drawn, the notice asked for.
    const RcSummary bad = rc_summary_of(sum_qutab(), sum_dish(6), std::nullopt, 30);
    EXPECT_TRUE(bad.bad_yield);
    EXPECT_EQ(bad.cards, (std::vector<RcCard>{{"0.00 ₼", "maya — 1 porsiya", ""}, {"0%", "food cost", SAGE},
                                              {"6.00 ₼", "qazanc", ""}, {"—", "tövsiyə qiymət (30%)", ""}}));
}

TEST(RcSummary, TargetCaptionAndAProductWithoutKind) {
    const RcSummary s = rc_summary_of(sum_qutab(), Record{{"unit", "porsiya"}, {"price", 6}}, 1.0, 27.5);
    ASSERT_EQ(s.cards.size(), 4u);  // no kind counts as a dish
    EXPECT_EQ(s.cards[3], (RcCard{"6.55 ₼", "tövsiyə qiymət (27.5%)", ""}));
    EXPECT_EQ(s.cards[1].color, OCHRE);  // 30% against 27.5
}

TEST(RcSummary, TheHintShowsTheFirstDoubtInTableOrder) {
    RcLine flour = sum_line("Un", "kq", 1.2, 150);  // 150 kq
    RcLine milk = sum_line("Süd", "l", 2, 0.0005);
    milk.unit = "ml";                            // 0.5 ml
    RcLines lines = {sum_line("Duz", "kq", 1, 0.01), flour, milk};
    const std::string end = " nəzərdə tutulubsa, Vahid sütununa klikləyin";
    EXPECT_EQ(rc_hint_of(lines).text, "⚠ Un: 150 kq — çox görünür, q" + end);
    EXPECT_TRUE(rc_hint_of(lines).warning);
    lines[1].gross = 0.15;
    EXPECT_EQ(rc_hint_of(lines).text, "⚠ Süd: 0.5 ml — l" + end);
    lines[2].gross = 0.5;
    EXPECT_EQ(rc_hint_of(lines).text, RC_USAGE_HINT);
    EXPECT_FALSE(rc_hint_of(lines).warning);
    EXPECT_EQ(std::string(RC_USAGE_HINT),
              "Sətri seçib rəqəm yazın  ·  iki klik — dəyiş  ·  Vahid ⇄ — kq / q, l / ml  ·  Delete — sil  ·  "
              "netto boşdursa brutto götürülür");
}

}  // namespace
}  // namespace varokan::restaurant
