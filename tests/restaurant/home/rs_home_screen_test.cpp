// The restaurant home page in the real window: its header, its figures checked against
// the database, the attention list shown or not, the quick links per role, the new
// product started from "Yeni məhsul", and the line that opens the dishes without a recipe.
#include <gtest/gtest.h>

#include <iostream>

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/home/home_fixture.h"

namespace varokan::restaurant {
namespace {

// The labels under `w`, in tree order.
std::vector<ui::Widget*> labels(ui::Widget& w) {
    // A depth-first walk: a label is listed before whatever lies under it, and siblings keep their
    // order. The pointers are borrowed from the widget tree, so they must not be used once the
    // page has been rebuilt.
    std::vector<ui::Widget*> out;
    for (const auto& child : w.children()) {
        if (child->kind() == "Label") out.push_back(child.get());
        for (ui::Widget* l : labels(*child)) out.push_back(l);
    }
    return out;
}

// Compares whole texts, so a greeting has to match to the last space; a label that merely contains
// `text` does not count.
bool has(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class RsHomeScreenTest : public RsHomeTest {
  protected:
    // The faked time is set through a free function and not on the window, so it is lifted here;
    // otherwise a later test could start with this one's clock.
    void TearDown() override {
        set_fake_now(std::nullopt);
        RsHomeTest::TearDown();
    }
    // Runs a query written in the test itself, so a number on the page is compared with the tables
    // and not with the code that produced it.
    double figure(const std::string& sql) {
        return number_of(rs().conn().scalar(sql));
    }
    // The figures' values and captions, and the colour of each value.
    Texts figure_texts(RsHomeScreen& s) { return label_texts(*s._home_figures); }
    Texts figure_colours(RsHomeScreen& s) {
        Texts out;
        // The labels come in pairs, value then caption. Eight of them give the indexes 0, 2, 4 and
        // 6, so entry 2 of the result is the colour of the low-stock count.
        const std::vector<ui::Widget*> all = labels(*s._home_figures);
        for (size_t i = 0; i < all.size(); i += 2) out.push_back(text_of(all[i]->cget("text_color")));
        return out;
    }
};

// A low-stock count of zero is no alarm: the third figure keeps the plain text colour like the
// others, and the attention box holds just its heading and one reassuring line.
TEST_F(RsHomeScreenTest, AFreshRestaurantShowsZerosAndNothingToAttend) {
    // The business name and the clock are set before home(), because the header is worded while
    // the page is being built.
    window->settings["business_name"] = "Çinar";
    set_fake_now(local_time(2026, 3, 7, 9, 0));
    RsHomeScreen& s = home();
    const Texts page = label_texts(*window->content_parent());
    EXPECT_TRUE(has(page, "Sabahınız xeyir, Aysel"));
    EXPECT_TRUE(has(page, "07.03.2026  ·  Çinar"));
    EXPECT_EQ(figure_texts(s), (Texts{"0", "menyuda", "0", "xammal", "0", "azalan / bitən",
                                      fmt_money(0.0), "anbarın dəyəri (maya)"}));
    const std::string text = window->look()._text();
    EXPECT_EQ(figure_colours(s), (Texts{text, text, text, text}));
    EXPECT_EQ(label_texts(*s._home_attention), (Texts{"DİQQƏT", "Hər şey qaydasındadır."}));
    std::cout << app::loop::screenshot("rs_home_fresh") << "\n";
}

// Kola, Plov and Dolma make the 3 on the menu; Ayran has its menu flag off. Un, Yağ and Düyü are
// the raw materials, and of the stocked products Yağ and Düyü are the 2 running low.
TEST_F(RsHomeScreenTest, FiguresAndAttentionFromTheDatabase) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}, {"cost", 1.2}});
    const std::string oil = add("Yağ", "raw", Record{{"unit", "l"}, {"cost", 4.5}});
    const std::string rice = add("Düyü", "raw", Record{{"unit", "kq"}, {"cost", 3}, {"min_stock", 5}});
    const std::string cola = add("Kola", "goods", Record{{"price", 1.5}, {"cost", 0.8}, {"rs_menu", 1}});
    const std::string plov = add("Plov", "dish", Record{{"price", 8}, {"category", "İsti"}, {"rs_menu", 1}});
    add("Dolma", "dish", Record{{"price", 7}, {"rs_menu", 1}});
    add("Ayran", "dish", Record{{"price", 1}, {"rs_menu", 0}});
    // This leaves Dolma and Ayran without a recipe. Ayran is counted in the attention line
    // although it is off the menu.
    give_recipe(plov, rice);
    set(flour, "stock = 20");
    set(oil, "stock = -2");
    set(rice, "stock = 5");  // at its minimum: listed
    set(cola, "stock = 30");
    set_fake_now(local_time(2026, 3, 7, 19, 30));
    RsHomeScreen& s = home();

    // The expected numbers are read after the page is built, since opening it may rewrite stored
    // costs; a value read earlier could disagree with the page.
    const double menu = figure(
        "SELECT COUNT(*) FROM products WHERE archived = 0 AND rs_kind IN ('dish', 'goods') "
        "AND rs_menu = 1");
    const double raw = figure("SELECT COUNT(*) FROM products WHERE archived = 0 AND rs_kind = 'raw'");
    const double low = figure(
        "SELECT COUNT(*) FROM products WHERE archived = 0 AND rs_kind IN ('goods', 'raw', 'semi') "
        "AND stock <= min_stock");
    // Negative stock counts as zero and must not lower the total: 20 × 1.2 for Un, 0 for Yağ, 5 ×
    // 3 for Düyü and 30 × 0.8 for Kola give 63.
    const double value = figure(
        "SELECT SUM(MAX(stock, 0) * cost) FROM products WHERE archived = 0 "
        "AND rs_kind IN ('goods', 'raw', 'semi')");
    ASSERT_EQ(menu, 3);  // the fixture is what the figures below are checked against
    ASSERT_EQ(low, 2);
    EXPECT_EQ(figure_texts(s), (Texts{"3", "menyuda", std::to_string(int(raw)), "xammal", "2",
                                      "azalan / bitən", fmt_money(value), "anbarın dəyəri (maya)"}));
    EXPECT_EQ(figure_colours(s)[2], BRICK);

    EXPECT_TRUE(has(label_texts(*window->content_parent()), "Axşamınız xeyir, Aysel"));
    // Each low product gives a name and a state, and the recipe line follows them. Stock of -2
    // reads as used up, while 5 at a minimum of 5 is still shown as a remainder.
    EXPECT_EQ(label_texts(*s._home_attention),
              (Texts{"DİQQƏT", "Yağ", "bitib", "Düyü", "qalıb 5 kq", "2 yeməyin resepti yoxdur  →",
                     "Dolma, Ayran   ·   birbaşa satılanları hazır mal edin"}));
    std::cout << app::loop::screenshot("rs_home_data") << "\n";
}

