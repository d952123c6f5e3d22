// The order screen's menu column: category chips, the search, the dish tiles and adding a
// dish to the bill, checked in the widgets and in the database.
#include <gtest/gtest.h>

#include <algorithm>

#include "restaurant/restaurant_look.h"
#include "tests/restaurant/front_office/order_work_fixture.h"
#include "tests/restaurant/looks.h"

namespace varokan::restaurant {
namespace {

class OrderMenuTest : public OrderWorkTest {
  protected:
    void SetUp() override {
        OrderWorkTest::SetUp();
        empty_catalogue();
    }
};

TEST_F(OrderMenuTest, EmptyMenuShowsNoChipsAndSaysSo) {
    dish("Un", 1, "Anbar", "raw");
    dish("Sous", 1, "Anbar", "semi");
    dish("Gizli", 1, "Gizli", "dish", 0);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {dish("Köhnə", 1, "Arxiv")});
    rs().reload_products();
    open_order();
    build_menu();
    EXPECT_TRUE(cats->children().empty());
    EXPECT_EQ(fo()._fo_menu_cat, std::nullopt);
    EXPECT_EQ(label_texts(*grid), Texts{"Menyuda məhsul yoxdur"});
    EXPECT_TRUE(menu()._fo_menu_products().empty());
}

TEST_F(OrderMenuTest, ChipsAreInReadingOrderInRowsOfSeven) {
    for (const char* cat :
         {"şirniyyat", "Çay", "ana", "Bar", "Zəfəran", "içki", "Salat", "Şorba", "Digər"})
        dish(std::string("Yemək ") + cat, 2, cat);
    dish("Mal əti", 3, "Xammal", "raw");  // not sold: no chip of its own
    dish("Cola", 2, "Bar", "goods");
    open_order();
    build_menu();
    EXPECT_EQ(chip_rows(),
              (std::vector<Texts>{{"ana", "Bar", "Çay", "Digər", "içki", "Salat", "şirniyyat"},
                                  {"Şorba", "Zəfəran"}}));
    // The first category is chosen when none was; its chip is the filled one.
    ASSERT_EQ(fo()._fo_menu_cat, "ana");
    EXPECT_EQ(text_of(chip("ana")->cget("fg_color")), ACCENT);
    EXPECT_EQ(text_of(chip("ana")->cget("text_color")), "#FFFFFF");
    EXPECT_EQ(text_of(chip("Bar")->cget("fg_color")), window->_card());
    EXPECT_EQ(number_of(chip("Bar")->cget("border_width")), 1);
    EXPECT_EQ(tiles(), Texts{"Yemək ana\n2.00 ₼"});
}

TEST_F(OrderMenuTest, ChosenCategoryCarriesOverAndFallsBackWhenItEmpties) {
    dish("Plov", 8, "Əsas");
    const std::string soup = dish("Mərci", 4, "Şorba");
    dish("Çay", 1, "İçki");
    open_order();
    build_menu();
    // Ə comes after E, İ after I, Ş after S.
    EXPECT_EQ(chip_rows(), (std::vector<Texts>{{"Əsas", "İçki", "Şorba"}}));
    EXPECT_EQ(fo()._fo_menu_cat, "Əsas");
    click(chip("Şorba"));  // the chip it taps is among those it redraws
    EXPECT_EQ(fo()._fo_menu_cat, "Şorba");
    EXPECT_EQ(tiles(), Texts{"Mərci\n4.00 ₼"});
    // The next table's order screen shows the same category.
    open_order(1);
    EXPECT_EQ(fo()._fo_menu_cat, "Şorba");
    EXPECT_EQ(text_of(chip("Şorba")->cget("fg_color")), ACCENT);
    // Once it has no menu products the first category takes its place.
    sql("UPDATE products SET rs_menu = 0 WHERE id = ?", {soup});
    rs().reload_products();
    build_menu();
    EXPECT_EQ(fo()._fo_menu_cat, menu().menu_categories(menu()._fo_menu_products()).front());
    EXPECT_EQ(chip("Şorba"), nullptr);
}

TEST_F(OrderMenuTest, SearchListsEveryCategoryAndChipTapClearsIt) {
    dish("Şah plov", 12, "Əsas");
    dish("Plov toyuqla", 9, "Əsas");
    dish("Plovlu salat", 5, "Salat");
    dish("Dolma", 7, "Əsas");
    open_order();
    build_menu();
    ASSERT_EQ(fo()._fo_menu_cat, "Əsas") << "Ə comes after E, long before S";
    const struct {
        const char* query;
        Texts tiles;
        Texts label;
    } cases[] = {
        {"PLOV", {"Plov toyuqla\n9.00 ₼", "Plovlu salat\n5.00 ₼", "Şah plov\n12.00 ₼"}, {}},
        {"  sah ", {"Şah plov\n12.00 ₼"}, {}},  // trimmed, and the search key finds Ş
        {"pizza", {}, {"Tapılmadı"}},
        // blanks only: the chosen category
        {"   ", {"Dolma\n7.00 ₼", "Plov toyuqla\n9.00 ₼", "Şah plov\n12.00 ₼"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        type(c.query);
        EXPECT_EQ(tiles(), c.tiles);
        EXPECT_EQ(label_texts(*grid), c.label);
        EXPECT_EQ(text_of(chip("Əsas")->cget("fg_color")), ACCENT) << "chips stay as they were";
    }
    type("dol");
    chip("Salat")->invoke();
    app::loop::settle();
    EXPECT_EQ(q->get(), "");
    EXPECT_EQ(tiles(), (Texts{"Plovlu salat\n5.00 ₼"}));
    type("dol");
    chip("Əsas")->invoke();
    app::loop::settle();
    EXPECT_EQ(q->get(), "");
    EXPECT_EQ(tiles(),
              (Texts{"Dolma\n7.00 ₼", "Plov toyuqla\n9.00 ₼", "Şah plov\n12.00 ₼"}));
}

TEST_F(OrderMenuTest, ElevenTilesFillRowsOfFourSortedByName) {
    for (const char* name : {"kabab", "Ayran", "Çay", "badımcan", "Dolma", "Xəngəl", "şorba",
                             "Zeytun", "lülə", "Qutab", "mərci"})
        dish(name, 2);
    open_order();
    build_menu();
    Texts names;
    for (const std::string& t : tiles()) names.push_back(t.substr(0, t.find('\n')));
    EXPECT_EQ(names, (Texts{"Ayran", "badımcan", "Çay", "Dolma", "Xəngəl", "kabab", "Qutab", "lülə",
                            "mərci", "şorba", "Zeytun"}));
    for (size_t i = 0; i < grid->children().size(); ++i) {
        const std::string info = tk({"grid", "info", grid->children()[i]->path()});
        EXPECT_NE(info.find("-column " + std::to_string(i % 4)), std::string::npos) << info;
        EXPECT_NE(info.find("-row " + std::to_string(i / 4)), std::string::npos) << info;
    }
    EXPECT_EQ(tk({"grid", "size", grid->inner()}), "4 3");
    EXPECT_EQ(tk({"grid", "columnconfigure", grid->inner(), "3", "-uniform"}), "menu");
}

TEST_F(OrderMenuTest, ChipsAndTilesComeInTheAzerbaijaniReadingOrder) {
    // Ç after C, I (ı) before İ (i), Ö after O, Ş after S, upper and lower case together.
    const Texts mixed = {"Şərbət", "Su", "Ördək", "otel", "İçki", "Içərişəhər", "çay", "Cola"};
    const Texts read = {"Cola", "çay", "Içərişəhər", "İçki", "otel", "Ördək", "Su", "Şərbət"};
    for (const std::string& name : mixed) {
        dish(name, 2, "Cola");
        if (name != "Cola") dish("Qutab " + name, 3, name);
    }
    open_order();
    build_menu();
    EXPECT_EQ(chip_rows(), (std::vector<Texts>{Texts(read.begin(), read.begin() + 7),
                                               Texts(read.begin() + 7, read.end())}));
    ASSERT_EQ(fo()._fo_menu_cat, "Cola");
    // The tiles stand in that order on the screen, four to a row.
    std::vector<std::pair<int, int>> places;
    Texts names;
    for (const auto& tile : grid->children()) {
        names.push_back(
            text_of(tile->cget("text")).substr(0, text_of(tile->cget("text")).find('\n')));
        places.emplace_back(tile->root_y(), tile->root_x());
    }
    EXPECT_EQ(names, read);
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end())
        << "each tile has a place of its own";
    app::loop::screenshot("fo_menu_reading_order");
}

TEST_F(OrderMenuTest, TappingADishAddsOnePortionAndMergesOnlyIntoPlainUnsentLines) {
    dish("Plov", 8.5);
    const std::string oid = open_order();
    build_menu();
    tap_tile("Plov");
    tap_tile("Plov");
    Records rows = stored_lines();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(fo()._fo_sel_item, text_of(rows[0]["uid"])) << "the last line is selected";
    EXPECT_EQ(screen().selected_line(), text_of(rows[0]["uid"]));
    EXPECT_EQ(number_of(rows[0]["qty"]), 2);
    EXPECT_EQ(one("SELECT added_by FROM rs_order_items")["added_by"], "Nigar Əliyeva");
    // A sent line takes no more; nor does a line with a note.
    rs().rs_send(oid, fo()._fo_actor());
    tap_tile("Plov");
    const std::string noted = text_of(stored_lines().back()["uid"]);
    rs().rs_set_item_note(noted, "acısız", nullptr, fo()._fo_actor());
    tap_tile("Plov");
    rows = stored_lines();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(fo()._fo_sel_item, text_of(rows[2]["uid"]));
    EXPECT_EQ(rows[1]["note"], "acısız");
    EXPECT_EQ(number_of(rows[2]["qty"]), 1);
    EXPECT_EQ(rows[2]["note"], "");
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(OrderMenuTest, AddingToABillClosedMeanwhileShowsTheStoresText) {
    dish("Plov", 8);
    const std::string oid = open_order();
    build_menu();
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    tap_tile("Plov");
    EXPECT_EQ(dialogs().messages,
              std::vector<std::string>{"warning|Front office|Bu hesab artıq bağlanıb"});
    EXPECT_TRUE(stored_lines().empty());
}

TEST_F(OrderMenuTest, DishNamesWithTclCharactersShowAndAddAsText) {
    const std::string odd = "Plov [exit 3] $x {y} \\";
    dish(odd, 4, "Əsas [1] $cat");
    open_order();
    build_menu();
    EXPECT_EQ(chip_rows(), std::vector<Texts>{{"Əsas [1] $cat"}});
    EXPECT_EQ(tiles(), Texts{odd + "\n4.00 ₼"});
    type("[exit");
    EXPECT_EQ(tiles(), Texts{odd + "\n4.00 ₼"});
    tap_tile(odd);
    ASSERT_EQ(stored_lines().size(), 1u);
    EXPECT_EQ(stored_lines()[0]["name"], odd);
}

// Pictures of the menu column for a person to look at, light and dark, 100 % and 125 %.
class OrderMenuPictures : public OrderWorkTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(OrderMenuPictures, ChipsAndTiles) {
    empty_catalogue();
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");  // logical pixels: a larger window at 125 %
    for (const char* cat : {"Əsas", "Şorba", "Salat", "İçki", "Desert", "Kabab", "Səhər", "Uşaq"})
        dish(std::string("Qutab ") + cat, 3.5, cat);
    for (const char* name : {"Şah plov", "Toyuq kababı", "Lülə kabab", "Dolma (yarpaq)", "Düşbərə",
                             "Xəngəl", "Qovurma", "Ləvəngi balıq"})
        dish(name, 12.8, "Əsas");
    open_order();
    fo()._fo_menu_cat = "Əsas";
    enter();  // the layer takes the colours of the look in force
    login(WAITER_PIN);
    build_menu();
    tap_tile("Şah plov");
    tap_tile("Düşbərə");
    app::loop::wait(150);
    app::loop::screenshot("fo_menu" + GetParam().tail());
    // Every chip and tile stays inside the menu column and the window.
    ui::Widget* column = grid->parent();
    const int right =
        std::min(column->root_x() + column->width(), window->root_x() + window->width());
    for (const auto& tile : grid->children()) EXPECT_LE(tile->root_x() + tile->width(), right);
    for (const auto& row : cats->children())
        for (const auto& chip : row->children()) EXPECT_LE(chip->root_x() + chip->width(), right);
}

INSTANTIATE_TEST_SUITE_P(Looks, OrderMenuPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
