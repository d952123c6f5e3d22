// The held-sale tab strip as the cart redraw leaves it: the texts and colours of its tabs,
// the buttons each layout offers, its buttons updated in place while the number of tabs
// stays, and built anew when it changes.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "tests/app/screens/pos/cart_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Drives held sales through the till and reads the strip back from the live widgets as texts,
// colours and widget paths. Each test builds a layout, then opens, fills, switches or closes sales
// and compares what the strip shows. An unchanged list of paths means the buttons were updated in
// place, a changed one that they were made again. Indexes follow the building order: the tabs,
// then the close button when several sales are held, then the hold button in the "col" layout.
class TabStrip : public CartTest {
  protected:
    void TearDown() override {
        // The pictures end in dark mode, which is set outside the fixture, so it is put back here
        // for the next test.
        ui::set_appearance_mode("light");
        CartTest::TearDown();
    }
    // The buttons of the strip in building order.
    std::vector<ui::Button*> buttons() { return all<ui::Button>(page()->pos_tabs_frame); }
    Texts texts() {
        Texts out;
        for (ui::Button* b : buttons()) out.push_back(text_of(b));
        return out;
    }
    // Copies of the paths stay comparable after a redraw has destroyed the buttons they came from.
    Texts paths() {
        Texts out;
        for (ui::Button* b : buttons()) out.push_back(b->path());
        return out;
    }
    std::string opt(size_t k, const std::string& name) {
        return varokan::text_of(buttons().at(k)->cget(name));
    }
    // The counter gives c1, c2 and so on, so customers of the same name within a test stay
    // separate records.
    Record customer(const std::string& name) {
        const std::string id = "c" + std::to_string(++customers_);
        varokan::testing::insert_customer(db(), id, name, Record::object());
        return store().get_customer(id);
    }
    int customers_ = 0;
};

