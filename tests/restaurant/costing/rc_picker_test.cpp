// The ingredient picker: its rows per kind and search, adding by keys and clicks, and how
// it ends.
#include <gtest/gtest.h>

#include "restaurant/screens/costing/rc_ingredient_picker.h"
#include "tests/app/table_rows.h"
#include "tests/restaurant/costing/rc_add_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

using testing::table_cells;
using Cells = std::vector<std::vector<std::string>>;

// ----- the rows, without a window -----

Record item(const std::string& id, const std::string& name, const std::string& category = "",
            const std::string& unit = "kq") {
    // Carries no cost, since rc_picker_rows takes the costs as a separate record keyed by product
    // id.
    return Record{{"id", id}, {"name", name}, {"category", category}, {"unit", unit}};
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// which products are there.
Texts ids_of(const std::vector<app::TableRow>& rows) {
    Texts out;
    for (const auto& r : rows) out.push_back(r.iid);
    return out;
}

TEST(RcPickerRows, ListBySearchTextInNameOrCategoryWithoutTheRecipesOwnProduct) {
    // Sorted by name these run Kərə yağı, Qarğıdalı unu, Süd, Un, Yumurta, which gives 6, 2, 3, 1,
    // 5 once product 4 is left out as the recipe's own. The ids deliberately do not follow that
    // order, so rows left in input order would fail.
    const Records products = {item("1", "Un", "Quru"),
                              item("2", "Qarğıdalı unu", "Quru"),
                              item("3", "Süd", "Süd məhsulları"),
                              item("4", "Xəmir", "Hazırlıq"),
                              item("5", "Yumurta", "Təzə"),
                              item("6", "Kərə yağı")};
    const struct {
        std::string q;
        Texts ids;
    } cases[] = {
        {"", {"6", "2", "3", "1", "5"}},  // by name, the own product left out
        {"un", {"2", "1"}},               // a substring of the name, any letter case
        {"məhsul", {"3"}},                // in the category only
        {"quru", {"2", "1"}},
        {"xəmir", {}},  // the own product, also when searched for
        {"zzz", {}},
        {"ун", {"2", "1"}},  // the name's search key
    };
    // The third argument is the recipe's own product and the fourth the ids already in the recipe,
    // empty here so that no mark changes the order.
    for (const auto& c : cases)
        EXPECT_EQ(ids_of(rc_picker_rows(products, Record::object(), "4", {}, c.q)), c.ids) << c.q;
}

TEST(RcPickerRows, ShowTheUnitTheCostAndTheProductsAlreadyInTheRecipeMarkedAndLast) {
    const Records products = {item("a", "Alma"), item("b", "Badam", "Quru", "ədəd"),
                              item("c", "Zeytun"), item("d", "Düyü"), item("e", "Ət")};
    // Three kinds of missing or tiny cost: "a" is above 0 and rounds to 0.00, "c" is exactly 0 and
    // "d" has no entry. The last two show a dash, the first still shows an amount.
    const Record costs{{"a", 0.004}, {"b", 1234.5}, {"c", 0}, {"e", 7.25}};
    // By name alone "Alma" would come first. Being in the recipe moves it behind the unmarked
    // rows, and the marked ones are again sorted by name among themselves.
    const auto rows = rc_picker_rows(products, costs, "", {"a", "d"}, "");
    EXPECT_EQ(ids_of(rows), (Texts{"b", "c", "e", "a", "d"}))
        << "by code point: Ə after Z, the marked ones last";
    // Keyed by id because the order is already checked above. The "off" tag and the tick before
    // the name go together: both appear for "a" and "d" and for no other row.
    const std::map<std::string, std::pair<std::vector<std::string>, Texts>> want = {
        {"a", {{"✓  Alma", "", "kq", "0.00 ₼"}, {"off"}}},
        {"b", {{"Badam", "Quru", "ədəd", "1,234.50 ₼"}, {}}},
        {"c", {{"Zeytun", "", "kq", "—"}, {}}},        // a cost of 0
        {"d", {{"✓  Düyü", "", "kq", "—"}, {"off"}}},  // no cost at all
        {"e", {{"Ət", "", "kq", "7.25 ₼"}, {}}},
    };
    for (const auto& r : rows) {
        std::vector<std::string> cells;
        for (const Record& v : r.values) cells.push_back(text_of(v));
        EXPECT_EQ(cells, want.at(r.iid).first) << r.iid;
        EXPECT_EQ(r.tags, want.at(r.iid).second) << r.iid;
    }
}

// ----- the window -----

class RcPickerTest : public RcAddTest {
  protected:
    // A dish "Qutab" open in the editor, the store holding raw materials, semi-finished
    // products, goods and dishes.
    void stock() {
        flour = raw("Un", "kq", 0.85);
        corn = raw("Qarğıdalı unu", "kq", 1.2);
        add("Süd", "raw", Record{{"unit", "l"}, {"cost", 1.5}, {"category", "Süd məhsulları"}});
        dough = add("Xəmir", "semi", Record{{"unit", "kq"}});
        // Given neither unit nor category. The test of the switch expects "ədəd" and "Digər" for
        // it, so adding either here changes what that test must expect.
        add("Ayran", "goods", Record{{"cost", 0.9}});
        add("Plov", "dish", Record{{"price", 8}});
    }
    // Goes through the editor's own way of opening the picker, so a recipe must be open first;
    // without one _rc_pick opens nothing. The reference must not be used after the picker has
    // ended.
    RcIngredientPicker& pick(RsCostingScreen& s) {
        s._rc_pick();
        app::loop::settle();
        RcIngredientPicker* p = RcIngredientPicker::current(*window);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The first column as shown, so a product already in the recipe comes back with its tick, as
    // in "✓  Un".
    Texts names(RcIngredientPicker& p) {
        Texts out;
        for (const auto& row : table_cells(p.tree)) out.push_back(row.at(0));
        return out;
    }
    std::string info(RcIngredientPicker& p) { return text_of(p.info->cget("text")); }
    // A click on the switch's segment of `title`.
    void choose(RcIngredientPicker& p, const std::string& title) {
        // The title must be one of the switch's values. One that is not found would give an index
        // one past the last segment.
        const auto& titles = p.kind->values();
        const int i =
            static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
        const auto [x0, x1] = p.kind->segment_span(i);
        // The middle of the segment, away from the borders with its neighbours: a span of 100 to
        // 180 gives x = 140.
        const int x = (x0 + x1) / 2, y = p.kind->height() / 2;
        tk({"event", "generate", p.kind->path(), "<ButtonPress-1>", "-x", x, "-y", y, "-button",
            1});
        tk({"event", "generate", p.kind->path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-button",
            1});
        app::loop::settle();
    }
    // Replaces the whole search text, so an empty string clears the search. Text put in by code
    // raises no key event, therefore a key release is generated afterwards; a release types no
    // letter itself, so the "a" does not end up in the entry. The entry gets the focus first
    // because Tk delivers key events to the focus window.
    void type(RcIngredientPicker& p, const std::string& text) {
        p.search->erase("0", "end");
        p.search->insert("0", text);
        app::loop::give_focus(p.search->entry_path());
        tk({"event", "generate", p.search->entry_path(), "<KeyRelease>", "-keysym", "a"});
        app::loop::settle();
    }
    bool picker_open() { return RcIngredientPicker::current(*window) != nullptr; }
    // The picker over the dish "Qutab" of a stocked store; the screen is `scr`.
    RcIngredientPicker& stocked_picker() {
        // The store is filled before the picker opens, because the picker chooses its starting
        // kind on opening: with raw materials present it starts on "Xammal" and lists Qarğıdalı
        // unu, Süd and Un.
        stock();
        scr = &open_dish();
        return pick(*scr);
    }
    // Row `id` made the table's row and added, as the button adds it.
    static void add_row(RcIngredientPicker& p, const std::string& id) {
        // select_only makes the row the table's focus row too, and that is the row add() looks at
        // first.
        p.tree->select_only(id);
        p.add();
    }
    // Set by stocked_picker() alone. Tests that call stock() and open the screen themselves keep
    // their own reference, and this stays null there.
    RsCostingScreen* scr = nullptr;

    // Empty until stock() has run. Süd, Ayran and Plov have no field here, so a test that needs
    // one of their ids has to look it up.
    std::string flour, corn, dough;
};

TEST_F(RcPickerTest, NothingOpensWithoutAnOpenRecipe) {
    stock();
    RsCostingScreen& s = open();
    s._rc_pick();
    app::loop::settle();
    EXPECT_FALSE(picker_open());
    // Looks through the real windows as well, in case one was opened without being registered as
    // current. A child that is its own toplevel is a window; the others are skipped because Tk
    // refuses "wm title" for them.
    for (const std::string& w : ui::split_list(tk({"winfo", "children", "."})))
        if (tk({"winfo", "toplevel", w}) == w) {
            EXPECT_NE(tk({"wm", "title", w}), RcIngredientPicker::TITLE);
        }
}

// The store starts without raw materials, so the first opening falls back to "Hamısı". The open
// dish itself is not among the rows.
TEST_F(RcPickerTest, OpensOnRawMaterialsWhenThereAreAnyElseOnEverything) {
    add("Ayran", "goods");
    const std::string soup = add("Bulyon", "semi");
    RsCostingScreen& s = open_dish();
    RcIngredientPicker& p = pick(s);
    EXPECT_EQ(p.kind_title(), "Hamısı");
    EXPECT_EQ(names(p), (Texts{"Ayran", "Bulyon"}));
    EXPECT_EQ(tk({"wm", "title", p.win->path()}), "Tərkib seçin");
    EXPECT_EQ(label_texts(*p.win).at(0), "Qutab — tərkib");
    p.done();

    // The starting kind is chosen anew at each opening: one raw material added in between is
    // enough to turn it to "Xammal".
    raw("Un", "kq", 1);
    RcIngredientPicker& again = pick(s);
    EXPECT_EQ(again.kind_title(), "Xammal");
    EXPECT_EQ(names(again), Texts{"Un"});
    EXPECT_EQ(info(again), "") << "nothing remembered between openings";
    (void)soup;
}

TEST_F(RcPickerTest, TheSwitchAndTheSearchFillTheTable) {
    stock();
    // The semi-finished product is itself the open recipe, which is what leaves the
    // "Yarımfabrikat" list empty below.
    RsCostingScreen& s = open_recipe(dough);
    RcIngredientPicker& p = pick(s);
    choose(p, "Hazır mal");
    EXPECT_EQ(table_cells(p.tree), (Cells{{"Ayran", "Digər", "ədəd", "0.90 ₼"}}))
        << "the category the store gave";
    const struct {
        std::string title, q;
        Texts names;
    } cases[] = {
        {"Xammal", "", {"Qarğıdalı unu", "Süd", "Un"}},
        {"Yarımfabrikat", "", {}},  // its only one is the recipe's own
        {"Hazır mal", "", {"Ayran"}},
        {"Hamısı", "", {"Ayran", "Qarğıdalı unu", "Süd", "Un"}},  // never a dish
        {"Hamısı", "un", {"Qarğıdalı unu", "Un"}},
        {"Hamısı", "  UN ", {"Qarğıdalı unu", "Un"}},
        {"Hamısı", "məhsul", {"Süd"}},
        {"Xammal", "ayran", {}},
    };
    // One picker serves all the cases, so the search text of the case before still applies after
    // choose(). Both the switch and the search are therefore set before anything is checked.
    for (const auto& c : cases) {
        choose(p, c.title);
        type(p, c.q);
        EXPECT_EQ(p.kind_title(), c.title);
        EXPECT_EQ(names(p), c.names) << c.title << " / " << c.q;
        EXPECT_EQ(info(p), c.names.empty() ? RcIngredientPicker::EMPTY_NOTE : "")
            << c.title << " / " << c.q;
        if (c.title == "Yarımfabrikat") app::loop::screenshot("rc_picker_empty", p.win->path());
    }
}

TEST_F(RcPickerTest, ReturnOrADoubleClickAddsTheRowAndTheWindowStaysForTheNext) {
    RcIngredientPicker& p = stocked_picker();
    RsCostingScreen& s = *scr;
    ASSERT_EQ(names(p), (Texts{"Qarğıdalı unu", "Süd", "Un"}));

    p.tree->select_only(flour);
    key(p.tree->path(), "Return");
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, flour);
    EXPECT_EQ(info(p), "✓ Un əlavə olundu");
    EXPECT_EQ(names(p), (Texts{"Qarğıdalı unu", "Süd", "✓  Un"})) << "marked and sorted last";
    EXPECT_EQ(p.tree->call("item", {flour, "-tags"}), "off");
    EXPECT_EQ(p.tree->selection(), Texts{flour});
    EXPECT_EQ(p.tree->focus_item(), flour);
    EXPECT_EQ(s._rc_lt->items(), Texts{flour}) << "the editor's table refilled";
    EXPECT_TRUE(s._rc_lt->selection().empty()) << "the editor's selection left alone";

    double_click(*p.tree, corn);
    ASSERT_EQ(s._rc_lines.size(), 2u);
    EXPECT_EQ(s._rc_lines[1].ingredient_id, corn);
    EXPECT_EQ(info(p), "✓ Qarğıdalı unu əlavə olundu");
    // Marked rows are sorted by name, not by when they were added: Un went in first but stands
    // after Qarğıdalı unu.
    EXPECT_EQ(names(p), (Texts{"Süd", "✓  Qarğıdalı unu", "✓  Un"}));
    EXPECT_TRUE(picker_open());

    // The one already in the recipe: no second line, the line above unchanged.
    p.tree->select_only(flour);
    // A repeated add leaves the message as it was, so it still names Qarğıdalı unu although Un is
    // the selected row.
    key(p.tree->path(), "Return");
    EXPECT_EQ(s._rc_lines.size(), 2u);
    EXPECT_EQ(info(p), "✓ Qarğıdalı unu əlavə olundu");
    EXPECT_EQ(p.tree->selection(), Texts{flour});
    // A cell is opened with a delay, so an empty list means something only after waiting.
    app::loop::wait(80);
    EXPECT_TRUE(edited.empty()) << "the picker opens no cell while it is open";
}

TEST_F(RcPickerTest, ADoubleClickOffTheRowsAddsNothing) {
    RcIngredientPicker& p = stocked_picker();
    // A row is made current first, so that a double click which wrongly fell back to the focus row
    // would add Un and fail the test.
    p.tree->select_only(flour);
    app::loop::settle();
    double_click_at(*p.tree, 40, 5);                     // the heading
    double_click_at(*p.tree, 40, p.tree->height() - 8);  // below the three rows
    EXPECT_TRUE(scr->_rc_lines.empty());
    EXPECT_EQ(p.tree->focus_item(), flour);
}

TEST_F(RcPickerTest, TheButtonAddsTheFocusRowElseTheSelectedOneElseNothing) {
    RcIngredientPicker& p = stocked_picker();
    RsCostingScreen& s = *scr;
    press(*p.win, "Əlavə et");
    EXPECT_TRUE(s._rc_lines.empty());
    EXPECT_EQ(info(p), "");

    // Tk's plain selection command leaves the focus row empty, unlike select_only, so here the
    // product can come from the selection alone.
    p.tree->call("selection", {"set", corn});
    ASSERT_EQ(p.tree->focus_item(), "");
    press(*p.win, "Əlavə et");
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, corn);
}

