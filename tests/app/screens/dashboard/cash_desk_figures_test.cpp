// The figures of the cash-desk section without a window: receipts and payment shares of a
// sale line, desks by name, the day's total over every desk however few are shown, the
// share bars, the returns read from the summary and the desk card's listed desks.
#include "app/screens/dashboard/cash_desk_figures.h"

#include <gtest/gtest.h>

#include "app/screens/dashboard/cash_desk_row.h"
#include "app/screens/dashboard/receipt_shares.h"

namespace varokan::app {
namespace {

Record sale(const std::string& terminal, double total, const Record& cash, const Record& card,
            const std::string& method = "Nəğd", bool refund = false) {
    Record s{{"terminal", terminal},
             {"total", total},
             {"payment_method", method},
             {"cash_part", cash},
             {"card_part", card}};
    if (refund) s["refund"] = true;
    return s;
}

TEST(ReceiptShares, ReceiptsAreTheLinesWithoutATrueRefund) {
    struct Case {
        Record sales;
        int receipts;
    } cases[] = {
        {Record::array(), 0},
        {Record(nullptr), 0},
        {Record::array({Record{{"total", -20}, {"refund", true}}, Record{{"refund", 1}}}), 0},
        // A receipt-less return is a receipt of today; a false or empty mark is no mark.
        {Record::array({Record{{"total", -20}}, Record{{"refund", false}},
                        Record{{"refund", nullptr}}, Record{{"refund", 0}}, Record{{"refund", ""}},
                        Record{{"total", 5}, {"refund", true}}}),
         5},
    };
    for (const Case& c : cases) EXPECT_EQ(_ncheck(c.sales), c.receipts) << c.sales.dump();
}

TEST(ReceiptShares, AStoredPartWinsAndAMissingOneFollowsThePaymentMethod) {
    struct Case {
        Record sale;
        double cash, card;
    } cases[] = {
        {Record{{"cash_part", 30}, {"card_part", 70}, {"total", 100}, {"payment_method", "Kart"}},
         30, 70},
        {Record{{"cash_part", nullptr},
                {"card_part", nullptr},
                {"total", 50},
                {"payment_method", "Kart"}},
         0, 50},
        {Record{{"total", 50}, {"payment_method", "Kartdan karta"}}, 0, 50},
        {Record{{"total", 50}, {"payment_method", "Nəğd"}}, 50, 0},
        {Record{{"total", 50}, {"payment_method", "Nağd"}}, 50, 0},
        {Record{{"total", 50}, {"payment_method", "Nisyə"}}, 50, 0},
        {Record{{"total", 50}, {"payment_method", "Qarışıq"}}, 50, 0},
        {Record{{"total", 50}}, 50, 0},
        // A stored 0 stays 0 on its side; the other side falls back by itself.
        {Record{
             {"cash_part", 0}, {"card_part", nullptr}, {"total", 40}, {"payment_method", "Nəğd"}},
         0, 0},
        {Record{
             {"cash_part", nullptr}, {"card_part", 15}, {"total", 40}, {"payment_method", "Nəğd"}},
         40, 15},
        // The refund line of an older card sale.
        {Record{{"total", -20}, {"payment_method", "Kart"}, {"refund", true}}, 0, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale.dump());
        EXPECT_DOUBLE_EQ(_part(c.sale, PaySide::Cash), c.cash);
        EXPECT_DOUBLE_EQ(_part(c.sale, PaySide::Card), c.card);
    }
}

TEST(CashDeskFigures, DesksAreGroupedByExactNameInPlainCharacterOrder) {
    const Record today =
        Record::array({sale("Kassa 2", 10, 10, 0), sale("Kassa 10", 4, 0, 4, "Kart"),
                       sale("", 3, 3, 0), Record{{"total", 2}, {"payment_method", "Kart"}},
                       sale("Kassa 1", 5, 5, 0), sale("kassa 1", 1, 1, 0)});
    const std::vector<DeskFigures> desks = figures_by_desk(today, {{"Kassa 2", 3}, {"Kassa 9", 1}});
    std::vector<std::string> names;
    for (const DeskFigures& d : desks) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kassa 1", "Kassa 10", "Kassa 2", "kassa 1"}));
    // A line with no terminal, or an empty one, is Kassa 1's.
    EXPECT_DOUBLE_EQ(desks[0].cash, 8);
    EXPECT_DOUBLE_EQ(desks[0].card, 2);
    EXPECT_EQ(desks[0].receipts, 3);
    EXPECT_EQ(desks[2].returns, 3);
    EXPECT_EQ(desks[0].returns, 0);
}

TEST(CashDeskFigures, CashAndCardReceiptsCountSharesAboveTheTolerance) {
    const Record today = Record::array({
        sale("K", 15, 10, 5, "Qarışıq"),           // both kinds, one receipt
        sale("K", 0.004, 0.004, 0),                // neither kind
        sale("K", 0.005, 0.005, 0),                // cash
        sale("K", -12.5, -12.5, 0, "Nəğd", true),  // an older receipt refunded: no kind, no receipt
        sale("K", -3, -3, 0),                      // a receipt-less return: a receipt of no kind
    });
    const DeskFigures d = figures_by_desk(today, {}).at(0);
    EXPECT_EQ(d.receipts, 4);
    EXPECT_EQ(d.cash_receipts, 2);
    EXPECT_EQ(d.card_receipts, 1);
    EXPECT_NEAR(d.cash, 10 + 0.004 + 0.005 - 12.5 - 3, 1e-9);
    EXPECT_DOUBLE_EQ(d.card, 5);
}

// Seven desks: five are shown, but the total counts all seven, and the shares are measured
// against the whole day.
TEST(CashDeskFigures, TheTotalCountsEveryDeskOfTheDayNotOnlyTheShownOnes) {
    Record today = Record::array();
    for (int i = 1; i <= 7; ++i)
        today.push_back(sale("Kassa " + std::to_string(i), 10.0 * i, 10.0 * i, 0));
    today.push_back(sale("Kassa 7", -5, 0, -5, "Kart", true));
    const DeskSection s =
        desk_section(today, {{"Kassa 6", 2}, {"Kassa 1", 1}}, "Kassa 1", ROW_DESKS);
    ASSERT_EQ(s.desks.size(), 5u);
    EXPECT_EQ(s.desks.back().name, "Kassa 5");
    ASSERT_TRUE(s.total.has_value());
    EXPECT_EQ(s.total->name, "Cəmi");
    EXPECT_DOUBLE_EQ(s.total->cash, 280);
    EXPECT_DOUBLE_EQ(s.total->card, -5);
    EXPECT_EQ(s.total->receipts, 7);
    EXPECT_EQ(s.total->returns, 3);
    EXPECT_DOUBLE_EQ(s.takings, 275);
    EXPECT_DOUBLE_EQ(desk_share(s.desks[0], s.takings), 10.0 / 275);
    EXPECT_DOUBLE_EQ(desk_share(*s.total, s.takings), 1.0);
}

TEST(CashDeskFigures, OneDeskHasNoTotalAndADayWithoutLinesShowsThisComputersDesk) {
    const DeskSection one =
        desk_section(Record::array({sale("Kassa 3", 8, 8, 0)}), {}, "Kassa 1", ROW_DESKS);
    ASSERT_EQ(one.desks.size(), 1u);
    EXPECT_FALSE(one.total.has_value());

    const DeskSection none = desk_section(Record::array(), {{"Kassa 2", 1}}, "Kassa 2", ROW_DESKS);
    ASSERT_EQ(none.desks.size(), 1u);
    EXPECT_EQ(none.desks[0].name, "Kassa 2");
    EXPECT_EQ(none.desks[0].returns, 1);
    EXPECT_DOUBLE_EQ(none.desks[0].takings(), 0);
    EXPECT_FALSE(none.total.has_value());
}

// A sale made and refunded today is in no line, but its return is one of the day's.
TEST(CashDeskFigures, TheTotalHoldsTheReturnsOfADeskWithoutLinesToday) {
    const Record today = Record::array({sale("Kassa 1", 8, 8, 0), sale("Kassa 2", 4, 4, 0)});
    const DeskSection s =
        desk_section(today, {{"Kassa 1", 1}, {"Kassa 3", 2}}, "Kassa 1", ROW_DESKS);
    ASSERT_EQ(s.desks.size(), 2u);
    EXPECT_EQ(s.total->returns, 3);
}

TEST(CashDeskFigures, SharesStayWithinTheBar) {
    auto desk = [](double takings) {
        DeskFigures d;
        d.cash = takings;
        return d;
    };
    struct Case {
        double desk, day, share;
    } cases[] = {{5, 20, 0.25}, {30, 20, 1.0}, {-5, 20, 0.0},
                 {5, 0, 0.0},   {5, -3, 0.0},  {0, 0, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(desk_share(desk(c.desk), c.day), c.share) << c.desk << "/" << c.day;
    DeskFigures total = desk(0);
    total.total = true;
    EXPECT_DOUBLE_EQ(desk_share(total, 0), 1.0);
}

TEST(CashDeskFigures, ReturnsAreReadFromTheSummaryOrCountAsNone) {
    EXPECT_TRUE(returns_by_desk(nullptr).empty());
    EXPECT_TRUE(returns_by_desk(Record::object()).empty());
    EXPECT_TRUE(returns_by_desk(Record{{"count_by_terminal", nullptr}}).empty());
    EXPECT_TRUE(returns_by_desk(Record{{"count_by_terminal", Record::array({1})}}).empty());
    EXPECT_EQ(returns_by_desk(Record{
                  {"count", 3}, {"count_by_terminal", Record{{"Kassa 1", 2}, {"Kassa 4", 1}}}}),
              (ReturnCounts{{"Kassa 1", 2}, {"Kassa 4", 1}}));
}

// The overall box adds up the listed desks: their sales and their returns, so it is the sum
// of the boxes beside it.
TEST(CashDeskFigures, TheOverallBoxCountsTheListedDesksOnly) {
    const Record today =
        Record::array({sale("Kassa 1", 100, 30, 70, "Qarışıq"), sale("Kassa 2", 20, 20, 0),
                       sale("Kassa 9", 500, 500, 0), sale("", 1234.5, 1234.5, 0)});
    const std::vector<DeskFigures> boxes =
        listed_desks({"Kassa 2", "Kassa 1", "Kassa 5"}, today, {{"Kassa 1", 2}, {"Kassa 9", 4}});
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].name, "Kassa 2");
    EXPECT_DOUBLE_EQ(boxes[1].cash, 1264.5);
    EXPECT_EQ(boxes[1].cash_receipts, 2);
    EXPECT_EQ(boxes[1].card_receipts, 1);
    EXPECT_EQ(boxes[2].name, "Kassa 5");
    EXPECT_DOUBLE_EQ(boxes[2].takings(), 0);
    const DeskFigures& all = boxes[3];
    EXPECT_EQ(all.name, "Ümumi satış");
    EXPECT_TRUE(all.total);
    EXPECT_DOUBLE_EQ(all.takings(), 1354.5);
    EXPECT_EQ(all.receipts, 3);
    EXPECT_EQ(all.returns, 2);

    const std::vector<DeskFigures> none = listed_desks({}, today, {{"Kassa 1", 2}});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].returns, 0);
    // A desk listed twice gets two boxes and is counted once.
    const std::vector<DeskFigures> twice =
        listed_desks({"Kassa 2", "Kassa 2"}, today, {{"Kassa 2", 1}});
    EXPECT_DOUBLE_EQ(twice[2].takings(), 20);
    EXPECT_EQ(twice[2].returns, 1);
}

TEST(CashDeskTexts, TheRowsChangeIsAWholePercentBesideItsArrow) {
    struct Case {
        double chg;
        const char* text;
    } cases[] = {{12.4, "▲ 12%"}, {-3.2, "▼ 3%"}, {0, "▲ 0%"},     {-0.3, "▼ 0%"},
                 {2.5, "▲ 2%"},   {3.5, "▲ 4%"},  {-100, "▼ 100%"}};
    for (const Case& c : cases) EXPECT_EQ(row_change_text(c.chg), c.text) << c.chg;
}

}  // namespace
}  // namespace varokan::app
