// The dashboard's content card and key-figure card: the title row callers add to, the
// figure cards' places, lines and clicks, and their tint in both themes.
#include "app/screens/dashboard/dash_card.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/settings_page.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using loop::settle;

// Gives each test one row of three equal columns on the settings page, the place the figure cards
// are gridded into. Tests reach the cards through `row`, so a test that opens another window has
// to call make_row again before it builds any.
class DashCards : public kit_testing::SettingsPage {
  protected:
    void SetUp() override {
        SettingsPage::SetUp();
        // The row is made inside `body`, which belongs to the base fixture, so the base SetUp has
        // to run first.
        make_row();
    }
    void make_row() {
        row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        row->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
        // Columns sharing a uniform group get widths in proportion to their weights, here three
        // equal ones. Without it a card with a long figure would take more room than its
        // neighbours.
        for (int c = 0; c < 3; ++c)
            row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "kp"}});
    }
    ui::Widget* card(int n) { return row->children().at(n).get(); }
    // The texts of the labels under `w`, depth first.
    std::vector<std::string> texts(ui::Widget* w) {
        // A label's own text comes before those of its children, and siblings follow in the order
        // they were made, so the result also checks the order in which a card builds its parts.
        std::vector<std::string> out;
        for (const auto& c : w->children()) {
            if (auto* l = dynamic_cast<ui::Label*>(c.get())) out.push_back(text_of_widget(l));
            for (const std::string& t : texts(c.get())) out.push_back(t);
        }
        return out;
    }
    // The list starts with `w` itself, so clicks on a card's own background are covered along with
    // those on its parts.
    std::vector<ui::Widget*> all_widgets(ui::Widget* w) {
        std::vector<ui::Widget*> out{w};
        for (const auto& c : w->children())
            for (ui::Widget* d : all_widgets(c.get())) out.push_back(d);
        return out;
    }
    // The three cards differ on purpose: the first has four lines with an empty one in front, the
    // second has none, and the third has one line and the optional command. With the default empty
    // callback no card gets a command.
    void kpi_row(const ui::Callback& on_debts = {}) {
        _kpi_mini(look, row, 0, "💰", "Bu günkü satış", "1 245.50 ₼", COLOR_BLUE,
                  {"", "a", "b", "c"});
        _kpi_mini(look, row, 1, "🧾", "Çeklər", "38", COLOR_EMERALD);
        _kpi_mini(look, row, 2, "📒", "Nisyə", "640.00 ₼", COLOR_AMBER, {"7 müştəri"}, on_debts);
        settle();
    }
    ui::Frame* row = nullptr;
};

TEST_F(DashCards, KeyFigureCardsLineUpWithTheirFirstTwoLines) {
    kpi_row();
    ASSERT_EQ(row->children().size(), 3u);
    // The first card starts flush with the row and the gaps of 14 px lie between cards, so the
    // row's left edge lines up with whatever stands above it.
    EXPECT_EQ(card(0)->root_x(), row->root_x());
    EXPECT_EQ(card(1)->root_x() - (card(0)->root_x() + card(0)->width()), 14);
    EXPECT_EQ(card(2)->root_x() - (card(1)->root_x() + card(1)->width()), 14);
    // Icon, caption, figure, then the lines: an empty line is skipped, the third not shown.
    EXPECT_EQ(texts(card(0)),
              (std::vector<std::string>{"💰", "Bu günkü satış", "1 245.50 ₼", "a", "b"}));
    EXPECT_EQ(texts(card(1)), (std::vector<std::string>{"🧾", "Çeklər", "38"}));
}

TEST_F(DashCards, TheIconSquareIsTintedFromTheCardFill) {
    // The icon colour is the same COLOR_BLUE in both themes, so the two different tints come from
    // the theme's card fill.
    struct Case {
        const char* theme;
        const char* tint;
    } cases[] = {{"light", "#dce8fd"}, {"dark", "#1c2e40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // The row is made again after the window is opened, so that `row` belongs to the page in
        // the current theme before the cards are built.
        open_window(c.theme);
        make_row();
        kpi_row();
        // The square is found by position, as the first child of the card. A widget created before
        // it would make this test read the wrong fill.
        auto* square = card(0)->children().front().get();
        EXPECT_EQ(square->cget("fg_color"), Record(c.tint));
        screenshot(std::string("dash_kpi_") + c.theme);
    }
}

TEST_F(DashCards, ACardWithACommandTakesClicksEverywhereAndOthersNone) {
    int clicks = 0;
    kpi_row([&] { ++clicks; });
    for (ui::Widget* w : all_widgets(card(0))) click(w);
    EXPECT_EQ(clicks, 0);
    // The parts are collected before the clicks, and the total must equal their number exactly. A
    // part without a binding would leave the count short, and a click handled both by a part and
    // by the card around it would push it over.
    const auto parts = all_widgets(card(2));
    for (ui::Widget* w : parts) {
        EXPECT_EQ(tk({w->path(), "cget", "-cursor"}), "hand2");
        click(w);
    }
    EXPECT_EQ(clicks, static_cast<int>(parts.size()));
}

TEST_F(DashCards, AContentCardHasItsTitleRowAndStaysUnplacedUntilTheCallerPlacesIt) {
    // The card comes back built but not handed to any geometry manager, so the caller is free to
    // choose its cell. An empty answer from `winfo manager` proves this more strictly than the
    // unmapped state does.
    const DashCard c = _dash_card(look, row, "Satış dinamikası");
    settle();
    ASSERT_NE(c.head, nullptr);
    EXPECT_EQ(texts(c.card), (std::vector<std::string>{"Satış dinamikası"}));
    EXPECT_EQ(tk({"winfo", "ismapped", c.card->path()}), "0");
    EXPECT_EQ(tk({"winfo", "manager", c.card->path()}), "");
    // The caller's label goes into the head while the card itself is still unplaced. Its text
    // follows the title in the final list because it was created after it.
    c.head->make<ui::Label>(Record{{"text", "7 gün"}})->pack(Record{{"side", "right"}});
    c.card->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    settle();
    EXPECT_EQ(tk({"winfo", "ismapped", c.card->path()}), "1");
    EXPECT_EQ(texts(c.card), (std::vector<std::string>{"Satış dinamikası", "7 gün"}));
}

}  // namespace
}  // namespace varokan::app
