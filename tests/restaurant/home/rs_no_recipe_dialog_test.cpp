// The dialog of dishes without a recipe in the real window: which dishes it lists and
// ticks, making the ticked ones ready goods (checked in the database), the home page
// rebuilt behind it, the way to the costing screen, and a refusal of the store.
#include <gtest/gtest.h>

#include <iostream>

#include "app/list_tables/table_tree.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/costing/rs_costing_memory.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/screens/products/rs_no_recipe_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/home/home_fixture.h"

namespace varokan::restaurant {
namespace {

const char* const CONVERT = "Seçilənləri hazır mal et";
const char* const TO_COSTING = "Kalkulyasiyaya keç";

class RsNoRecipeDialogTest : public RsHomeTest {
  protected:
    // Opens the dialog from the home page's attention line, as the user does.
    RsNoRecipeDialog& open_from_home(const std::string& role = "Admin") {
        RsHomeScreen& s = home(role);
        for (const std::string& text : label_texts(*s._home_attention))
            if (text.find("yeməyin resepti yoxdur") != std::string::npos) {
                click(*find(*s._home_attention, "Label", text));
                break;
            }
        return dialog();
    }
    Texts row_names(const RsNoRecipeDialog& d) {
        Texts out;
        for (const Record& p : d.dishes) out.push_back(text_of(p["name"]));
        return out;
    }
    std::string msg_text(const RsNoRecipeDialog& d) { return text_of(d.msg->cget("text")); }
};

TEST_F(RsNoRecipeDialogTest, ListsActiveDishesWithoutARecipeAndTicksTheDrinks) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}});
    add("Plov", "dish", Record{{"category", "Salatlar"}, {"price", 8}});
    add("Ayran", "dish", Record{{"category", "Bar"}, {"price", 1}});
    add("Limonad", "dish", Record{{"category", "Bar"}, {"price", 2.5}});
    const std::string pastry = add("Qutab", "dish", Record{{"category", "Xəmir"}});
    give_recipe(pastry, flour);
    const std::string old = add("Köhnə su", "dish", Record{{"category", "Bar"}});
    set(old, "archived = 1");
    add("Sous", "semi");  // no recipe either, but not a dish
    add("Kola", "goods", Record{{"category", "Bar"}});
    RsNoRecipeDialog& d = open_from_home();
    EXPECT_EQ(row_names(d), (Texts{"Ayran", "Limonad", "Plov"}));
    EXPECT_EQ(ticks(d), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(text_of(d.vars_[1].second->cget("text")),
              "Limonad   ·   Bar   ·   " + fmt_money(2.5));
    EXPECT_TRUE(msg_text(d).empty());
    std::cout << app::loop::screenshot("rs_no_recipe_dialog", "") << "\n";
}

TEST_F(RsNoRecipeDialogTest, NothingTickedChangesNothingAndStaysOpen) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}});
    const std::string pastry = add("Qutab", "dish");
    give_recipe(pastry, flour);
    const std::string cola = add("Kola", "dish");
    const std::string plov = add("Plov", "dish");
    RsNoRecipeDialog& d = open_from_home();
    // The user unticks the guessed row: nothing is ticked.
    for (auto& [id, box] : d.vars_) box->deselect();
    press(*d.win, CONVERT);
    ASSERT_EQ(RsNoRecipeDialog::open_now(*window), &d);
    EXPECT_EQ(msg_text(d), "Heç nə işarələnməyib");
    EXPECT_EQ(text_of(d.msg->cget("text_color")), OCHRE);
    for (const std::string& pid : {cola, plov, pastry}) EXPECT_EQ(kind_in_db(pid), "dish");
    EXPECT_TRUE(fake().messages.empty());
    // Escape closes it without a change.
    ui::Tk::get().call({"event", "generate", d.win->path(), "<Escape>"});
    app::loop::settle();
    EXPECT_EQ(RsNoRecipeDialog::open_now(*window), nullptr);
}

TEST_F(RsNoRecipeDialogTest, WhenEveryDishHasARecipe) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}});
    const std::string pastry = add("Qutab", "dish");
    give_recipe(pastry, flour);
    sign_in("Admin", "home");
    RsNoRecipeDialog::open(*window);  // the costing screen's way in; home shows no line
    app::loop::settle();
    RsNoRecipeDialog& d = dialog();
    EXPECT_TRUE(d.vars_.empty());
    EXPECT_NE(find(*d.win, "Label", "Hamısının resepti var."), nullptr);
    EXPECT_NE(find(*d.win, "Button", TO_COSTING), nullptr);
    press(*d.win, CONVERT);
    EXPECT_EQ(msg_text(d), "Heç nə işarələnməyib");
    EXPECT_EQ(kind_in_db(pastry), "dish");
}