TEST_F(RcPickerTest, ReturnInTheSearchAddsOnlyASingleListedRow) {
    RcIngredientPicker& p = stocked_picker();
    RsCostingScreen& s = *scr;
    const struct {
        std::string q;
        size_t lines;
    } cases[] = {{"zzz", 0}, {"un", 0}, {"süd", 1}};
    // The expected number is the running total of lines, not what one case adds. "zzz" lists no
    // row and "un" lists two, so neither adds; "süd" lists one and brings the total to 1. It has
    // to stay last, or the later cases would start from 1.
    for (const auto& c : cases) {
        type(p, c.q);
        key(p.search->entry_path(), "Return");
        EXPECT_EQ(s._rc_lines.size(), c.lines) << c.q;
    }
    EXPECT_EQ(p.search->get(), "süd") << "the search text stays for the next name";
    EXPECT_EQ(tk({"focus"}), p.search->entry_path()) << "and so does the keyboard";
    EXPECT_EQ(info(p), "✓ Süd əlavə olundu");
}

TEST_F(RcPickerTest, DownInTheSearchGoesToTheTableOnItsFirstRow) {
    RcIngredientPicker& p = stocked_picker();
    type(p, "un");
    key(p.search->entry_path(), "Down");
    EXPECT_EQ(tk({"focus"}), p.tree->path());
    // Qarğıdalı unu sorts before Un, so it is the first of the two rows listed for "un".
    EXPECT_EQ(p.tree->selection(), Texts{corn});
    EXPECT_EQ(p.tree->focus_item(), corn);

    type(p, "zzz");
    key(p.search->entry_path(), "Down");
    EXPECT_EQ(tk({"focus"}), p.tree->path()) << "an empty table only takes the keyboard";
    EXPECT_TRUE(p.tree->selection().empty());
}

