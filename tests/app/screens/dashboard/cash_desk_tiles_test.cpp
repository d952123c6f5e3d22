// The cash-desk tile in a bare window: its heading and big figure with the change against
// yesterday, one cell for each of the first four desks by name and the total cell over every
// desk of the day, the cash and card receipts, the returns, and both themes.
#include "app/screens/dashboard/cash_desk_tiles.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "net/network_config.h"
#include "tests/app/screens/dashboard/cash_desk_page.h"

namespace varokan::app {
namespace {

using loop::settle;

// Each test draws one tile into an empty holder and reads its three parts by position: the
// heading, the value row and the row of desk cells. The big figure and its change are passed in by
// the test, while the cells are worked out from the sales records and the returns from the
// context's memory, so the two can be checked apart. Every sale built here has the same mixed
// payment method, which means the cash and card receipt counts can come only from the two parts.
Record tile_sale(const std::string& terminal, double cash, double card, bool refund = false) {
    Record s{{"terminal", terminal},
             {"total", cash + card},
             {"payment_method", "Qarışıq"},
             {"cash_part", cash},
             {"card_part", card}};
    if (refund) s["refund"] = true;
    return s;
}

class CashDeskTile : public kit_testing::CashDeskPage {
  protected:
    // The weight lets the tile's column take up the holder's width; without it the width checks
    // would measure a tile shrunk to its content.
    void draw(const Record& sales, double rev, std::optional<double> chg, double yest,
              int col = 0) {
        holder->columnconfigure(col, Record{{"weight", 1}});
        _kassa_tile(ctx, holder, col, sales, rev, chg, yest);
        settle();
    }
    // These positions hold for the first tile in a holder only, so drawing again needs a fresh
    // holder.
    ui::Widget* tile() { return child(holder, 0); }
    ui::Widget* heading() { return child(tile(), 0); }
    ui::Widget* value_row() { return child(tile(), 1); }
    ui::Widget* cells() { return child(tile(), 2); }
    ui::Widget* cell(std::size_t i) { return child(cells(), i); }
};

TEST_F(CashDeskTile, DesksInNameOrderThenTheTotal) {
    returns(Record{{"Kassa 1", 1}});
    // Kassa 2 first appears first; a mixed sale counts in both kinds; an older receipt
    // refunded today lowers the cash and counts in no receipt.
    const Record sales =
        Record::array({tile_sale("Kassa 2", 1234.5, 0), tile_sale("Kassa 1", 10, 5),
                       tile_sale("", 0.004, 0.005), tile_sale("Kassa 1", -20, 0, true)});
    // The figure matches the sales: 1234.5 + 15 + 0.009 - 20 = 1229.509, shown as 1,229.51. The
    // change of 12.46 keeps one decimal and becomes 12.5.
    draw(sales, 1229.51, 12.46, 1000);
    EXPECT_EQ(texts(heading()), (std::vector<std::string>{"💰", "Bugünkü satış — kassalar üzrə"}));
    EXPECT_EQ(fill_of(child(heading(), 0)), look._tint(look._accent(), 0.18));
    EXPECT_EQ(texts(value_row()),
              (std::vector<std::string>{"1,229.51 ₼", "  ▲ 12.5%", "  dünənə nisbətən"}));
    ASSERT_EQ(cells()->children().size(), 3u);
    // The sale without a terminal falls to Kassa 1. Its cash part of 0.004 is too small to count
    // as a cash receipt, but the card part of 0.005 counts, hence one cash and two card receipts.
    // Cash is 10 + 0.004 - 20 = -9.996, shown as -10.00; the refund adds no receipt.
    EXPECT_EQ(texts(cell(0)),
              (std::vector<std::string>{"● Kassa 1", "-4.99 ₼", "Nağd · 1", "-10.00", "Kart · 2",
                                        "5.01", "2 çek", "1 qaytarma"}));
    EXPECT_EQ(texts(cell(1)),
              (std::vector<std::string>{"● Kassa 2", "1,234.50 ₼", "Nağd · 1", "1 234.50",
                                        "Kart · 0", "0.00", "1 çek", "0 qaytarma"}));
    // Sums are added before rounding: cash 1234.5 - 9.996 = 1224.504 is shown as 1 224.50.
    EXPECT_EQ(texts(cell(2)),
              (std::vector<std::string>{"Cəmi", "1,229.51 ₼", "Nağd · 2", "1 224.50", "Kart · 2",
                                        "5.01", "3 çek", "1 qaytarma"}));
    EXPECT_EQ(color_of(label(cell(0), "1 qaytarma")), COLOR_RED);
    // A desk without returns still shows the count, but muted instead of red.
    EXPECT_EQ(color_of(label(cell(1), "0 qaytarma")), look._muted());
    EXPECT_EQ(color_of(label(cell(2), "Cəmi")), look._accent());
    EXPECT_EQ(text_of(cell(2)->cget("border_color")), look._tint(look._accent(), 0.5));
    EXPECT_EQ(text_of(cell(0)->cget("border_color")), look._border());
    EXPECT_EQ(fill_of(cell(0)), look._bg());
    // One pixel of slack allows for a width that does not divide evenly among the cells.
    EXPECT_NEAR(cell(0)->width(), cell(2)->width(), 1);
}

// Six desks: four cells; the total covers all six.
TEST_F(CashDeskTile, SixDesksShowFourAndTheTotalCoversAllSix) {
    Record sales = Record::array();
    for (int i = 1; i <= 6; ++i) sales.push_back(tile_sale("Kassa " + std::to_string(i), 10, 0));
    // The returns belong to a desk without a cell, so they can show up only in the total.
    returns(Record{{"Kassa 6", 2}});
    draw(sales, 60, std::nullopt, 0);
    ASSERT_EQ(cells()->children().size(), 5u);
    EXPECT_EQ(texts(cell(3)).front(), "● Kassa 4");
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(label(cell(i), "● Kassa 5"), nullptr);
    EXPECT_EQ(texts(cell(4)),
              (std::vector<std::string>{"Cəmi", "60.00 ₼", "Nağd · 6", "60.00", "Kart · 0",
                                        "0.00", "6 çek", "2 qaytarma"}));
}

TEST_F(CashDeskTile, TheChangeHasOneDecimalOrYesterdayIsShown) {
    struct Case {
        std::optional<double> chg;
        double yest;
        std::vector<std::string> row;
        const char* color;  // "accent", "red" or "" for no change label
    } cases[] = {
        {0.0, 10, {"0.00 ₼", "  ▲ 0.0%", "  dünənə nisbətən"}, "accent"},
        {-100.0, 10, {"0.00 ₼", "  ▼ 100.0%", "  dünənə nisbətən"}, "red"},
        {-0.3, 10, {"0.00 ₼", "  ▼ 0.3%", "  dünənə nisbətən"}, "red"},
        {std::nullopt, 0, {"0.00 ₼", "   dünən 0.00 ₼"}, ""},
    };
    // A change of zero points up in the accent colour. Unlike the cash-desk row, the tile shows
    // yesterday's amount even when it is 0.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.at(1));
        holder->destroy();
        fresh_holder();
        draw(Record::array({tile_sale("Kassa 1", 0, 0)}), 0, c.chg, c.yest);
        EXPECT_EQ(texts(value_row()), c.row);
        // The change or yesterday's amount is the second child, right after the big figure.
        ui::Widget* second = child(value_row(), 1);
        const std::string want = std::string(c.color) == "accent" ? look._accent()
                                 : std::string(c.color) == "red"  ? COLOR_RED
                                                                  : look._muted();
        EXPECT_EQ(color_of(second), want);
    }
}

TEST_F(CashDeskTile, ADayWithoutSalesShowsThisComputersDeskAndTheTileKeepsItsGapAtColumnZero) {
    // No terminal name is saved, only the client role, and the desk then shown is Kassa 2.
    net::save_config(Record{{"role", "client"}});
    draw(Record::array(), 0, std::nullopt, 0);
    // A lone desk gets no total cell beside it.
    ASSERT_EQ(cells()->children().size(), 1u);
    EXPECT_EQ(texts(cell(0)),
              (std::vector<std::string>{"● Kassa 2", "0.00 ₼", "Nağd · 0", "0.00", "Kart · 0",
                                        "0.00", "0 çek", "0 qaytarma"}));
    EXPECT_EQ(tile()->root_x() - holder->root_x(), 14);
    // The one cell fills the cell row.
    EXPECT_GE(cell(0)->width(), cells()->width() - 8);
}

TEST_F(CashDeskTile, BothThemes) {
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        // Opening the window anew also gives an empty holder, so the second theme's tile is again
        // the first child.
        open(mode);
        returns(Record{{"Kassa 2", 1}});
        draw(Record::array({tile_sale("Kassa 1", 120, 35.5), tile_sale("Kassa 2", 0, 64),
                            tile_sale("Kassa 3", 1234567.891, 0)}),
             1234767.39, -3.25, 900);
        EXPECT_EQ(fill_of(tile()), look._card());
        EXPECT_EQ(fill_of(cell(0)), look._bg());
        // A seven-digit amount checks that both thousands groups are separated and that .891 is
        // cut to two decimals.
        EXPECT_TRUE(has(cell(2), "1 234 567.89"));
        screenshot(std::string("cash_desk_tile_") + mode);
    }
}

}  // namespace
}  // namespace varokan::app
