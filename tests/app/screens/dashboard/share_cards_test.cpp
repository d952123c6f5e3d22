// The split card by cash desk and the payment share card in a bare window: the split card's
// cells, lines between them, colours and total; the payment card's bar fill against its
// share; both cards' gaps in a row of cards and both themes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/screens/dashboard/payment_card.h"
#include "app/screens/dashboard/split_card.h"
#include "tests/app/screens/dashboard/cash_desk_page.h"

namespace varokan::app {
namespace {

using loop::settle;

// Base colour handed to the split card and also fed to tint(), so the expected shades come from
// the same value as the drawn ones.
constexpr const char* SPLIT_BLUE = "#3b82f6";

// Draws cards into the inherited holder and reaches their parts by child position: in a split card
// child 0 is the heading, child 1 the body with the desks and the last child the total. A change
// in the order in which a card creates its children breaks these accessors.
class ShareCards : public kit_testing::CashDeskPage {
  protected:
    void SetUp() override {
        CashDeskPage::SetUp();
        // Must follow the base SetUp, because columns() already works on holder.
        columns();
    }
    void columns() {
        // The shared uniform group keeps the three columns equally wide whatever the cards in them
        // ask for.
        for (int c = 0; c < 3; ++c)
            holder->columnconfigure(c, Record{{"weight", 1}, {"uniform", "sc"}});
    }
    void split(const std::vector<SplitPart>& parts, int col = 0, const std::string& icon = "") {
        _split_card(look, holder, col, "Nağd satış", icon, SPLIT_BLUE, parts);
        // Pending layout has to run before a test reads widths or root positions.
        settle();
    }
    // pct alone drives the bar; pct_text is a separate argument, so the default text may disagree
    // with the pct a test passes.
    void payment(double pct, int col = 0, const std::string& pct_text = "ümumi satışın 40%-i") {
        _payment_card(look, holder, col, "💳  Kart", "1,250.00 ₼", "bu gün", pct_text, "#8B5CF6",
                      pct);
        settle();
    }
    ui::Widget* card(std::size_t i = 0) { return child(holder, i); }
    ui::Widget* split_body() { return child(card(), 1); }
    std::string tint(double t) { return look._tint(SPLIT_BLUE, t); }
    // The payment card's track and its fill.
    ui::Widget* track() { return child(card(), 2); }
    ui::Widget* fill() { return child(track(), 0); }
};

TEST_F(ShareCards, TheSplitCardHasACellPerDeskWithLinesBetweenAndTheTotal) {
    // The parts add up to 1234.5 + 0 - 12.5 + 0.001 + 40 = 1262.001, which the total line shows as
    // 1,262.00 ₼.
    split({{"Kassa 1", 1234.5, 12},
           {"Kassa 2", 0, 0},
           {"Kassa 3", -12.5, 1},
           {"Kassa 4", 0.001, 1},
           {"Kassa 5", 40, 3}});
    EXPECT_EQ(texts(child(card(), 0)), (std::vector<std::string>{"Nağd satış"}));
    ui::Widget* body = split_body();
    // Five cells at the even columns, four lines at the odd ones.
    ASSERT_EQ(body->children().size(), 9u);
    // Pairs are row, then column. Child index and column agree here, so desk n, counted from 0, is
    // child 2n: Kassa 2 is child 2 and Kassa 4 is child 6.
    std::vector<std::pair<int, int>> places;
    for (const auto& c : body->children()) places.push_back(cell_of(c.get()));
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{
                          {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}}));
    EXPECT_EQ(texts(child(body, 0)),
              (std::vector<std::string>{"Kassa 1", "1,234.50 ₼", "12 satış"}));
    EXPECT_EQ(fill_of(child(body, 1)), tint(0.4));
    EXPECT_EQ(child(body, 1)->width(), 1);
    EXPECT_EQ(color_of(label(body, "1,234.50 ₼")), look._text());
    // Zero is shown in the half tint; a negative amount and one that reads 0.00 ₼ but is not
    // zero in the main colour.
    ui::Widget* zero = child(child(body, 2), 1);
    EXPECT_EQ(text_of(zero->cget("text")), "0.00 ₼");
    EXPECT_EQ(color_of(zero), tint(0.5));
    EXPECT_EQ(color_of(label(body, "-12.50 ₼")), look._text());
    // 0.001 rounds to the same text as zero, so only the colour shows that the choice rests on the
    // amount and not on its formatted text.
    ui::Widget* tiny = child(child(body, 6), 1);
    EXPECT_EQ(text_of(tiny->cget("text")), "0.00 ₼");
    EXPECT_EQ(color_of(tiny), look._text());
    EXPECT_EQ(texts(card()->children().back().get()),
              (std::vector<std::string>{"Cəmi", "1,262.00 ₼"}));
    EXPECT_EQ(color_of(label(card(), "1,262.00 ₼")), SPLIT_BLUE);
}

