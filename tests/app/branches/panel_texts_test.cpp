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

TEST(PanelTextsTest, StockWarningSendsWhatBringsTheBranchToItsMinimumFromWhatIsSpareHere) {
    // This store's goods by barcode: stock and minimum.
    const std::map<std::string, Record> mine = {
        {"111", Record{{"id", "p1"}, {"name", "Çay"}, {"stock", 10}, {"min_stock", 2}}},
        {"222", Record{{"id", "p2"}, {"name", "Süd"}, {"stock", 3}, {"min_stock", 3}}},  // nothing spare
        {"333", Record{{"id", "p3"}, {"name", "Un"}, {"stock", 1.5}, {"min_stock", 0}}},
    };
    auto product_of = [&](const std::string& code) -> std::optional<Record> {
        const auto it = mine.find(code);
        return it == mine.end() ? std::nullopt : std::optional<Record>(it->second);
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
        {Record::array({Record::array({"111", "Çay", 1, 5})}), "p1", 4},         // up to its minimum
        {Record::array({Record::array({"111", "Çay", 0, 0})}), "p1", 1},         // no minimum: one
        {Record::array({Record::array({"111", "Çay", -4, 20})}), "p1", 8},       // no more than is spare
        {Record::array({Record::array({"222", "Süd", 0, 5}), Record::array({"333", "Un", 0, 4})}), "p3", 1.5},
        {Record::array({Record::array({"", "Barkodsuz", 0, 5}), Record::array({"999", "Yad", 0, 5})}), "", 0},
    };
    for (const Case& c : cases) {
        const Record branches = Record::array({branch("own", "Mərkəz", Record::array({Record::array({"111", "Çay", 0, 9})})),
                                               branch("b2", "Nərimanov", c.items)});
        const std::optional<StockWarning> w = stock_warning(branches, "own", product_of);
        ASSERT_EQ(w.has_value(), !c.product.empty()) << c.items.dump();
        if (!w) continue;
        EXPECT_EQ(w->product_id, c.product);
        EXPECT_EQ(field(w->branch, "name"), "Nərimanov");  // this store's own entry is left out
        EXPECT_DOUBLE_EQ(w->qty, c.qty) << c.items.dump();
    }
}

}  // namespace
}  // namespace varokan::testing