TEST_F(RcPickerTest, EveryWayOutButANewProductGoesToTheFirstLineWithoutAGross) {
    stock();
    // stock() keeps no ids for Süd and Ayran, so they are read back by their position in the
    // store's lists. Another raw material or goods item added there may shift these positions.
    const std::string milk = text_of(member(rs().rs_products("raw").at(2), "id"));
    const std::string ayran = text_of(member(rs().rs_products("goods").at(0), "id"));
    const std::string own = add("Şorba", "dish", Record{{"price", 4}});
    // Both stored lines have a gross, so the first line without one can only be the first that the
    // picker adds, Süd.
    rs().rs_save_recipe(own,
                        Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.1}},
                                       Record{{"ingredient_id", corn}, {"qty_gross", 0.2}}}),
                        1);
    // The recipe is reopened from the store in each round, which drops the unsaved lines of the
    // round before. That is why the count is 2 stored + 2 added = 4 every time.
    for (const std::string way : {"Bitdi", "Escape", "close box"}) {
        edited.clear();
        RsCostingScreen& s = open_recipe(own);
        RcIngredientPicker& p = pick(s);
        // Copied while the picker is open, since its window is gone by the time the path is
        // checked.
        const std::string path = p.win->path();
        // Ayran is goods and is not listed under "Xammal", so the switch must be on everything
        // before both rows can be added.
        choose(p, "Hamısı");
        for (const std::string& id : {milk, ayran}) add_row(p, id);
        if (way == "Bitdi") press(*p.win, "Bitdi");
        if (way == "Escape") key(p.search->entry_path(), "Escape");
        if (way == "close box") close_box(path);
        EXPECT_FALSE(picker_open()) << way;
        EXPECT_EQ(tk({"winfo", "exists", path}), "0") << way;
        EXPECT_EQ(s._rc_lines.size(), 4u) << way << ": the added lines stay, unsaved";
        EXPECT_TRUE(s._rc_dirty) << way;
        EXPECT_EQ(s._rc_lt->selection(), Texts{milk}) << way;
        EXPECT_EQ(s._rc_lt->focus_item(), milk) << way;
        // The cell opens a little after the picker has closed. Exactly one is expected: the gross
        // of Süd, though Ayran has none either.
        app::loop::wait(100);
        EXPECT_EQ(edited, (std::vector<std::pair<std::string, std::string>>{{milk, "g"}})) << way;
    }
}

