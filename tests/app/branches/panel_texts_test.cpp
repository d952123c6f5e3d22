// The owner's panel's figures without a display: the summary getter, the ranking of the
// branch cards, a week's takings, the cash share, the detail line, the header and the
// branch detail box's text.
#include <gtest/gtest.h>

#include <map>

#include "app/screens/branches/panel_texts.h"
#include "store/money.h"

namespace varokan::testing {
namespace {

using namespace app;

TEST(PanelTextsTest, ZeroAndMissingFiguresReadAlike) {
    const Record s{{"today", 12.5}, {"month", 0}, {"peak", ""}, {"top", Record::array()}, {"low", nullptr}};
    EXPECT_EQ(summary_figure(s, "today"), 12.5);
    for (const char* k : {"month", "peak", "top", "low", "absent"}) EXPECT_EQ(summary_figure(s, k, "x"), "x") << k;
    EXPECT_EQ(summary_figure(nullptr, "today"), 0);
}

TEST(PanelTextsTest, CardsRankByTakingsKeepingReportOrderOnTies) {
    auto b = [](const char* name, double today, double month) {
        return Record{{"name", name}, {"summary", {{"today", today}, {"month", month}}}};
    };
    const Record branches = Record::array({b("A", 10, 100), b("B", 30, 50), b("C", 10, 300),
                                           Record{{"name", "D"}}});  // D has not reported
    auto names = [&](const std::string& per) {
        std::string s;
        for (const Record& r : ranked_branches(branches, per)) s += field(r, "name");
        return s;
    };
    EXPECT_EQ(names("gun"), "BACD");
    EXPECT_EQ(names("ay"), "CABD");
}

TEST(PanelTextsTest, WeekTakingsAndColumns) {
    const Record b{{"summary", {{"week", Record::array({Record::array({"2025-03-01", 10, 2}),
                                                         Record::array({"2025-03-02", 5.5, 1})})}}}};
    EXPECT_DOUBLE_EQ(week_takings(b), 15.5);
    EXPECT_EQ(day_column(week_of(b), 2), (std::vector<double>{2, 1}));
    EXPECT_TRUE(week_of(Record{{"name", "X"}}).empty());
    EXPECT_DOUBLE_EQ(week_takings(Record{{"name", "X"}}), 0);
}

TEST(PanelTextsTest, CashShareAndDetailLine) {
    EXPECT_DOUBLE_EQ(cash_share(25, 100), 0.25);
    EXPECT_DOUBLE_EQ(cash_share(0.004, 0.004), 0);
    EXPECT_DOUBLE_EQ(cash_share(5, 0), 0);
    EXPECT_EQ(non_empty({"", "", "az qalan 2 / qurtaran 1"}), "az qalan 2 / qurtaran 1");
    EXPECT_EQ(non_empty({"ən çox: Çay", "", "pik saat 14:00–15:00"}), "ən çox: Çay · pik saat 14:00–15:00");
    EXPECT_EQ(non_empty({}), "");
}

TEST(PanelTextsTest, HeaderCarriesTheTimeOfShowing) {
    EXPECT_EQ(panel_header_text(3, local_time(2025, 3, 1, 9, 5)),
              "3 filial · 09:05 vəziyyəti · filiallar 10 dəqiqədən bir yenilənir");
    EXPECT_EQ(panel_header_text(0, local_time(2025, 3, 1, 0, 9)).rfind("0 filial · 00:09 vəziyyəti", 0), 0u);
}

TEST(PanelTextsTest, DetailOfABranchThatHasNotReported) {
    const std::string z = fmt_money(0.0);
    EXPECT_EQ(branch_detail_text(Record{{"name", "Xətai"}}),
              "Xətai\n\nBu gün: " + z + " — nağd " + z + ", kart " + z + ", nisyə " + z + "\n   mənfəət " + z +
                  ", qaytarma " + z + "\nBu ay: " + z + " — nağd " + z + ", kart " + z + ", mənfəət " + z +
                  "\nAnbar dəyəri: " + z + " · mal sayı 0\nFirmalara borc: " + z + " · müştərilərin nisyəsi " + z +
                  "\nAçıq növbə: 0 · pik saat — · versiya —\n\nBu günün ən çox satılanları:\n  —");
}

TEST(PanelTextsTest, DetailListsBestSellersAndTwelveRunningOut) {
    Record out = Record::array();
    for (int i = 0; i < 20; ++i) out.push_back(Record::array({"b" + std::to_string(i), "Mal " + std::to_string(i), 1.5, 5}));
    const Record b{{"name", "Yasamal"},
                   {"summary",
                    {{"today", 1234.5},
                     {"today_pay", Record::array({1000, 234.5, 0})},
                     {"month_pay", Record::array({10, 20, 99})},
                     {"products", 0},
                     {"peak", "14:00–15:00"},
                     {"top", Record::array({Record::array({"Çay", 50})})},
                     {"out_items", out}}}};
    const std::string t = branch_detail_text(b);
    EXPECT_NE(t.find("\nBu gün: " + fmt_money(1234.5) + " — nağd " + fmt_money(1000.0) + ", kart " + fmt_money(234.5) +
                     ", nisyə " + fmt_money(0.0) + "\n"),
              std::string::npos);
    EXPECT_NE(t.find("\nBu ay: " + fmt_money(0.0) + " — nağd " + fmt_money(10.0) + ", kart " + fmt_money(20.0) +
                     ", mənfəət "),
              std::string::npos);  // no credit on the month line
    EXPECT_NE(t.find("· mal sayı 0\n"), std::string::npos);
    EXPECT_NE(t.find("pik saat 14:00–15:00 · versiya —"), std::string::npos);
    EXPECT_NE(t.find("satılanları:\n  • Çay — " + fmt_money(50.0) + "\n\nQurtaran / az qalan (20):\n  • Mal 0 — 1.5"),
              std::string::npos);
    EXPECT_NE(t.find("  • Mal 11 — 1.5"), std::string::npos);
    EXPECT_EQ(t.find("Mal 12"), std::string::npos);
    EXPECT_EQ(t.back(), '5');
}

TEST(PanelTextsTest, StockWarningAsksTwiceTheMinimumAndOnlyWhenThatIsSpareHere) {
    // This store's goods: stock and minimum.
    const Records mine = {
        Record{{"id", "p1"}, {"name", "Çay"}, {"barcode", " 111 "}, {"stock", 25}, {"min_stock", 5}},
        Record{{"id", "p2"}, {"name", "Süd"}, {"barcode", "222"}, {"stock", 14.9}, {"min_stock", 5}},
        Record{{"id", "p3"}, {"name", "  Un Əla "}, {"barcode", ""}, {"stock", 12}, {"min_stock", -3}},
        Record{{"id", "p4"}, {"name", "Duz"}, {"barcode", "444"}, {"stock", 15}, {"min_stock", 5}},
    };
    auto branch = [](const char* bid, const char* name, Record items) {
        return Record{{"bid", bid}, {"name", name}, {"summary", {{"out_items", items}}}};
    };
    struct Case {
        Record items;
        std::string product;  // "" for no warning
        double qty;
    };
    const std::vector<Case> cases = {
        {Record::array({Record::array({"111", "Çay", 0, 5})}), "p1", 10},       // twice the minimum
        {Record::array({Record::array({"111", "Çay", 3, 5})}), "p1", 7},
        {Record::array({Record::array({"111", "Çay", 0, 0})}), "p1", 10},       // no minimum: ten
        {Record::array({Record::array({"111", "Çay", -2, 0})}), "p1", 2},
        {Record::array({Record::array({"111", "Çay", 2.5, 5})}), "p1", 7.5},
        {Record::array({Record::array({"111", "Çay", 30, 5})}), "p1", 10},      // above twice: ten
        {Record::array({Record::array({"444", "Duz", 0, 5})}), "p4", 10},       // spare equal to the need
        {Record::array({Record::array({"222", "Süd", 0, 5}), Record::array({"111", "Çay", 0, 5})}), "p1", 10},
        {Record::array({Record::array({"", "un əla", 0, 5})}), "p3", 10},       // by name, a minimum below 0 is 0
        {Record::array({Record::array({"999", "Çay", 0, 5})}), "", 0},          // unknown barcode, not by name
        {Record::array({Record::array({"", "Yad", 0, 5})}), "", 0},
    };
    for (const Case& c : cases) {
        const Record branches = Record::array({branch("own", "Mərkəz", Record::array({Record::array({"111", "Çay", 0, 9})})),
                                               branch("b2", "Nərimanov", c.items)});
        const std::optional<StockWarning> w = stock_warning(branches, "own", mine);
        ASSERT_EQ(w.has_value(), !c.product.empty()) << c.items.dump();
        if (!w) continue;
        EXPECT_EQ(w->product_id, c.product) << c.items.dump();
        EXPECT_EQ(field(w->branch, "name"), "Nərimanov");  // this store's own entry is left out
        EXPECT_DOUBLE_EQ(w->qty, c.qty) << c.items.dump();
    }
}

TEST(PanelTextsTest, TrendsSharesAndGrowthInWholePerCent) {
    struct Case {
        double now, before;
        std::string text;  // "" for none
        bool up;
    };
    for (const Case& c : std::vector<Case>{{1120, 1000, "▲ 12", true},
                                           {1000, 1000, "▲ 0", true},
                                           {996, 1000, "▼ 0", false},
                                           {930, 1000, "▼ 7", false},
                                           {1015, 1000, "▲ 2", true},  // 1.5: half to even
                                           {1045, 1000, "▲ 4", true},  // 4.5
                                           {50, 0.004, "", true},
                                           {50, 0, "", true}}) {
        const auto t = panel_trend(c.now, c.before);
        ASSERT_EQ(t.has_value(), !c.text.empty()) << c.now << " " << c.before;
        if (!t) continue;
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->up, c.up);
    }
    EXPECT_EQ(panel_share_text(40, 100), "payı 40%");
    EXPECT_EQ(panel_share_text(40, 0.004), "");
    EXPECT_EQ(panel_growth_text(50).text, "▲ 50% son 3 gün");
    EXPECT_EQ(panel_growth_text(-100).text, "▼ 100% son 3 gün");
    EXPECT_FALSE(panel_growth_text(-0.4).up);
    EXPECT_EQ(panel_details_line(Record::object()), "az qalan 0 / qurtaran 0");
    EXPECT_EQ(panel_details_line(Record{{"top", Record::array({Record::array({"Çay", 12}), Record::array({"Un", 3})})},
                                        {"peak", "14:00"}, {"low", 3}, {"out", 1}}),
              "ən çox: Çay · pik saat 14:00 · az qalan 3 / qurtaran 1");
}

TEST(PanelTextsTest, LeaderAndFastestGrowthOverTheWeek) {
    auto week = [](std::vector<double> sales) {
        Record days = Record::array();
        for (double v : sales) days.push_back(Record::array({"2025-03-01", v, v / 10}));
        return days;
    };
    auto br = [](const char* name, Record days) { return Record{{"name", name}, {"summary", {{"week", days}}}}; };
    const Record flat = week({100, 100, 100, 100, 150, 150, 150});
    EXPECT_FALSE(week_leader(Record::array()).has_value());
    EXPECT_EQ(week_leader(Record::array({br("A", week({1, 1})), br("B", week({2})), br("C", week({1, 1}))})), 0u);
    EXPECT_EQ(week_leader(Record::array({br("A", week({1})), br("B", week({5}))})), 1u);

    struct Case {
        Record branches;
        std::optional<std::size_t> at;
        double change;
    };
    const std::vector<Case> cases = {
        {Record::array({br("A", flat)}), 0u, 50},
        {Record::array({br("A", week({100, 100, 100, 100, 150, 150}))}), std::nullopt, 0},  // six days
        {Record::array({br("A", week({0.01, 0, 0, 0, 9, 9, 9}))}), std::nullopt, 0},        // a1 0.0025
        {Record::array({br("A", week({0.02, 0, 0, 0, 0, 0, 0}))}), 0u, -100},               // a1 0.005
        {Record::array({br("A", flat), br("B", flat)}), 0u, 50},                             // the earlier on ties
        {Record::array({br("A", week({100, 100, 100, 100, 50, 50, 50})), br("B", week({100, 100, 100, 100, 90, 90, 90}))}),
         1u, -10},  // every branch fell: the one that fell least
    };
    for (const Case& c : cases) {
        const auto g = fastest_growth(c.branches);
        ASSERT_EQ(g.has_value(), c.at.has_value()) << c.branches.dump();
        if (!g) continue;
        EXPECT_EQ(g->first, *c.at);
        EXPECT_NEAR(g->second, c.change, 1e-9);
    }
}

TEST(PanelTextsTest, ChartScaleReachesBelowZeroForALoss) {
    struct Case {
        std::vector<std::vector<double>> lines;
        double low, top;
    };
    for (const Case& c : std::vector<Case>{{{{0, 0, 0}}, 0, 1},
                                           {{{5, 12345.67}, {300}}, 0, 12345.67},
                                           {{{40, -25, 10}, {80}}, -25, 80},
                                           {{{-3, -1}}, -3, 1}}) {
        const PanelChartScale s = panel_chart_scale(c.lines);
        EXPECT_DOUBLE_EQ(s.low, c.low);
        EXPECT_DOUBLE_EQ(s.top, c.top);
    }
    std::vector<std::string> labels;
    for (int j = 0; j <= 4; ++j) labels.push_back(panel_chart_amount(12345.67 * j / 4));
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "3 086", "6 173", "9 259", "12 346"}));
    labels.clear();
    for (int j = 0; j <= 4; ++j) labels.push_back(panel_chart_amount(1.0 * j / 4));
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "0", "0", "1", "1"}));  // 0.5 to even
    EXPECT_EQ(panel_chart_amount(-3086.4), "-3 086");
    EXPECT_EQ(panel_chart_amount(1234567), "1 234 567");
    EXPECT_EQ(panel_chart_day("2024-03-05"), "05.03");
    EXPECT_EQ(panel_chart_day("2024"), "2024");
}

}  // namespace
}  // namespace varokan::testing