// Three dishes ticked, one of them given a recipe on another computer while the dialog is
// open: two become goods, the home page behind is rebuilt before the count is told.
TEST_F(RsNoRecipeDialogTest, TickedDishesBecomeGoodsAndTheHomePageFollows) {
    const std::string flour = add("Un", "raw", Record{{"unit", "kq"}});
    const std::string pastry = add("Qutab", "dish", Record{{"price", 3}});
    give_recipe(pastry, flour);
    const std::string ayran = add("Ayran", "dish", Record{{"category", "Bar"}, {"price", 1}});
    const std::string lemonade = add("Limonad", "dish", Record{{"category", "Bar"}, {"price", 2.5}});
    const std::string plov = add("Plov", "dish", Record{{"category", "İsti"}, {"price", 8}});
    const std::string dolma = add("Dolma", "dish", Record{{"category", "İsti"}, {"price", 7}});
    RsNoRecipeDialog& d = open_from_home();
    EXPECT_EQ(row_names(d), (Texts{"Ayran", "Limonad", "Dolma", "Plov"}));
    d.vars_[3].second->select();  // Plov
    give_recipe(plov, flour);     // meanwhile, elsewhere
    Texts home_when_told;
    fake().on_message = [&] {
        if (RsHomeScreen* s = RsHomeScreen::live(*window)) home_when_told = label_texts(*s->_home_attention);
    };
    press(*d.win, CONVERT);
    EXPECT_EQ(RsNoRecipeDialog::open_now(*window), nullptr);
    EXPECT_EQ(fake().messages,
              (Texts{"info|Hazır mal|2 məhsul hazır mala çevrildi — indi mal qəbulunda görünəcək."}));
    EXPECT_EQ(kind_in_db(ayran), "goods");
    EXPECT_EQ(kind_in_db(lemonade), "goods");
    EXPECT_EQ(kind_in_db(plov), "dish");
    EXPECT_EQ(kind_in_db(dolma), "dish");
    EXPECT_EQ(kind_in_db(pastry), "dish");
    // The dish with a recipe is untouched in every column the conversion could reach.
    EXPECT_EQ(rs().conn().query_one("SELECT price, rs_kind, archived FROM products WHERE id = ?", {pastry}),
              (Record{{"price", 3.0}, {"rs_kind", "dish"}, {"archived", 0}}));
    // The rebuilt page: the new goods are out of stock, one dish still lacks a recipe.
    EXPECT_NE(std::find(home_when_told.begin(), home_when_told.end(), "1 yeməyin resepti yoxdur  →"),
              home_when_told.end());
    EXPECT_NE(std::find(home_when_told.begin(), home_when_told.end(), "Ayran"), home_when_told.end());
}

TEST_F(RsNoRecipeDialogTest, FromAnotherViewNothingIsRebuilt) {
    const std::string cola = add("Kola", "dish");
    sign_in("Admin", "products");
    RsProductsScreen* catalogue = RsProductsScreen::live(*window);
    ASSERT_NE(catalogue, nullptr);
    const std::string list_path = catalogue->_rsp_tree->path();
    RsNoRecipeDialog::open(*window);
    app::loop::settle();
    press(*dialog().win, CONVERT);
    EXPECT_EQ(kind_in_db(cola), "goods");
    EXPECT_EQ(window->current_view, "products");
    EXPECT_EQ(RsProductsScreen::live(*window)->_rsp_tree->path(), list_path);
    EXPECT_EQ(RsHomeScreen::live(*window), nullptr);
    EXPECT_EQ(fake().messages.size(), 1u);
}

TEST_F(RsNoRecipeDialogTest, ToCostingFiltersTheItemsWithoutARecipe) {
    add("Plov", "dish");
    RsNoRecipeDialog& d = open_from_home();
    press(*d.win, TO_COSTING);
    EXPECT_EQ(RsNoRecipeDialog::open_now(*window), nullptr);
    EXPECT_EQ(rs_costing_memory(*window).filter, "Reseptsiz");
    EXPECT_EQ(window->current_view, "recipes");
    EXPECT_NE(RsCostingScreen::live(*window), nullptr);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(RsNoRecipeDialogTest, ToCostingRefusedByTheNavigationAfterClosing) {
    add("Plov", "dish");
    RsNoRecipeDialog& d = open_from_home("Kassir");
    press(*d.win, TO_COSTING);
    EXPECT_EQ(RsNoRecipeDialog::open_now(*window), nullptr);
    EXPECT_EQ(window->current_view, "home");
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].first, "İcazə yoxdur");
}

// The store refuses a user who may not change the catalogue (a cashier's session): the
// refusal is shown as the store words it, and the dialog stays with its ticks.
TEST_F(RsNoRecipeDialogTest, ARefusalIsShownUnchangedAndTheDialogStays) {
    const std::string ayran = add("Ayran", "dish");
    const std::string kola = add("Kola", "dish");
    ASSERT_TRUE(rs().add_user("kassa1", "parol123", "Kassir", "Leyla Kassir").is_null());
    RsNoRecipeDialog& d = open_from_home("Kassir");
    rs().set_actor("kassa1", "Leyla Kassir");
    const std::vector<bool> before = ticks(d);
    press(*d.win, CONVERT);
    EXPECT_EQ(fake().messages, (Texts{"warning|Hazır mal|İcazə yoxdur"}));
    ASSERT_EQ(RsNoRecipeDialog::open_now(*window), &d);
    EXPECT_EQ(ticks(d), before);
    EXPECT_EQ(kind_in_db(ayran), "dish");
    EXPECT_EQ(kind_in_db(kola), "dish");
}

}  // namespace
}  // namespace varokan::restaurant