// The stock is valued at costs that agree with the recipes: a semi-finished product whose
// stored cost went stale is valued at its recipe's cost.
TEST_F(RsHomeScreenTest, TheStockIsValuedAfterTheRecipeCostsAreRecomputed) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}, {"cost", 2}});
    const std::string dough = add("Xəmir", "semi", Record{{"unit", "kq"}});
    // The line is inserted by plain SQL and the cost is then forced to 0, so the right cost can
    // come back only through the recomputation done on the way to the page.
    give_recipe(dough, flour);
    set(dough, "cost = 0, stock = 10");
    RsHomeScreen& s = home();
    // Read after home(), when the cost has been recomputed. Index 6 of the labels below is the
    // fourth value, the worth of the stock.
    const double cost = number_of(rs().conn().scalar("SELECT cost FROM products WHERE id = ?", {dough}));
    EXPECT_GT(cost, 0);
    EXPECT_EQ(label_texts(*s._home_figures)[6], fmt_money(10 * cost));
}

// The colour bar of each attention line says how urgent it is.
TEST_F(RsHomeScreenTest, AttentionBarsTakeTheirColours) {
    const std::string oil = add("Yağ", "raw", Record{{"unit", "l"}});
    const std::string rice = add("Düyü", "raw", Record{{"unit", "kq"}, {"min_stock", 5}});
    set(oil, "stock = -2");
    set(rice, "stock = 1");
    add("Dolma", "dish");
    RsHomeScreen& s = home();
    Texts bars;
    // The heading is a Label and is passed over by the kind check. In each row's frame the bar is
    // the first child, so a change of packing order in the row would break this lookup.
    for (const auto& row : s._home_attention->children())
        if (row->kind() == "Frame" && !row->children().empty())
            bars.push_back(text_of(row->children().front()->cget("fg_color")));
    EXPECT_EQ(bars, (Texts{BRICK, OCHRE, OCHRE}));
}