TEST_F(RcPickerTest, EndingWithEveryGrossTypedSelectsNothing) {
    RcIngredientPicker& p = stocked_picker();
    RsCostingScreen& s = *scr;
    add_row(p, flour);
    // Set on the line itself, as if the cook had typed it in the editor. The recipe then has no
    // line without a gross for the picker to go to.
    s._rc_lines[0].gross = 0.25;
    press(*p.win, "Bitdi");
    EXPECT_FALSE(picker_open());
    EXPECT_TRUE(s._rc_lt->selection().empty());
    app::loop::wait(100);
    EXPECT_TRUE(edited.empty());
}

TEST_F(RcPickerTest, ANewRawMaterialClosesThePickerFirstAndSelectsNoLine) {
    RcIngredientPicker& p = stocked_picker();
    RsCostingScreen& s = *scr;
    // This line has no gross, so by "Bitdi" the picker would select it and open its cell. Leaving
    // for a new product must do neither, as the dialog comes next.
    add_row(p, flour);
    press(*p.win, "+ Yeni xammal");
    ASSERT_EQ(dialogs.size(), 1u);
    // Noted at the moment the dialog was asked for, so it shows the order of the two steps;
    // checking afterwards would not.
    EXPECT_EQ(picker_open_at_dialog, std::vector<bool>{false});
    EXPECT_TRUE(dialogs[0].request.pid.empty());
    EXPECT_TRUE(s._rc_lt->selection().empty());
    app::loop::wait(100);
    EXPECT_TRUE(edited.empty());

    // The test plays the dialog's part: the product has to be in the store before on_saved is
    // called with its id, and it then becomes the last line.
    const std::string butter = add("Kərə yağı", "raw", Record{{"unit", "kq"}});
    dialogs[0].on_saved(butter);
    EXPECT_EQ(s._rc_lines.size(), 2u);
    EXPECT_EQ(s._rc_lines.back().ingredient_id, butter);
}

