// The cash-desk row in a bare window: its cards in equal columns, each desk's figures,
// returns and share bar, the total card over every desk of the day (also beyond the five
// shown), the change text on the total or lone card, this computer's desk on a day without
// sales, and both themes.
#include "app/screens/dashboard/cash_desk_row.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "net/network_config.h"
#include "tests/app/screens/dashboard/cash_desk_page.h"
#include "ui/progress_bar.h"

namespace varokan::app {
namespace {

using loop::settle;

// Sales records built here go through the production row function into an empty holder, and the
// tests read back the labels, colours, sizes and bar values it drew. The fixture's helpers reach
// widgets by child position, so they hold only while the row is the holder's first child; a test
// that draws twice must replace the holder between draws. Returns do not come from the sales but
// from the context's dashboard memory, which has to be filled before drawing. The builder sets the
// total to the sum of both parts and adds the refund key only for refunds.
Record row_sale(const std::string& terminal, double cash, double card, bool refund = false) {
    Record s{{"terminal", terminal},
             {"total", cash + card},
             {"payment_method", card != 0 && cash == 0 ? "Kart" : "Nəğd"},
             {"cash_part", cash},
             {"card_part", card}};
    if (refund) s["refund"] = true;
    return s;
}

class CashDeskRow : public kit_testing::CashDeskPage {
  protected:
    // Settling the event loop before returning lets the geometry checks read final widths and
    // positions.
    ui::Widget* draw(const Record& sales, std::optional<double> chg, double yest) {
        _kassa_row(ctx, holder, sales, chg, yest);
        settle();
        return row();
    }
    ui::Widget* row() { return child(holder, 0); }
    ui::Widget* card(std::size_t i) { return child(row(), i); }
    std::size_t cards() { return row()->children().size(); }
    // The share bar is the last child of its card, whatever labels come before it; the cast gives
    // null for another widget type.
    ui::ProgressBar* bar(std::size_t i) {
        return dynamic_cast<ui::ProgressBar*>(card(i)->children().back().get());
    }
    ui::Widget* stripe(std::size_t i) { return child(card(i), 0); }
    // Tk's "grid size" answers with columns first and rows second, so element 0 is the column
    // count, including columns that are configured but hold no card.
    int columns() { return std::stoi(tk({"lindex", tk({"grid", "size", row()->path()}), "0"})); }