struct LinkCase {
    const char* what;
    std::optional<Texts> allowed;  // none: the role's own views
    const char* role;
    Texts links;
};

TEST_F(RsHomeScreenTest, QuickLinksPerRole) {
    // The last case overrides the role's views with two that have no quick link, which gives an
    // empty row of buttons for a role that otherwise has four.
    const LinkCase cases[] = {
        {"administrator", std::nullopt, "Admin",
         {"Front office", "Yeni məhsul", "Mal qəbulu", "İnventarizasiya", "Kalkulyasiya"}},
        {"operator", std::nullopt, "Operator",
         {"Yeni məhsul", "Mal qəbulu", "İnventarizasiya", "Kalkulyasiya"}},
        {"cashier", std::nullopt, "Kassir", {"Front office"}},
        {"none of the five", Texts{"home", "stock"}, "Operator", {}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before home(), which builds the links. An empty value also takes back what an
        // earlier case put here.
        window->allowed = c.allowed;
        RsHomeScreen& s = home(c.role);
        EXPECT_EQ(button_texts(*s._home_links), c.links);
        EXPECT_EQ(label_texts(*s._home_links), Texts{"TEZ KEÇİD"});
    }
}

TEST_F(RsHomeScreenTest, NewProductOpensTheCatalogueWithAnEmptyEditor) {
    RsHomeScreen& s = home();
    press(*s._home_links, "Yeni məhsul");
    EXPECT_EQ(window->current_view, "products");
    RsProductsScreen* catalogue = RsProductsScreen::live(*window);
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(catalogue->form_, nullptr);
    EXPECT_FALSE(catalogue->form_->pid);
    // The request was one-shot: the next opening shows the placeholder.
    window->_navigate("products");
    app::loop::settle();
    // Navigating builds the screen anew, so the earlier pointer is not reused; the live screen is
    // asked for again.
    catalogue = RsProductsScreen::live(*window);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->form_, nullptr);
}

TEST_F(RsHomeScreenTest, OnlyTheRecipeLineOpensTheDialog) {
    const std::string oil = add("Yağ", "raw", Record{{"unit", "l"}});
    set(oil, "stock = 0");
    add("Dolma", "dish");
    RsHomeScreen& s = home();
    click(*find(*s._home_attention, "Label", "Yağ"));
    EXPECT_EQ(RsNoRecipeDialog::open_now(*window), nullptr);
    // Title and subtitle are separate labels, and a click on either one has to open the dialog.
    for (const char* text : {"1 yeməyin resepti yoxdur  →",
                             "Dolma   ·   birbaşa satılanları hazır mal edin"}) {
        SCOPED_TRACE(text);
        click(*find(*s._home_attention, "Label", text));
        RsNoRecipeDialog* d = RsNoRecipeDialog::open_now(*window);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(text_of(d->win->cget("title")), "Resepti olmayan yeməklər");
        // Closed before the next round; otherwise open_now() would find this dialog and the second
        // click would prove nothing.
        d->win->destroy();
        app::loop::settle();
    }
}

}  // namespace
}  // namespace varokan::restaurant