TEST_F(ShareCards, AnEmptySplitCardShowsOnlyItsHeadingAndAZeroTotal) {
    split({});
    EXPECT_TRUE(split_body()->children().empty());
    EXPECT_EQ(texts(card()), (std::vector<std::string>{"Nağd satış", "Cəmi", "0.00 ₼"}));
}

TEST_F(ShareCards, OneDeskFillsTheBodyAndAnIconStandsAtTheRight) {
    split({{"Kassa 1", 80, 4}}, 0, "💵");
    ASSERT_EQ(split_body()->children().size(), 1u);
    EXPECT_GE(child(split_body(), 0)->width(), split_body()->width() - 1);
    EXPECT_EQ(texts(card()), (std::vector<std::string>{"Nağd satış", "💵", "Kassa 1", "80.00 ₼",
                                                       "4 satış", "Cəmi", "80.00 ₼"}));
    // The list of texts does not prove where they stand on screen, so the side is checked
    // separately.
    EXPECT_TRUE(left_of(label(card(), "Nağd satış"), label(card(), "💵")));
}

TEST_F(ShareCards, CardsInARowKeepATenPixelGapAfterTheFirst) {
    split({{"Kassa 1", 1, 1}}, 0);
    payment(40, 1);
    split({{"Kassa 1", 1, 1}}, 2);
    EXPECT_EQ(card(0)->root_x(), holder->root_x());
    // The gap is the next card's left edge minus the previous card's right edge. Mixing both kinds
    // of card checks that they leave the same space.
    EXPECT_EQ(card(1)->root_x() - (card(0)->root_x() + card(0)->width()), 10);
    EXPECT_EQ(card(2)->root_x() - (card(1)->root_x() + card(1)->width()), 10);
}

TEST_F(ShareCards, ThePaymentBarFollowsTheShareWithASliverAndNoCap) {
    struct Case {
        // The fill is pct / 100 with a floor of 0.01: 0.5 would give 0.005 and is raised to 0.01,
        // while 150 stays 1.5.
        double pct, fill;
    } cases[] = {{0, 0.01}, {-20, 0.01}, {0.5, 0.01}, {37.5, 0.375}, {100, 1.0}, {150, 1.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(payment_fill(c.pct), c.fill) << c.pct;
    // A share that is not finite has no bar length and is refused with an exception.
    EXPECT_THROW(payment_fill(std::nan("")), std::invalid_argument);
    EXPECT_THROW(payment_fill(std::numeric_limits<double>::infinity()), std::invalid_argument);

    // A text without any number shows that the label is printed as given and the bar still follows
    // 37.5.
    payment(37.5, 0, "hər hansı mətn");
    EXPECT_EQ(texts(card()),
              (std::vector<std::string>{"💳  Kart", "bu gün", "1,250.00 ₼", "hər hansı mətn"}));
    // One pixel of tolerance, since the drawn width is a whole number of pixels.
    EXPECT_NEAR(fill()->width(), track()->width() * 0.375, 1);
    EXPECT_EQ(fill()->height(), track()->height());
    EXPECT_EQ(fill_of(fill()), "#8B5CF6");
    EXPECT_EQ(fill_of(track()), look._bg());
    EXPECT_EQ(color_of(label(card(), "1,250.00 ₼")), "#8B5CF6");
    EXPECT_EQ(font_of(label(card(), "1,250.00 ₼")), std::make_pair(28, true));
}

TEST_F(ShareCards, BothThemes) {
    struct Case {
        const char* mode;
        double fill, border;
    } cases[] = {{"light", 0.07, 0.35}, {"dark", 0.13, 0.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // card(0) below must be the split card of this pass, so the test relies on open() leaving
        // an empty holder each time.
        open(c.mode);
        for (int col = 0; col < 3; ++col)
            holder->columnconfigure(col, Record{{"weight", col == 0 ? 2 : 1}});
        split({{"Kassa 1", 820.4, 31}, {"Kassa 2", 0, 0}, {"Kassa 3", 125, 6}}, 0, "💵");
        payment(62.5, 1, "ümumi satışın 62.5%-i");
        // Called directly because payment() fixes the title, amount and colour; a share of 0 also
        // puts the thinnest bar in the picture.
        _payment_card(look, holder, 2, "💵  Nağd", "312.00 ₼", "bu gün", "ümumi satışın 0%-i",
                      "#16a34a", 0);
        settle();
        // tint() goes through the current look, so each pass compares against its own theme. Only
        // the split card is tinted; the payment card keeps the plain card colour.
        EXPECT_EQ(fill_of(card(0)), tint(c.fill));
        EXPECT_EQ(text_of(card(0)->cget("border_color")), tint(c.border));
        EXPECT_EQ(fill_of(card(1)), look._card());
        screenshot(std::string("share_cards_") + c.mode);
    }
}

}  // namespace
}  // namespace varokan::app