    // Kassa 1: a mixed sale and an older card receipt refunded today; Kassa 2: 1 234.50 in cash.
    Record two_desks() {
        // The sale without a terminal counts for Kassa 1, giving 10 cash and 60 - 5 = 55 card, 65
        // in all. The refund lowers the card sum but is no receipt, so that desk shows one. Kassa
        // 2 is listed first on purpose: the cards must still come out in name order.
        return Record::array({row_sale("Kassa 2", 1234.5, 0), row_sale("", 10, 60),
                              row_sale("Kassa 1", 0, -5, true)});
    }
};

TEST_F(CashDeskRow, TwoDesksAndTheirTotalStandInFourEqualColumns) {
    returns(Record{{"Kassa 1", 2}});
    draw(two_desks(), 12.4, 1100);
    ASSERT_EQ(cards(), 3u);
    // Three cards still get four columns, so cards keep a quarter of the row at most; only more
    // than four cards add columns.
    EXPECT_EQ(columns(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(tk({"grid", "columnconfigure", row()->path(), c, "-uniform"}), "kr");
    // Equal cells: the first card has no gap before it, the others 14 px.
    EXPECT_EQ(card(1)->width(), card(2)->width());
    // Uniform columns make the cells equal, and the 14 px gap is taken out of the cell of each
    // later card, which leaves the first card 14 px wider.
    EXPECT_EQ(card(0)->width(), card(1)->width() + 14);
    EXPECT_EQ(card(0)->root_x(), row()->root_x());
    EXPECT_EQ(card(1)->root_x() - (card(0)->root_x() + card(0)->width()), 14);
    // The fourth column stays empty: the total card ends about a quarter before the row does.
    EXPECT_GE(row()->root_x() + row()->width() - (card(2)->root_x() + card(2)->width()),
              card(0)->width());

    // Texts come in child order, not screen order: the returns label is listed before the receipts
    // although it is drawn to their right.
    EXPECT_EQ(texts(card(0)),
              (std::vector<std::string>{"Kassa 1", "  · 2 qayt.", "1 çek", "65.00 ₼", "💵  Nağd",
                                        "10.00", "💳  Kart", "55.00"}));
    EXPECT_EQ(texts(card(1)), (std::vector<std::string>{"Kassa 2", "1 çek", "1,234.50 ₼",
                                                        "💵  Nağd", "1 234.50", "💳  Kart", "0.00"}));
    // The total adds both desks: 65 + 1234.5 = 1299.5, cash 10 + 1234.5 = 1244.5, card 55. The
    // change of 12.4 is shown without decimals.
    EXPECT_EQ(texts(card(2)),
              (std::vector<std::string>{"Cəmi", "  · 2 qayt.", "2 çek", "1,299.50 ₼", "▲ 12%",
                                        "💵  Nağd", "1 244.50", "💳  Kart", "55.00"}));
    // The receipts stand left of the returns, at the right of the name.
    EXPECT_TRUE(left_of(label(card(0), "1 çek"), label(card(0), "  · 2 qayt.")));
    EXPECT_EQ(color_of(label(card(0), "  · 2 qayt.")), COLOR_RED);
}

TEST_F(CashDeskRow, DeskCardsTakeTheDeskColoursAndTheTotalTheAccent) {
    draw(two_desks(), 12.4, 1100);
    // Desk colours go by position in the row, not by desk name; a lone Kassa 3 gets this same
    // first colour in a later test.
    EXPECT_EQ(fill_of(stripe(0)), "#2563EB");
    EXPECT_EQ(fill_of(stripe(1)), "#F59E0B");
    EXPECT_EQ(fill_of(stripe(2)), look._accent());
    EXPECT_EQ(text_of(bar(1)->cget("progress_color")), "#F59E0B");
    EXPECT_EQ(fill_of(card(0)), look._card());
    EXPECT_EQ(text_of(card(0)->cget("border_color")), look._border());
    EXPECT_EQ(fill_of(card(2)), look._tint(look._accent(), 0.07));
    EXPECT_EQ(text_of(card(2)->cget("border_color")), look._tint(look._accent(), 0.45));
    EXPECT_EQ(color_of(label(card(1), "1,234.50 ₼")), look._text());
    EXPECT_EQ(color_of(label(card(2), "1,299.50 ₼")), look._accent());
    EXPECT_EQ(font_of(label(card(2), "1,299.50 ₼")), std::make_pair(23, true));
    // A desk's bar is its part of the day's takings, 65 of 1299.5, while the total card's bar is
    // full.
    EXPECT_DOUBLE_EQ(bar(0)->get(), 65 / 1299.5);
    EXPECT_DOUBLE_EQ(bar(1)->get(), 1234.5 / 1299.5);
    EXPECT_DOUBLE_EQ(bar(2)->get(), 1.0);
}

// The first five desks by name are shown; "Cəmi" and the shares count all seven.
TEST_F(CashDeskRow, SevenDesksShowFiveAndTheTotalCountsAllSeven) {
    Record sales = Record::array();
    for (int i = 1; i <= 7; ++i) sales.push_back(row_sale("Kassa " + std::to_string(i), 100, 0));
    // Kassa 7 gets no card of its own, yet its return must still reach the total, which shows 1 +
    // 1 = 2.
    returns(Record{{"Kassa 7", 1}, {"Kassa 2", 1}});
    draw(sales, -3.2, 800);
    ASSERT_EQ(cards(), 6u);
    EXPECT_EQ(columns(), 6);
    EXPECT_EQ(texts(card(4)).front(), "Kassa 5");
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(has(card(i), "Kassa 6"));
        EXPECT_FALSE(has(card(i), "Kassa 7"));
    }
    EXPECT_EQ(texts(card(5)),
              (std::vector<std::string>{"Cəmi", "  · 2 qayt.", "7 çek", "700.00 ₼", "▼ 3%",
                                        "💵  Nağd", "700.00", "💳  Kart", "0.00"}));
    EXPECT_EQ(color_of(label(card(5), "▼ 3%")), COLOR_RED);
    // The share is taken of all seven desks, 100 of 700, not of the 500 on the five visible cards.
    EXPECT_DOUBLE_EQ(bar(0)->get(), 100.0 / 700);
    EXPECT_EQ(fill_of(stripe(4)), "#0EA5E9");
}

// A lone card carries the change text itself and gets no total card.
TEST_F(CashDeskRow, ALoneCardCarriesTheChangeAndItsBarFollowsItsTakings) {
    // A change of zero counts as a rise. Without a change, yesterday's amount is shown if it is
    // not zero, otherwise no label is drawn. Negative or zero takings give an empty bar.
    struct Case {
        const char* what;
        Record sales;
        std::optional<double> chg;
        double yest;
        const char* change;  // "" for none
        double bar;
    } cases[] = {
        {"sold", Record::array({row_sale("Kassa 3", 40, 0)}), 0.0, 40, "▲ 0%", 1.0},
        {"only a refund", Record::array({row_sale("Kassa 3", -12.5, 0, true)}), std::nullopt, 80,
         "dünən 80.00 ₼", 0.0},
        {"nothing", Record::array({row_sale("Kassa 3", 0, 0)}), std::nullopt, 0, "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old holder goes first because row() reads the first child of whatever holder points
        // to.
        holder->destroy();
        fresh_holder();
        draw(c.sales, c.chg, c.yest);
        ASSERT_EQ(cards(), 1u);
        EXPECT_EQ(columns(), 4);
        EXPECT_EQ(fill_of(stripe(0)), "#2563EB");
        EXPECT_EQ(fill_of(card(0)), look._card());
        EXPECT_DOUBLE_EQ(bar(0)->get(), c.bar);
        const std::vector<std::string> shown = texts(card(0));
        // With no returns set, the texts are name, receipts, amount, and then the change if there
        // is one; without it the cash heading moves up to index 3.
        EXPECT_EQ(shown.at(3), std::string(c.change).empty() ? "💵  Nağd" : c.change);
        if (std::string(c.change) == "dünən 80.00 ₼") {
            EXPECT_EQ(color_of(label(card(0), c.change)), look._muted());
            EXPECT_EQ(font_of(label(card(0), c.change)), std::make_pair(11, false));
        }
    }
}

TEST_F(CashDeskRow, ADayWithoutSalesShowsThisComputersDeskAndItsReturns) {
    // The desk name for an empty day comes from the saved network settings, so they must be
    // written before drawing. SetUp has pointed the data folder at a temporary directory.
    net::save_config(Record{{"role", "server"}, {"terminal", "Zal kassası"}});
    returns(Record{{"Zal kassası", 1}});
    draw(Record::array(), std::nullopt, 0);
    ASSERT_EQ(cards(), 1u);
    EXPECT_EQ(texts(card(0)),
              (std::vector<std::string>{"Zal kassası", "  · 1 qayt.", "0 çek", "0.00 ₼",
                                        "💵  Nağd", "0.00", "💳  Kart", "0.00"}));
    EXPECT_DOUBLE_EQ(bar(0)->get(), 0.0);
    // Three such cards would still fit in the row, so the lone card is not stretched across it.
    EXPECT_LT(card(0)->width() * 3, row()->width());
}

TEST_F(CashDeskRow, BeforeTheFirstBuildThereAreNoReturns) {
    // Guards the premise: a null record of returns, not an empty one, is what the row has to cope
    // with here.
    ASSERT_TRUE(ctx.memory().dash.page.today_returns.is_null());
    draw(two_desks(), std::nullopt, 0);
    for (std::size_t i = 0; i < cards(); ++i)
        for (const std::string& t : texts(card(i)))
            EXPECT_EQ(t.find("qayt."), std::string::npos) << t;
}

TEST_F(CashDeskRow, BothThemesPaintFromTheLookOfTheMoment) {
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        open(mode);
        returns(Record{{"Kassa 1", 2}});
        Record sales = two_desks();
        // The third desk moves the total card to index 3.
        sales.push_back(row_sale("Kassa 3", 0, 48.2));
        draw(sales, 12.4, 1100);
        EXPECT_EQ(fill_of(card(0)), look._card());
        EXPECT_EQ(fill_of(card(3)), look._tint(look._accent(), 0.07));
        EXPECT_EQ(color_of(label(card(0), "Kassa 1")), look._text());
        screenshot(std::string("cash_desk_row_") + mode);
    }
}

}  // namespace
}  // namespace varokan::app