TEST_F(TabStrip, TheButtonsOfEachLayoutAndNumberOfSales) {
    struct Case {
        const char* layout;
        int sales;
        Texts texts;
    };
    const Case cases[] = {
        {"col", 1, {"🛒 Satış", "＋ Gözlət F8"}},
        {"col", 2, {"Satış 1", "Satış 2", "✕", "＋ Gözlət F8"}},
        {"", 1, {"🛒 Satış"}},
        {"", 2, {"Satış 1", "Satış 2", "✕"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("layout '") + c.layout + "', sales " + std::to_string(c.sales));
        // The cases share one till, so sales opened by the previous case would spoil the count.
        till().drop_held_sales();
        build(c.layout);
        for (int k = 1; k < c.sales; ++k) till()._pos_new_tab();
        EXPECT_EQ(texts(), c.texts);
        // A new tab becomes the active one, so with 2 sales the active index is 1 and the close
        // button follows at index 2.
        const size_t active = static_cast<size_t>(c.sales - 1);
        EXPECT_EQ(opt(active, "fg_color"), COLOR_EMERALD);
        EXPECT_EQ(opt(active, "text_color"), "white");
        if (c.sales > 1) {
            EXPECT_EQ(opt(0, "text_color"), till().ctx().look()._muted()) << "another tab is muted";
            EXPECT_EQ(opt(c.sales, "text_color"), COLOR_RED) << "the close button";
        }
    }
}

TEST_F(TabStrip, AScanChangesOnlyTheActiveTabInPlace) {
    build("col");
    till()._pos_new_tab();
    const Texts built = paths();
    ASSERT_TRUE(till()._add_to_cart(plov));
    EXPECT_EQ(texts(), (Texts{"Satış 1", "Satış 2 · 1", "✕", "＋ Gözlət F8"}));
    EXPECT_EQ(paths(), built) << "no button was made anew";
    // A piece more of a product already in the sale: the count is of lines, nothing moves.
    ASSERT_TRUE(till()._add_to_cart(plov));
    EXPECT_EQ(texts(), (Texts{"Satış 1", "Satış 2 · 1", "✕", "＋ Gözlət F8"}));

    till().cart_customer = customer("Məhəmmədəli Quliyev");
    till()._refresh_cart();
    // The name is cut to eight letters, not bytes: ə takes two bytes in UTF-8.
    EXPECT_EQ(texts()[1], "Satış 2 · 1 · Məhəmməd");
    till().held_sales()._pos_switch_tab(0);  // switching recolours both tabs in place
    EXPECT_EQ(paths(), built);
    EXPECT_EQ(opt(0, "fg_color"), COLOR_EMERALD);
    EXPECT_NE(opt(1, "fg_color"), COLOR_EMERALD);
    EXPECT_EQ(texts()[1], "Satış 2 · 1 · Məhəmməd") << "a held sale shows its own record";
}

TEST_F(TabStrip, AChangeInTheNumberOfSalesBuildsTheStripAnew) {
    build("col");
    till()._pos_new_tab();
    ASSERT_TRUE(till()._add_to_cart(milk));
    const Texts two = paths();
    for (int k = 0; k < 4; ++k) till()._pos_new_tab();
    EXPECT_NE(paths()[0], two[0]);
    EXPECT_EQ(buttons().back()->cget("state"), "disabled") << "six sales held";
    button(page()->pos_tabs_frame, "✕")->invoke();  // the sixth, empty sale closes at once
    // Five tabs, the close button and the hold button.
    EXPECT_EQ(buttons().size(), 7u);
    EXPECT_EQ(buttons().back()->cget("state"), "normal");
    while (till().held_sales()._pos_tabs->size() > 2) {
        // Closing acts on the active sale, so the last, empty one is chosen each time and the milk
        // sale at index 1 survives.
        till().held_sales()._pos_switch_tab(static_cast<int>(till().held_sales()._pos_tabs->size()) - 1);
        button(page()->pos_tabs_frame, "✕")->invoke();
    }
    till().held_sales()._pos_switch_tab(0);
    button(page()->pos_tabs_frame, "✕")->invoke();
    EXPECT_EQ(texts(), (Texts{"🛒 Satış · 1", "＋ Gözlət F8"})) << "one sale left: no number, no close";
}

TEST_F(TabStrip, ButtonsDestroyedFromOutsideAreMadeAgain) {
    build("col");
    till()._pos_new_tab();
    // The number of sales stays 2, so a redraw that went by the count alone would update a dead
    // button.
    ui::Tk::get().call({"destroy", buttons()[0]->path()});
    till()._refresh_cart();
    ASSERT_EQ(texts(), (Texts{"Satış 1", "Satış 2", "✕", "＋ Gözlət F8"}));
    EXPECT_TRUE(buttons()[0]->exists());
}

TEST_F(TabStrip, ManySalesWrapWithinTheCartColumn) {
    build("col");
    for (int k = 0; k < 5; ++k) {
        if (k) till()._pos_new_tab();
        ASSERT_TRUE(till()._add_to_cart(k % 2 ? milk : plov));
        till().cart_customer = customer("Aysel Məmmədova");
        till()._refresh_cart();
    }
    // Requested sizes are reliable only once Tk has handled its pending layout work.
    loop::settle();
    const int column = page()->_pos_cart_frame->width();
    EXPECT_LE(page()->pos_tabs_frame->req_width(), column);
    // One and a half button heights tell the cases apart: for a 30 pixel button the limit is 45,
    // above one row with slight padding and below two rows at 60.
    EXPECT_GT(page()->pos_tabs_frame->req_height(), buttons()[0]->req_height() * 3 / 2) << "two rows or more";
}

class TabStripPictures : public TabStrip {};

TEST_F(TabStripPictures, SeveralSalesLightAndDark) {
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col"}) {
            ui::set_appearance_mode(mode);
            till().drop_held_sales();
            build(layout);
            ASSERT_TRUE(till()._add_to_cart(plov, 2));
            ASSERT_TRUE(till()._add_to_cart(tea));
            till().cart_customer = customer("Aysel Məmmədova");
            till()._pos_new_tab();
            ASSERT_TRUE(till()._add_to_cart(milk));
            till()._pos_new_tab();
            // The active tab then stands between a filled sale and an empty one.
            till().held_sales()._pos_switch_tab(1);
            loop::wait(150);
            // The empty layout name becomes "classic", so each of the four passes writes its own
            // picture, such as tab_strip_classic_light.
            loop::screenshot(std::string("tab_strip_") + (*layout ? layout : "classic") + "_" + mode,
                             page()->_pos_cart_frame->path());
        }
}

}  // namespace
}  // namespace varokan::app::pos_test
