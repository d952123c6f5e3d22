// The cash-desk card in a bare window: one box per listed desk and the overall box over the
// listed desks (their sales and their returns), the heading strip, fmt_money amounts, the
// counts' colours and the tints of both themes.
#include "app/screens/dashboard/cash_desk_cards.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/screens/dashboard/cash_desk_page.h"

namespace varokan::app {
namespace {

using loop::settle;

// Builds one sale line with both payment parts stored, so the figures take them as they are. The
// total is their sum and cannot disagree with them.
Record card_sale(const Record& terminal, double cash, double card, bool refund = false) {
    Record s{{"total", cash + card},
             {"payment_method", "Qarışıq"},
             {"cash_part", cash},
             {"card_part", card}};
    // A null terminal leaves the field out, while an empty string is stored as such. Both kinds of
    // line must end up at Kassa 1.
    if (!terminal.is_null()) s["terminal"] = terminal;
    if (refund) s["refund"] = true;
    return s;
}

class CashDeskCard : public kit_testing::CashDeskPage {
  protected:
    // Four columns of equal weight are set up before the card is placed, so its span can be
    // checked. settle() lets the layout finish; sizes and positions read earlier would not be
    // final.
    void draw(const Texts& terms, const Record& sales, const HeadFigures& head = {}) {
        for (int c = 0; c < 4; ++c) holder->columnconfigure(c, Record{{"weight", 1}});
        _kassa_card(ctx, holder, 0, terms, sales, head);
        settle();
    }
    ui::Widget* card() { return child(holder, 0); }
    // The body is the card's last child whether or not there is a heading strip above it.
    ui::Widget* body() { return card()->children().back().get(); }
    ui::Widget* box(std::size_t i) { return child(body(), i); }
    std::string tint(double t) { return look._tint(COLOR_EMERALD, t); }
};

TEST_F(CashDeskCard, ListedDesksAndTheOverallBoxOfThoseDesksOnly) {
    returns(Record{{"Kassa 1", 2}, {"Kassa 9", 4}});
    // Kassa 1 also gets the two lines without a desk name: cash 1234.50 + 30 = 1264.50, card 70 -
    // 20 = 50.00. The refund lowers the card amount but is not a receipt, so the box counts two
    // sales. At Kassa 2 the cash part of 0.004 is too small to count as a cash sale, while the
    // card part of 0.005 counts and shows as 0.01.
    const Record sales = Record::array(
        {card_sale("Kassa 1", 1234.5, 0), card_sale(nullptr, 30, 70), card_sale("", 0, -20, true),
         card_sale("Kassa 2", 0.004, 0.005), card_sale("Kassa 9", 500, 0)});
    draw({"Kassa 1", "Kassa 2"}, sales);
    ASSERT_EQ(body()->children().size(), 3u);
    EXPECT_EQ(texts(box(0)), (std::vector<std::string>{"Kassa 1", "Nağd", "2 satış", "1,264.50 ₼",
                                                       "Kart", "1 satış", "50.00 ₼", "Yekun",
                                                       "1,314.50 ₼", "2 satış", "2 qaytarma"}));
    EXPECT_EQ(texts(box(1)),
              (std::vector<std::string>{"Kassa 2", "Nağd", "0 satış", "0.00 ₼", "Kart", "1 satış",
                                        "0.01 ₼", "Yekun", "0.01 ₼", "1 satış", "0 qaytarma"}));
    // Kassa 9 is not listed: neither its sale nor its returns are in the overall box.
    EXPECT_EQ(texts(box(2)),
              (std::vector<std::string>{"Ümumi satış", "Nağd", "2 satış", "1,264.50 ₼", "Kart",
                                        "2 satış", "50.01 ₼", "Yekun", "1,314.51 ₼", "3 satış",
                                        "2 qaytarma"}));
    // A count of zero is muted, whether of sales or returns; returns above zero turn red.
    EXPECT_EQ(color_of(label(box(1), "0 satış")), look._muted());
    EXPECT_EQ(color_of(label(box(1), "0 qaytarma")), look._muted());
    EXPECT_EQ(color_of(label(box(0), "2 qaytarma")), COLOR_RED);
    EXPECT_EQ(color_of(label(box(0), "1 satış")), look._text());
    EXPECT_EQ(color_of(label(box(2), "Ümumi satış")), COLOR_EMERALD);
    EXPECT_EQ(color_of(label(box(2), "1,314.51 ₼")), COLOR_EMERALD);
    EXPECT_EQ(font_of(label(box(2), "1,314.51 ₼")), std::make_pair(16, true));
    // Widths may differ by one pixel, since the row's width need not divide evenly among the
    // boxes.
    EXPECT_NEAR(box(0)->width(), box(2)->width(), 1);
    EXPECT_EQ(box(0)->height(), box(2)->height());
    EXPECT_EQ(cell_of(card()), std::make_pair(0, 0));
    // The span is asked of Tk itself: the card must cover all four columns that draw() set up.
    EXPECT_EQ(tk({"dict", "get", tk({"grid", "info", card()->path()}), "-columnspan"}), "4");
}

TEST_F(CashDeskCard, NoListedDeskLeavesTheOverallBoxAloneAndNoStrip) {
    // Kassa 1 has a sale and returns but is not listed, so the overall box must stay at zero.
    returns(Record{{"Kassa 1", 2}});
    draw({}, Record::array({card_sale("Kassa 1", 10, 0)}));
    ASSERT_EQ(body()->children().size(), 1u);
    EXPECT_EQ(texts(box(0)), (std::vector<std::string>{"Ümumi satış", "Nağd", "0 satış", "0.00 ₼",
                                                       "Kart", "0 satış", "0.00 ₼", "Yekun",
                                                       "0.00 ₼", "0 satış", "0 qaytarma"}));
    // The title row, then the body: no heading strip.
    EXPECT_EQ(card()->children().size(), 2u);
}

TEST_F(CashDeskCard, TheHeadingStripShowsTheFirstTwoValuesLarger) {
    draw({"Kassa 1"}, Record::array(),
         {{"Bu gün", "92.00 ₼"}, {"Çek", "4"}, {"Orta çek", "23.00 ₼"}});
    ASSERT_EQ(card()->children().size(), 3u);
    ui::Widget* strip = child(card(), 1);
    EXPECT_EQ(texts(strip), (std::vector<std::string>{"Bu gün", "  92.00 ₼", "Çek", "  4",
                                                      "Orta çek", "  23.00 ₼"}));
    // font_of gives the size and whether the font is bold: 15 for the leading values, 13 for the
    // third, which also keeps the plain text colour.
    EXPECT_EQ(font_of(label(strip, "  92.00 ₼")), std::make_pair(15, true));
    EXPECT_EQ(color_of(label(strip, "  4")), COLOR_EMERALD);
    EXPECT_EQ(font_of(label(strip, "  23.00 ₼")), std::make_pair(13, true));
    EXPECT_EQ(color_of(label(strip, "  23.00 ₼")), look._text());
    // The gap runs from the right edge of the first figure to the left edge of the second.
    EXPECT_EQ(child(strip, 1)->root_x() - (child(strip, 0)->root_x() + child(strip, 0)->width()),
              22);
    EXPECT_EQ(texts(child(card(), 0)), (std::vector<std::string>{"Bugünkü satış — kassalar üzrə"}));
}

TEST_F(CashDeskCard, TenDesksGiveElevenEqualBoxesInOneRow) {
    Texts terms;
    for (int i = 1; i <= 10; ++i) terms.push_back("Kassa " + std::to_string(i));
    draw(terms, Record::array());
    ASSERT_EQ(body()->children().size(), 11u);
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(cell_of(box(i)), std::make_pair(0, static_cast<int>(i)));
}

// The numbers in the cases are the strengths of emerald passed to _tint. The overall box is filled
// more strongly than a desk's in both themes.
TEST_F(CashDeskCard, TheTintsFollowTheAppearance) {
    struct Case {
        const char* mode;
        double card, border, desk_fill, overall_fill;
    } cases[] = {{"light", 0.07, 0.35, 0.04, 0.14}, {"dark", 0.13, 0.45, 0.08, 0.22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each round opens its own theme before drawing, so the card and the expected tints are
        // worked out for the same appearance.
        open(c.mode);
        returns(Record{{"Kassa 2", 1}});
        draw({"Kassa 1", "Kassa 2"},
             Record::array({card_sale("Kassa 1", 120, 35.5), card_sale("Kassa 2", 0, 64)}),
             {{"Bu gün", "219.50 ₼"}, {"Çek", "2"}});
        EXPECT_EQ(fill_of(card()), tint(c.card));
        EXPECT_EQ(text_of(card()->cget("border_color")), tint(c.border));
        EXPECT_EQ(fill_of(box(0)), tint(c.desk_fill));
        EXPECT_EQ(fill_of(box(2)), tint(c.overall_fill));
        // The box borders use the same strengths in both themes, so they are written here and not
        // in the cases.
        EXPECT_EQ(text_of(box(0)->cget("border_color")), tint(0.32));
        EXPECT_EQ(text_of(box(2)->cget("border_color")), tint(0.55));
        screenshot(std::string("cash_desk_card_") + c.mode);
    }
}

}  // namespace
}  // namespace varokan::app