TEST_F(RcPickerTest, APanelRebuiltForTheSameRecipeIsFilledOnAndAnotherRecipeEndsThePicker) {
    stock();
    const std::string soup = add("Şorba", "dish", Record{{"price", 4}});
    RsCostingScreen& s = open_dish();
    RcIngredientPicker& p = pick(s);
    add_row(p, flour);
    s._rc_open(dish);  // reopened from the store: the unsaved line is gone
    app::loop::settle();
    ASSERT_TRUE(s._rc_lines.empty());
    // Typing fills the table again, and the marks are then taken from the reopened recipe, so Un
    // is unmarked and back among the others.
    type(p, "");
    EXPECT_EQ(names(p), (Texts{"Qarğıdalı unu", "Süd", "Un"})) << "the rebuilt panel's lines";
    add_row(p, corn);
    EXPECT_EQ(s._rc_lt->items(), Texts{corn}) << "the new table refilled";

    s._rc_open(soup);
    app::loop::settle();
    // Gives the button a row to add. Without one, an empty recipe afterwards would prove nothing
    // about the change of recipe.
    p.tree->select_only(flour);
    press(*p.win, "Əlavə et");
    EXPECT_FALSE(picker_open()) << "the recipe it was opened for is gone";
    EXPECT_TRUE(s._rc_lines.empty()) << "nothing added to another recipe";
}

TEST_F(RcPickerTest, ThePickerTakesTheGrabAndTheSearchTheKeyboard) {
    RcIngredientPicker& p = stocked_picker();
    const std::string path = p.win->path();
    // Adding comes before the checks, to show that neither the grab nor the keyboard is lost by
    // it.
    add_row(p, flour);
    app::loop::wait(300);
    EXPECT_EQ(tk({"grab", "current"}), path);
    EXPECT_EQ(tk({"focus"}), p.search->entry_path());
    p.tree->select_only(corn);
    app::loop::screenshot("rc_picker", path);
    app::loop::screenshot("rc_picker_over_screen", "");
    p.done();
    // A grab left behind would keep the mouse from the editor's window after the picker is gone.
    EXPECT_EQ(tk({"grab", "current"}), "");
}

}  // namespace
}  // namespace varokan::restaurant
