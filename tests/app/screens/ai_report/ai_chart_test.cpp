// The answer chart's plan: when there is a chart, which columns it reads, its scale (also
// below zero), its slots and labels.
#include "app/screens/ai_report/ai_chart.h"

#include <gtest/gtest.h>

namespace varokan::app {
namespace {

// Builds one row per value: a label g0, g1 and so on, then the number, in the column order of
// COLS.
Record rows_of(const std::vector<double>& values) {
    Record rows = Record::array();
    for (size_t i = 0; i < values.size(); ++i) rows.push_back(Record::array({"g" + std::to_string(i), values[i]}));
    return rows;
}

const Record COLS = Record::array({"Gün", "Satış ₼"});

// Keeps the plan's own order, so index 0 is the first item of that role. The pointers lead into
// p.items, so the plan must outlive the list.
std::vector<const AiChartItem*> of_role(const AiChartPlan& p, const std::string& role) {
    std::vector<const AiChartItem*> out;
    for (const AiChartItem& it : p.items)
        if (it.role == role) out.push_back(&it);
    return out;
}

TEST(AiChart, NothingToChart) {
    // Each case spoils one condition and leaves the rest usable. In the "one usable point" case
    // the dash is no number, so only the row with 2 counts, and one point makes no chart.
    const struct {
        Record ch, cols, rows;
        const char* why;
    } cases[] = {
        {Record{{"type", "none"}}, COLS, rows_of({1, 2}), "none asked"},
        {Record::object(), COLS, rows_of({1, 2}), "no type"},
        {Record{{"type", "pie"}}, COLS, rows_of({1, 2}), "another kind"},
        {Record{{"type", "bar"}}, COLS, rows_of({1}), "one row"},
        {Record{{"type", "bar"}}, Record::array({"Gün"}), rows_of({1, 2}), "one column"},
        {Record{{"type", "bar"}, {"y", "Satış ₼"}}, COLS,
         Record::array({Record::array({"a", "—"}), Record::array({"b", 2})}), "one usable point"},
        {Record{{"type", "bar"}}, Record::array({"A", "B"}),
         Record::array({Record::array({"a", "x"}), Record::array({"b", "y"})}), "no number column"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ai_chart_plan(c.ch, c.cols, c.rows, 1000)) << c.why;
}

TEST(AiChart, KindsInAnyCaseAndTheValueColumnFound) {
    EXPECT_EQ(ai_chart_plan(Record{{"type", "Bar"}}, COLS, rows_of({1, 2}), 1000)->type, "bar");
    EXPECT_EQ(ai_chart_plan(Record{{"type", "LINE"}}, COLS, rows_of({1, 2}), 1000)->type, "line");
    const Record cols = Record::array({"Mal", "Say", "Satış ₼"});
    // No "y" is named, so the plan takes the first column with numbers: Say, not the later Satış
    // ₼. The null in the second row does not disqualify that column.
    const Record rows = Record::array({Record::array({"Çay", 3, 6.0}), Record::array({"Su", nullptr, 2.0})});
    const auto p = ai_chart_plan(Record{{"type", "bar"}}, cols, rows, 1000);
    ASSERT_TRUE(p);
    EXPECT_EQ(of_role(*p, "header")[0]->text, "Say");
    EXPECT_EQ(of_role(*p, "label")[0]->text, "Çay");
    const auto bars = of_role(*p, "bar");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[1]->xy[1], bars[1]->xy[3]) << "an empty value is a bar of zero height";
}

TEST(AiChart, ScaleFromZeroOrFromTheLowestValue) {
    // Five marks run from the low end to the high end in equal quarters. For -50 and 100 the step
    // is 150 / 4 = 37.5, giving -50, -12.50, 25, 62.50 and 100. Positive values start at zero,
    // all-zero values get a top of 1 so that the range is not empty, and all-negative values end
    // at their highest, not at zero.
    const struct {
        std::vector<double> values;
        std::vector<std::string> scale;
    } cases[] = {
        {{100, 250, 50}, {"0", "62.50", "125", "187.50", "250"}},
        {{1500, 2500}, {"0", "625", "1 250.00", "1 875.00", "2 500.00"}},
        {{-50, 100}, {"-50", "-12.50", "25", "62.50", "100"}},
        {{0, 0}, {"0", "0.25", "0.50", "0.75", "1"}},
        {{-20, -10}, {"-20", "-17.50", "-15", "-12.50", "-10"}},
    };
    for (const auto& c : cases) {
        const auto p = ai_chart_plan(Record{{"type", "bar"}}, COLS, rows_of(c.values), 1000);
        ASSERT_TRUE(p);
        std::vector<std::string> got;
        for (const AiChartItem* it : of_role(*p, "scale")) got.push_back(it->text);
        EXPECT_EQ(got, c.scale) << c.values.front();
    }
    // A loss day: the bar hangs from the zero line, which stands inside the plot.
    const auto loss = ai_chart_plan(Record{{"type", "bar"}}, COLS, rows_of({-50, 100}), 1000);
    const auto bars = of_role(*loss, "bar");
    // The plot spans y = 14 at the top to y = 184 at the bottom, 170 high. With a range of 150,
    // zero lies 50 / 150 of the way up, at about 127.3. For the loss, xy[1] is the value's end at
    // the bottom and xy[3] is the zero line.
    EXPECT_NEAR(bars[0]->xy[3], 184 - 170 * 50.0 / 150, 1e-9);
    EXPECT_DOUBLE_EQ(bars[0]->xy[1], 184);
    EXPECT_DOUBLE_EQ(bars[1]->xy[1], 14);
}

TEST(AiChart, SlotsLabelsAndLimits) {
    const auto ten = ai_chart_plan(Record{{"type", "bar"}}, COLS, rows_of(std::vector<double>(10, 1)), 1000);
    const auto bars = of_role(*ten, "bar");
    // Ten slots of 91 fill 910 of the 1000. The first centre, 115.5, is 70 + 91 / 2, and the last
    // is nine steps further, 934.5. A bar takes 0.62 of its slot: 91 * 0.62 = 56.42.
    EXPECT_DOUBLE_EQ(ten->step, 91);
    EXPECT_NEAR(bars[0]->xy[2] - bars[0]->xy[0], 56.42, 1e-9);
    EXPECT_DOUBLE_EQ((bars[0]->xy[0] + bars[0]->xy[2]) / 2, 115.5);
    EXPECT_DOUBLE_EQ((bars[9]->xy[0] + bars[9]->xy[2]) / 2, 934.5);

    const auto many = ai_chart_plan(Record{{"type", "bar"}}, COLS, rows_of(std::vector<double>(45, 1)), 1000);
    // Bars stop at 30 points, and every second one is labelled, which makes 15 labels.
    EXPECT_EQ(many->points, 30u);
    EXPECT_EQ(many->every, 2u);
    EXPECT_EQ(of_role(*many, "label").size(), 15u);

    const auto year = ai_chart_plan(Record{{"type", "line"}}, COLS, rows_of(std::vector<double>(365, 1)), 1000);
    // A line keeps all 365 points. Labels stand at 0, 30 and so on up to 360, which is 13, and 364
    // segments join the neighbouring dots.
    EXPECT_EQ(year->points, 365u);
    EXPECT_EQ(year->every, 30u);
    EXPECT_EQ(of_role(*year, "label").size(), 13u);
    EXPECT_EQ(of_role(*year, "dot").size(), 365u);
    EXPECT_EQ(of_role(*year, "line").size(), 364u);

    const auto narrow = ai_chart_plan(Record{{"type", "bar"}}, COLS, rows_of({1, 2}), 250);
    // A window narrower than 400 is planned as 400 wide.
    EXPECT_DOUBLE_EQ(narrow->width, 400);

    // Thirteen characters fit whole; a longer label keeps twelve and gets an ellipsis. Characters
    // are counted, not bytes, or the second label, with its two-byte letters, would be cut too.
    EXPECT_EQ(ai_chart_label("Çərşənbə axşamı"), "Çərşənbə axş…");
    EXPECT_EQ(ai_chart_label("Həftənin günü"), "Həftənin günü");
    EXPECT_EQ(ai_chart_label("Bazar ertəsi"), "Bazar ertəsi");
}

}  // namespace
}  // namespace varokan::app
